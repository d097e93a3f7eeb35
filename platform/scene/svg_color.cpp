// Colour syntax. Channels outside 0..255 (or 0%..100%) are clamped as CSS says; anything that
// does not match the syntax is refused.
#include "platform/scene/svg_color.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/scene/svg_lexer.hpp"

namespace platform::svg {

namespace {

struct NamedColor {
  std::string_view name;
  Color color;
};

// The CSS basic colours, orange, and the two spellings of grey.
constexpr NamedColor kNamed[] = {
    {"black", {0, 0, 0}},       {"silver", {192, 192, 192}}, {"gray", {128, 128, 128}},
    {"grey", {128, 128, 128}},  {"white", {255, 255, 255}},  {"maroon", {128, 0, 0}},
    {"red", {255, 0, 0}},       {"purple", {128, 0, 128}},   {"fuchsia", {255, 0, 255}},
    {"magenta", {255, 0, 255}}, {"green", {0, 128, 0}},      {"lime", {0, 255, 0}},
    {"olive", {128, 128, 0}},   {"yellow", {255, 255, 0}},   {"navy", {0, 0, 128}},
    {"blue", {0, 0, 255}},      {"teal", {0, 128, 128}},     {"aqua", {0, 255, 255}},
    {"cyan", {0, 255, 255}},    {"orange", {255, 165, 0}},
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Color> parseHex(std::string_view hex) {
  int d[6];
  if (hex.size() != 3 && hex.size() != 6) return std::nullopt;
  for (std::size_t i = 0; i < hex.size(); ++i) {
    d[i] = hexDigit(hex[i]);
    if (d[i] < 0) return std::nullopt;
  }
  auto byte = [](int hi, int lo) { return static_cast<std::uint8_t>(hi * 16 + lo); };
  if (hex.size() == 3) return Color{byte(d[0], d[0]), byte(d[1], d[1]), byte(d[2], d[2])};
  return Color{byte(d[0], d[1]), byte(d[2], d[3]), byte(d[4], d[5])};
}

std::uint8_t channel(double v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// rgb(r, g, b): three numbers, or three percentages.
std::optional<Color> parseRgb(std::string_view args) {
  Cursor c(args);
  double v[3];
  bool percent[3];
  c.skipWs();
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && !c.skipCommaWs()) return std::nullopt;
    const auto n = c.number();
    if (!n) return std::nullopt;
    percent[i] = c.consume('%');
    v[i] = percent[i] ? *n * 255.0 / 100.0 : *n;
    c.skipWs();
  }
  if (!c.atEnd() || percent[0] != percent[1] || percent[1] != percent[2]) return std::nullopt;
  return Color{channel(v[0]), channel(v[1]), channel(v[2])};
}

}  // namespace

std::optional<Color> parseColor(std::string_view text) {
  text = trim(text);
  if (text.empty()) return std::nullopt;
  if (text.front() == '#') return parseHex(text.substr(1));
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  if (lower.starts_with("rgb(") && lower.back() == ')') {
    return parseRgb(std::string_view(lower).substr(4, lower.size() - 5));
  }
  for (const NamedColor& named : kNamed) {
    if (named.name == lower) return named.color;
  }
  return std::nullopt;
}

}  // namespace platform::svg
