// The colour offsets a node adds to everything drawn inside it. Plain data: setting a node's
// Tint copies these three values, so later changes of the source never reach the node.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

struct Tint {
  int r = 0;
  int g = 0;
  int b = 0;

  friend bool operator==(const Tint&, const Tint&) = default;
  Tint operator+(const Tint& o) const { return {r + o.r, g + o.g, b + o.b}; }
};

// One drawn channel value after its offset, limited to what a screen can show.
inline std::uint8_t tintChannel(int value, int offset) {
  return static_cast<std::uint8_t>(std::clamp(value + offset, 0, 255));
}

}  // namespace platform
