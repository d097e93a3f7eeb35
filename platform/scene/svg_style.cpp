// Reading paint properties. Every property the runtime draws with is parsed strictly; the ones
// it does not draw (fonts, dashes, filters) are ignored without a word.
#include "platform/scene/svg_style.hpp"

#include <algorithm>

#include "platform/scene/svg_color.hpp"
#include "platform/scene/svg_lexer.hpp"
#include "platform/scene/xml_element.hpp"

namespace platform::svg {

std::optional<PaintValue> parsePaint(std::string_view text, std::string& error) {
  text = trim(text);
  if (text == "none") return PaintValue{};
  if (text == "currentColor") {
    error = "currentColor is not supported";
    return std::nullopt;
  }
  if (text.starts_with("url(")) {
    const std::size_t close = text.find(')');
    if (close == std::string_view::npos) {
      error = "malformed url() " + quoted(text);
      return std::nullopt;
    }
    std::string_view ref = trim(text.substr(4, close - 4));
    if (ref.size() >= 2 && (ref.front() == '\'' || ref.front() == '"') &&
        ref.back() == ref.front()) {
      ref = ref.substr(1, ref.size() - 2);
    }
    if (!ref.starts_with('#')) {
      error = "external reference " + quoted(ref) + " (only #id inside the file)";
      return std::nullopt;
    }
    if (ref.size() < 2) {
      error = "malformed url() " + quoted(text);
      return std::nullopt;
    }
    // A fallback after url() is allowed by SVG; the gradient must exist anyway.
    const std::string_view fallback = trim(text.substr(close + 1));
    if (!fallback.empty() && fallback != "none" && !parseColor(fallback)) {
      error = "malformed colour " + quoted(fallback) + " after url()";
      return std::nullopt;
    }
    return PaintValue{PaintValue::Kind::Url, {}, std::string(ref.substr(1))};
  }
  const auto color = parseColor(text);
  if (!color) {
    error = "malformed colour " + quoted(text);
    return std::nullopt;
  }
  return PaintValue{PaintValue::Kind::Color, *color, {}};
}

std::optional<std::vector<Declaration>> parseStyleAttribute(std::string_view text) {
  std::vector<Declaration> out;
  while (!text.empty()) {
    const std::size_t semi = text.find(';');
    const std::string_view item = trim(text.substr(0, semi));
    text = semi == std::string_view::npos ? std::string_view{} : text.substr(semi + 1);
    if (item.empty()) continue;
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    out.push_back(
        {std::string(trim(item.substr(0, colon))), std::string(trim(item.substr(colon + 1)))});
  }
  return out;
}

std::optional<PropertyValue> property(const XmlElement& element,
                                      const std::vector<Declaration>& style,
                                      std::string_view name) {
  // The last declaration wins, as in CSS.
  for (auto it = style.rbegin(); it != style.rend(); ++it) {
    if (it->name == name) return PropertyValue{it->value, "style (" + std::string(name) + ")"};
  }
  if (auto value = element.attribute(name)) return PropertyValue{*value, std::string(name)};
  return std::nullopt;
}

namespace {

template <class Enum, std::size_t N>
std::optional<Enum> keyword(std::string_view text,
                            const std::pair<std::string_view, Enum> (&table)[N]) {
  for (const auto& [word, value] : table) {
    if (word == text) return value;
  }
  return std::nullopt;
}

constexpr std::pair<std::string_view, FillRule> kFillRules[] = {{"nonzero", FillRule::NonZero},
                                                                {"evenodd", FillRule::EvenOdd}};
constexpr std::pair<std::string_view, LineJoin> kJoins[] = {
    {"miter", LineJoin::Miter}, {"round", LineJoin::Round}, {"bevel", LineJoin::Bevel}};
constexpr std::pair<std::string_view, LineCap> kCaps[] = {
    {"butt", LineCap::Butt}, {"round", LineCap::Round}, {"square", LineCap::Square}};

}  // namespace

void applyStyle(const XmlElement& element, InheritedStyle& style, bool& hidden,
                std::vector<std::string>& errors) {
  hidden = false;
  std::vector<Declaration> declarations;
  if (const auto text = element.attribute("style")) {
    auto parsed = parseStyleAttribute(*text);
    if (!parsed) {
      errors.push_back("malformed style " + quoted(*text));
    } else {
      declarations = std::move(*parsed);
    }
  }
  auto get = [&](std::string_view name) -> std::optional<PropertyValue> {
    auto v = property(element, declarations, name);
    if (v && trim(v->value) == "inherit") return std::nullopt;
    return v;
  };
  auto bad = [&](const PropertyValue& v, std::string_view what) {
    errors.push_back("malformed " + std::string(what) + " " + quoted(v.value) + " in " + v.where);
  };

  for (const auto name : {"fill", "stroke"}) {
    if (const auto v = get(name)) {
      std::string error;
      if (const auto paint = parsePaint(v->value, error)) {
        (std::string_view(name) == "fill" ? style.fill : style.stroke) = *paint;
      } else {
        errors.push_back(error + " in " + v->where);
      }
    }
  }
  if (const auto v = get("fill-rule")) {
    if (const auto rule = keyword(trim(v->value), kFillRules))
      style.fillRule = *rule;
    else
      bad(*v, "fill rule");
  }
  if (const auto v = get("stroke-linejoin")) {
    if (const auto join = keyword(trim(v->value), kJoins))
      style.join = *join;
    else
      bad(*v, "line join");
  }
  if (const auto v = get("stroke-linecap")) {
    if (const auto cap = keyword(trim(v->value), kCaps))
      style.cap = *cap;
    else
      bad(*v, "line cap");
  }
  if (const auto v = get("stroke-width")) {
    const auto width = parseLength(v->value);
    if (width && *width >= 0)
      style.strokeWidth = *width;
    else
      bad(*v, "stroke width");
  }
  if (const auto v = get("stroke-miterlimit")) {
    const auto limit = parseNumber(v->value);
    if (limit && *limit >= 1)
      style.miterLimit = *limit;
    else
      bad(*v, "miter limit");
  }
  // Opacities are clamped to 0..1, as SVG says.
  auto opacity = [&](const char* name, auto&& store) {
    if (const auto v = get(name)) {
      if (const auto o = parseNumber(v->value))
        store(std::clamp(*o, 0.0, 1.0));
      else
        bad(*v, "opacity");
    }
  };
  opacity("fill-opacity", [&](double o) { style.fillOpacity = o; });
  opacity("stroke-opacity", [&](double o) { style.strokeOpacity = o; });
  opacity("opacity", [&](double o) { style.opacity *= o; });
  if (const auto v = property(element, declarations, "display")) {
    hidden = trim(v->value) == "none";
  }
}

}  // namespace platform::svg
