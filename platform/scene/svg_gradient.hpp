// Linear and radial gradients of a scene file: collected wherever they are, then resolved by id
// through their `href` chains (attributes and stops inherited, cycles refused). Each gradient is
// resolved once, whatever references it, so the work follows the number of gradients.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/scene/scene_limits.hpp"
#include "platform/shape.hpp"

namespace platform {
class XmlElement;
}

namespace platform::svg {

// A problem found while reading gradients, at a line of the file.
struct GradientError {
  int line = 0;
  std::string message;
};

class GradientTable {
 public:
  explicit GradientTable(const SceneLimits& limits = {}) : limits_(limits) {}

  // A linearGradient or radialGradient element (with its stops), copied out of the document.
  void collect(const XmlElement& element);
  bool has(const std::string& id) const { return sources_.count(id) != 0; }
  // The gradient of that id, every reference followed; nullptr (with errors added once per
  // gradient) when it is broken. `none` is a gradient without stops: it paints nothing.
  std::shared_ptr<const Gradient> resolve(const std::string& id,
                                          std::vector<GradientError>& errors);
  // Resolves every collected gradient, so a broken one is reported even if nothing uses it.
  void resolveAll(std::vector<GradientError>& errors);

  // The attributes a gradient reads, each from the nearest gradient of its chain that has it.
  static constexpr std::size_t kAttributeCount = 11;

 private:
  struct Stop {
    int line = 0;
    std::optional<std::string> offset, color, opacity;
    std::string colorWhere, opacityWhere;
  };
  struct Source {
    int line = 0;
    bool radial = false;
    std::array<std::optional<std::string>, kAttributeCount> attributes;
    std::optional<std::string> href;
    std::vector<Stop> stops;
    std::vector<std::string> styleErrors;
  };
  // What a gradient takes from its chain: for each attribute the gradient that gives it, and
  // the gradient whose stops it paints with. Built from the next one down, once per gradient.
  struct Chain {
    bool broken = false;  // the chain itself: a cycle, a missing or too deep reference
    int depth = 0;        // references below this gradient
    std::array<const Source*, kAttributeCount> from{};
    const Source* stops = nullptr;
  };
  struct ParsedStops {
    bool broken = false;
    StopList stops;
  };

  const Chain& chain(const std::string& id, std::vector<GradientError>& errors);
  const ParsedStops& parsedStops(const Source& source, std::vector<GradientError>& errors);
  bool report(int line, std::string message, std::vector<GradientError>& errors);

  SceneLimits limits_;
  std::map<std::string, Source, std::less<>> sources_;
  std::map<const Source*, Chain> chains_;
  std::map<const Source*, ParsedStops> stops_;
  std::map<std::string, std::shared_ptr<const Gradient>, std::less<>> resolved_;
  std::set<std::pair<int, std::string>> reported_;
};

}  // namespace platform::svg
