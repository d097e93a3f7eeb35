// Linear and radial gradients of a scene file: collected wherever they are, then resolved by id
// through their `href` chains (attributes and stops inherited, cycles refused).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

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
  // A linearGradient or radialGradient element (with its stops), copied out of the document.
  void collect(const XmlElement& element);
  bool has(const std::string& id) const { return sources_.count(id) != 0; }
  // The gradient of that id, every reference followed; nullptr (with errors added once per
  // gradient) when it is broken. `none` is a gradient without stops: it paints nothing.
  std::shared_ptr<const Gradient> resolve(const std::string& id,
                                          std::vector<GradientError>& errors);
  // Resolves every collected gradient, so a broken one is reported even if nothing uses it.
  void resolveAll(std::vector<GradientError>& errors);

 private:
  struct Stop {
    int line = 0;
    std::optional<std::string> offset, color, opacity;
    std::string colorWhere, opacityWhere;
  };
  struct Source {
    int line = 0;
    bool radial = false;
    std::map<std::string, std::string, std::less<>> attributes;
    std::optional<std::string> href;
    std::vector<Stop> stops;
    std::vector<std::string> styleErrors;
  };
  struct Resolved {
    std::shared_ptr<const Gradient> gradient;  // nullptr when broken
  };

  std::map<std::string, Source, std::less<>> sources_;
  std::map<std::string, Resolved, std::less<>> resolved_;
  std::set<std::pair<int, std::string>> reported_;
};

}  // namespace platform::svg
