// Gradient resolution. Each gradient's chain is followed once and remembered, so a gradient that
// refers to another reuses what that one found; stops are parsed once per gradient that has them
// and shared by every gradient that borrows them. A broken gradient is reported once, at its own
// line.
#include "platform/scene/svg_gradient.hpp"

#include <algorithm>
#include <unordered_map>

#include "platform/scene/svg_color.hpp"
#include "platform/scene/svg_lexer.hpp"
#include "platform/scene/svg_style.hpp"
#include "platform/scene/svg_transform.hpp"
#include "platform/scene/xml_element.hpp"

namespace platform::svg {

namespace {

// In the order of GradientTable::Source::attributes.
constexpr const char* kNames[GradientTable::kAttributeCount] = {
    "gradientUnits", "gradientTransform", "x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"};
enum Attribute : std::size_t { kUnits, kTransform, kX1, kY1, kX2, kY2, kCx, kCy, kR, kFx, kFy };
constexpr std::size_t kFirstLinear = kX1, kFirstRadial = kCx;

bool ownAttribute(std::size_t i, bool radial) {
  if (i < kFirstLinear) return true;
  return radial ? i >= kFirstRadial : i < kFirstRadial;
}

}  // namespace

void GradientTable::collect(const XmlElement& element) {
  const auto id = element.attribute("id");
  if (!id || sources_.count(*id)) return;  // the first of a repeated id is the one referenced
  Source source;
  source.line = element.line();
  source.radial = element.name() == "radialGradient";
  for (std::size_t i = 0; i < kAttributeCount; ++i) {
    if (ownAttribute(i, source.radial)) source.attributes[i] = element.attribute(kNames[i]);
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

bool GradientTable::report(int line, std::string message, std::vector<GradientError>& errors) {
  if (reported_.emplace(line, message).second) errors.push_back({line, std::move(message)});
  return true;
}

const GradientTable::Chain& GradientTable::chain(const std::string& id,
                                                 std::vector<GradientError>& errors) {
  const Source* start = &sources_.find(id)->second;
  if (const auto done = chains_.find(start); done != chains_.end()) return done->second;

  // Down the references to the first gradient already resolved (or the end of the chain),
  // then back up, each gradient built on the one below it.
  std::vector<std::pair<const std::string*, const Source*>> walk;
  std::unordered_map<const Source*, std::size_t> onWalk;
  const Chain* below = nullptr;
  bool broken = false;
  for (auto at = sources_.find(id);;) {
    const Source* s = &at->second;
    if (const auto done = chains_.find(s); done != chains_.end()) {
      below = &done->second;
      break;
    }
    if (const auto seen = onWalk.find(s); seen != onWalk.end()) {
      // Named by its least id, so every gradient on or into the cycle reports the same line.
      auto least = walk.begin() + static_cast<std::ptrdiff_t>(seen->second);
      for (auto it = least; it != walk.end(); ++it) {
        if (*it->first < *least->first) least = it;
      }
      report(least->second->line, "gradient reference cycle through #" + *least->first, errors);
      broken = true;
      break;
    }
    onWalk.emplace(s, walk.size());
    walk.emplace_back(&at->first, s);
    if (!s->href) break;
    if (!s->href->starts_with('#')) {  // the scene builder reports references out of the file
      broken = true;
      break;
    }
    const auto next = sources_.find(std::string_view(*s->href).substr(1));
    if (next == sources_.end()) {
      report(s->line, "gradient href " + quoted(*s->href) + " names no gradient of this file",
             errors);
      broken = true;
      break;
    }
    at = next;
  }

  for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
    const Source& s = *it->second;
    Chain c;
    if (below) {
      c = *below;
      c.depth = below->depth + 1;
    }
    if (broken) {
      c.broken = true;
    } else if (!c.broken && c.depth > limits_.maxGradientReferences) {
      report(s.line,
             "gradient references nest more than " + std::to_string(limits_.maxGradientReferences) +
                 " deep",
             errors);
      c.broken = true;
    }
    for (std::size_t i = 0; i < kAttributeCount; ++i) {
      if (s.attributes[i]) c.from[i] = &s;
    }
    if (!s.stops.empty()) c.stops = &s;
    below = &chains_.emplace(&s, c).first->second;
  }
  return chains_.at(start);
}

const GradientTable::ParsedStops& GradientTable::parsedStops(const Source& source,
                                                             std::vector<GradientError>& errors) {
  if (const auto done = stops_.find(&source); done != stops_.end()) return done->second;
  ParsedStops out;
  auto error = [&](int line, std::string message) {
    out.broken = report(line, std::move(message), errors);
  };
  if (source.stops.size() > limits_.maxStopsPerGradient) {
    error(source.line,
          "gradient with more than " + std::to_string(limits_.maxStopsPerGradient) + " stops");
    return stops_.emplace(&source, std::move(out)).first->second;
  }
  std::vector<GradientStop> stops;
  stops.reserve(source.stops.size());
  double lastOffset = 0;
  for (const Stop& s : source.stops) {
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
    stops.push_back(stop);
  }
  out.stops = StopList(std::move(stops));
  return stops_.emplace(&source, std::move(out)).first->second;
}

std::shared_ptr<const Gradient> GradientTable::resolve(const std::string& id,
                                                       std::vector<GradientError>& errors) {
  if (const auto it = resolved_.find(id); it != resolved_.end()) return it->second;
  std::shared_ptr<const Gradient>& result = resolved_[id];
  const auto found = sources_.find(id);
  if (found == sources_.end()) return nullptr;
  const Source& self = found->second;
  bool broken = false;
  auto error = [&](int line, std::string message) {
    broken = report(line, std::move(message), errors);
  };
  for (const std::string& e : self.styleErrors) error(self.line, e);
  const Chain& c = chain(id, errors);
  if (c.broken) broken = true;

  auto gradient = std::make_shared<Gradient>();
  gradient->type = self.radial ? Gradient::Type::Radial : Gradient::Type::Linear;
  auto text = [&](std::size_t i) -> const std::string* {
    return c.from[i] ? &*c.from[i]->attributes[i] : nullptr;
  };
  auto coordinate = [&](std::size_t i, double& out) {
    const std::string* value = text(i);
    if (!value) return false;
    if (const auto v = parseNumberOrPercent(*value)) {
      out = *v;
    } else {
      error(c.from[i]->line, "malformed number " + quoted(*value) + " in " + kNames[i]);
    }
    return true;
  };
  if (const std::string* units = text(kUnits)) {
    if (*units == "userSpaceOnUse") {
      gradient->objectBoundingBox = false;
    } else if (*units != "objectBoundingBox") {
      error(c.from[kUnits]->line, "malformed gradientUnits " + quoted(*units));
    }
  }
  if (const std::string* transform = text(kTransform)) {
    std::string why;
    if (const auto m = parseTransform(*transform, why)) {
      gradient->transform = *m;
    } else {
      error(c.from[kTransform]->line,
            "malformed transform " + quoted(*transform) + " in gradientTransform: " + why);
    }
  }
  if (self.radial) {
    coordinate(kCx, gradient->cx);
    coordinate(kCy, gradient->cy);
    coordinate(kR, gradient->r);
    if (!coordinate(kFx, gradient->fx)) gradient->fx = gradient->cx;
    if (!coordinate(kFy, gradient->fy)) gradient->fy = gradient->cy;
    if (gradient->r < 0) error(self.line, "negative radius");
  } else {
    coordinate(kX1, gradient->x1);
    coordinate(kY1, gradient->y1);
    coordinate(kX2, gradient->x2);
    coordinate(kY2, gradient->y2);
  }
  if (c.stops) {
    const ParsedStops& stops = parsedStops(*c.stops, errors);
    if (stops.broken) broken = true;
    gradient->stops = stops.stops;
  }
  if (!broken) result = std::move(gradient);
  return result;
}

void GradientTable::resolveAll(std::vector<GradientError>& errors) {
  for (const auto& [id, source] : sources_) resolve(id, errors);
}

}  // namespace platform::svg
