// The last few pointer events the game was handed, with when: the browser test prints them when
// a wait gives up, to tell a tap the page never passed on from one the game did nothing with.
#pragma once

#include <array>
#include <string>

namespace app {

class RecentTaps {
 public:
  static constexpr int kKept = 6;

  // phase: 0 down, 1 move, 2 up, 3 cancel (as the page sends them); x and y in canvas pixels.
  void add(int phase, double x, double y, double atMs);
  // Oldest first, e.g. "down 1108,1436 820 ms ago, up 1108,1436 790 ms ago"; "none" before any.
  std::string describe(double nowMs) const;

 private:
  struct Tap {
    int phase = 0;
    double x = 0, y = 0, atMs = 0;
  };
  std::array<Tap, kKept> taps_{};
  int count_ = 0;  // every one added; the last kKept are kept
};

}  // namespace app
