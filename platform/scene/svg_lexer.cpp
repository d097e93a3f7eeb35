// Numbers, separators and lists of SVG attribute text. Every value is read from a span the SVG
// number grammar has already delimited, short ones exactly by hand and the rest by the C++ library,
// so nothing locale-dependent or unbounded is ever read.
#include "platform/scene/svg_lexer.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform::svg {

bool isWs(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isWs(s.front())) s.remove_prefix(1);
  while (!s.empty() && isWs(s.back())) s.remove_suffix(1);
  return s;
}

std::string formatNumber(double value) {
  char buf[32];
  const bool whole =
      (value == std::floor(value) || std::fabs(value) >= 100) && std::fabs(value) < 1e9;
  std::snprintf(buf, sizeof buf, whole ? "%.0f" : "%.3g", value);
  return buf;
}

namespace {

// The numbers scene files hold (a few digits, a small exponent) without the general conversion,
// which in the browser computes in software long doubles. The digits as a whole number and a
// power of ten that are both exact doubles give the correctly rounded value in one operation,
// as any correct conversion would; anything longer is left to the library.
bool exactShort(const char* first, const char* last, double& out) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr std::uint64_t kExactMantissa = std::uint64_t{1} << 53;
  const char* p = first;
  const bool negative = p < last && *p == '-';
  if (p < last && (*p == '-' || *p == '+')) ++p;
  std::uint64_t mantissa = 0;
  int digits = 0, exponent = 0;
  auto digit = [&](char c) {
    if (mantissa == 0 && c == '0') return true;  // leading zeros carry nothing
    if (++digits > 16) return false;
    mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
    return true;
  };
  for (; p < last && isDigit(*p); ++p) {
    if (!digit(*p)) return false;
  }
  if (p < last && *p == '.') {
    for (++p; p < last && isDigit(*p); ++p) {
      if (!digit(*p)) return false;
      --exponent;
    }
  }
  if (p < last && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool down = p < last && *p == '-';
    if (p < last && (*p == '-' || *p == '+')) ++p;
    int e = 0;
    for (; p < last && isDigit(*p); ++p) {
      if (e > 1000) return false;
      e = e * 10 + (*p - '0');
    }
    exponent += down ? -e : e;
  }
  if (p != last || mantissa > kExactMantissa) return false;
  double value = static_cast<double>(mantissa);
  if (mantissa != 0) {
    if (exponent < -22 || exponent > 22) return false;
    value = exponent < 0 ? value / kPowers[-exponent] : value * kPowers[exponent];
  }
  out = negative ? -value : value;
  return true;
}

}  // namespace

void Cursor::skipWs() {
  while (!atEnd() && isWs(s_[i_])) ++i_;
}

bool Cursor::skipCommaWs() {
  skipWs();
  if (!consume(',')) return false;
  skipWs();
  return true;
}

bool Cursor::consume(char c) {
  if (atEnd() || s_[i_] != c) return false;
  ++i_;
  return true;
}

bool Cursor::atNumber() const {
  const char c = peek();
  return isDigit(c) || c == '+' || c == '-' || c == '.';
}

std::optional<double> Cursor::number() {
  const std::size_t n = s_.size();
  std::size_t j = i_;
  const bool plus = j < n && s_[j] == '+';
  if (j < n && (s_[j] == '+' || s_[j] == '-')) ++j;
  const std::size_t intStart = j;
  while (j < n && isDigit(s_[j])) ++j;
  const bool intDigits = j > intStart;
  bool fracDigits = false;
  if (j < n && s_[j] == '.') {
    std::size_t k = j + 1;
    while (k < n && isDigit(s_[k])) ++k;
    fracDigits = k > j + 1;
    if (intDigits || fracDigits) j = k;
  }
  if (!intDigits && !fracDigits) return std::nullopt;
  if (j < n && (s_[j] == 'e' || s_[j] == 'E')) {
    std::size_t k = j + 1;
    if (k < n && (s_[k] == '+' || s_[k] == '-')) ++k;
    const std::size_t expStart = k;
    while (k < n && isDigit(s_[k])) ++k;
    if (k > expStart) j = k;  // else the `e` belongs to what follows (a unit such as `em`)
  }
  const char* first = s_.data() + i_ + (plus ? 1 : 0);
  const char* last = s_.data() + j;
  double value = 0;
  bool whole = exactShort(first, last, value);
  if (!whole) {
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    whole = ec == std::errc() && end == last;
#else
    // The web build's C++ library has no from_chars for doubles. The span is delimited already,
    // and its C library (musl) reads the decimal point without regard to any locale.
    const std::string text(first, last);
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    whole = end == text.c_str() + text.size();
#endif
  }
  if (!whole || !std::isfinite(value) || std::fabs(value) > kMaxMagnitude) {
    return std::nullopt;
  }
  i_ = j;
  return value == 0 ? 0.0 : value;  // no negative zero
}

std::optional<bool> Cursor::flag() {
  if (consume('0')) return false;
  if (consume('1')) return true;
  return std::nullopt;
}

std::string_view Cursor::word() {
  const std::size_t start = i_;
  while (!atEnd() && (isAlpha(s_[i_]) || s_[i_] == '-')) ++i_;
  return s_.substr(start, i_ - start);
}

namespace {

// A number at the start of `text`, then exactly `suffix` (maybe empty), then only blanks.
std::optional<double> numberWithSuffix(std::string_view text, std::string_view suffix) {
  Cursor c(trim(text));
  const auto value = c.number();
  if (!value) return std::nullopt;
  const std::string_view rest = trim(text).substr(c.pos());
  if (rest != suffix) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> parseNumber(std::string_view text) {
  return numberWithSuffix(text, "");
}

std::optional<double> parseLength(std::string_view text) {
  if (auto v = numberWithSuffix(text, "")) return v;
  return numberWithSuffix(text, "px");
}

std::optional<double> parseNumberOrPercent(std::string_view text) {
  if (auto v = numberWithSuffix(text, "")) return v;
  if (auto v = numberWithSuffix(text, "%")) return *v / 100.0;
  return std::nullopt;
}

std::optional<std::vector<double>> parseNumberList(std::string_view text) {
  std::vector<double> out;
  Cursor c(text);
  c.skipWs();
  while (!c.atEnd()) {
    const auto v = c.number();
    if (!v) return std::nullopt;
    out.push_back(*v);
    const bool comma = c.skipCommaWs();
    if (comma && c.atEnd()) return std::nullopt;  // a trailing comma
  }
  return out;
}

std::optional<int> parseInteger(std::string_view text, int min, int max) {
  text = trim(text);
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (!isDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < min || value > max) return std::nullopt;
  return value;
}

}  // namespace platform::svg
