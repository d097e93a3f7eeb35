// Gradient resolution. Each gradient is resolved once and shared by every shape that paints with
// it; a broken one is reported once, at its own line.
#include "platform/scene/svg_gradient.hpp"

#include <algorithm>

#include "platform/scene/svg_color.hpp"
#include "platform/scene/svg_lexer.hpp"
#include "platform/scene/svg_style.hpp"
#include "platform/scene/svg_transform.hpp"
#include "platform/scene/xml_element.hpp"

namespace platform::svg {

namespace {

constexpr const char* kCommonAttributes[] = {"gradientUnits", "gradientTransform"};
constexpr const char* kLinearAttributes[] = {"x1", "y1", "x2", "y2"};
constexpr const char* kRadialAttributes[] = {"cx", "cy", "r", "fx", "fy"};

}  // namespace

void GradientTable::collect(const XmlElement& element) {
  const auto id = element.attribute("id");
  if (!id || sources_.count(*id)) return;  // the first of a repeated id is the one referenced
  Source source;
  source.line = element.line();
  source.radial = element.name() == "radialGradient";
  auto copy = [&](const char* name) {
    if (auto v = element.attribute(name)) source.attributes.emplace(name, std::move(*v));
  };
  for (const char* name : kCommonAttributes) copy(name);
  if (source.radial) {
    for (const char* name : kRadialAttributes) copy(name);
  } else {
    for (const char* name : kLinearAttributes) copy(name);
  }
  source.href = element.attribute("xlink:href");
  if (!source.href) source.href = element.attribute("href");
  element.forEachChild([&](const XmlElement& child) {
    if (child.name() != "stop") return;
    Stop stop;
    stop.line = child.line();
    stop.offset = child.attribute("offset");
    std::vector<Declaration> style;
    if (const auto text = child.attribute("style")) {
      if (auto parsed = parseStyleAttribute(*text)) {
        style = std::move(*parsed);
      } else {
        source.styleErrors.push_back("malformed style " + quoted(*text));
      }
    }
    if (auto v = property(child, style, "stop-color")) {
      stop.color = std::move(v->value);
      stop.colorWhere = std::move(v->where);
    }
    if (auto v = property(child, style, "stop-opacity")) {
      stop.opacity = std::move(v->value);
      stop.opacityWhere = std::move(v->where);
    }
    source.stops.push_back(std::move(stop));
  });
  sources_.emplace(*id, std::move(source));
}

std::shared_ptr<const Gradient> GradientTable::resolve(const std::string& id,
                                                       std::vector<GradientError>& errors) {
  if (const auto it = resolved_.find(id); it != resolved_.end()) return it->second.gradient;
  Resolved& result = resolved_[id];
  const auto found = sources_.find(id);
  if (found == sources_.end()) return nullptr;
  const Source& self = found->second;
  // A gradient that shares stops or a broken reference with another is still reported once.
  bool broken = false;
  auto error = [&](int line, std::string message) {
    broken = true;
    if (reported_.emplace(line, message).second) errors.push_back({line, std::move(message)});
  };
  for (const std::string& e : self.styleErrors) error(self.line, e);

  // The chain of gradients this one refers to, itself first.
  std::vector<const Source*> chain{&self};
  std::vector<std::string> chainIds{id};
  for (const Source* s = &self; s->href;) {
    const std::string& href = *s->href;
    if (!href.starts_with('#')) {  // the scene builder reports references out of the file
      broken = true;
      break;
    }
    const std::string next = href.substr(1);
    if (const auto at = std::find(chainIds.begin(), chainIds.end(), next); at != chainIds.end()) {
      // Named by its least id, so every gradient on or into the cycle reports the same line.
      const std::string& least = *std::min_element(at, chainIds.end());
      error(sources_.find(least)->second.line, "gradient reference cycle through #" + least);
      break;
    }
    const auto it = sources_.find(next);
    if (it == sources_.end()) {
      error(s->line, "gradient href " + quoted(href) + " names no gradient of this file");
      break;
    }
    chainIds.push_back(next);
    s = &it->second;
    chain.push_back(s);
  }

  auto gradient = std::make_shared<Gradient>();
  gradient->type = self.radial ? Gradient::Type::Radial : Gradient::Type::Linear;
  // An attribute comes from the nearest gradient in the chain that sets it; the geometry only
  // from gradients of the same type.
  auto lookup = [&](const char* name, bool geometry) -> std::pair<const std::string*, int> {
    for (const Source* s : chain) {
      if (geometry && s->radial != self.radial) continue;
      if (const auto it = s->attributes.find(name); it != s->attributes.end()) {
        return {&it->second, s->line};
      }
    }
    return {nullptr, 0};
  };
  auto coordinate = [&](const char* name, double& out) {
    const auto [text, line] = lookup(name, true);
    if (!text) return false;
    if (const auto v = parseNumberOrPercent(*text)) {
      out = *v;
    } else {
      error(line, "malformed number " + quoted(*text) + " in " + name);
    }
    return true;
  };
  if (const auto [units, line] = lookup("gradientUnits", false); units) {
    if (*units == "userSpaceOnUse") {
      gradient->objectBoundingBox = false;
    } else if (*units != "objectBoundingBox") {
      error(line, "malformed gradientUnits " + quoted(*units));
    }
  }
  if (const auto [text, line] = lookup("gradientTransform", false); text) {
    std::string why;
    if (const auto m = parseTransform(*text, why)) {
      gradient->transform = *m;
    } else {
      error(line, "malformed transform " + quoted(*text) + " in gradientTransform: " + why);
    }
  }
  if (self.radial) {
    coordinate("cx", gradient->cx);
    coordinate("cy", gradient->cy);
    coordinate("r", gradient->r);
    if (!coordinate("fx", gradient->fx)) gradient->fx = gradient->cx;
    if (!coordinate("fy", gradient->fy)) gradient->fy = gradient->cy;
    if (gradient->r < 0) error(self.line, "negative radius");
  } else {
    coordinate("x1", gradient->x1);
    coordinate("y1", gradient->y1);
    coordinate("x2", gradient->x2);
    coordinate("y2", gradient->y2);
  }

  // Stops come from the nearest gradient in the chain that has any.
  const auto withStops =
      std::find_if(chain.begin(), chain.end(), [](const Source* s) { return !s->stops.empty(); });
  double lastOffset = 0;
  if (withStops != chain.end()) {
    for (const Stop& s : (*withStops)->stops) {
      GradientStop stop;
      if (s.offset) {
        const auto v = parseNumberOrPercent(*s.offset);
        if (!v) error(s.line, "malformed stop offset " + quoted(*s.offset));
        stop.offset = std::clamp(v.value_or(0.0), 0.0, 1.0);
      }
      stop.offset = std::max(stop.offset, lastOffset);  // offsets never go back
      lastOffset = stop.offset;
      if (s.color) {
        std::string_view text = trim(*s.color);
        if (text == "currentColor") {
          error(s.line, "currentColor is not supported in " + s.colorWhere);
        } else if (const auto c = parseColor(text)) {
          stop.color = *c;
        } else {
          error(s.line, "malformed colour " + quoted(*s.color) + " in " + s.colorWhere);
        }
      }
      if (s.opacity) {
        const auto v = parseNumber(*s.opacity);
        if (!v) error(s.line, "malformed opacity " + quoted(*s.opacity) + " in " + s.opacityWhere);
        stop.opacity = std::clamp(v.value_or(1.0), 0.0, 1.0);
      }
      gradient->stops.push_back(stop);
    }
  }
  if (!broken) result.gradient = std::move(gradient);
  return result.gradient;
}

void GradientTable::resolveAll(std::vector<GradientError>& errors) {
  for (const auto& [id, source] : sources_) resolve(id, errors);
}

}  // namespace platform::svg
