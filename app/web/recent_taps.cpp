// A ring of the last pointer events, described for a log line.
#include "app/web/recent_taps.hpp"

#include <cmath>
#include <cstdio>

namespace app {

void RecentTaps::add(int phase, double x, double y, double atMs) {
  // With kKept at 6, the seventh event (count_ is 6) goes into slot 0, over the oldest.
  taps_[count_ % kKept] = Tap{phase, x, y, atMs};
  ++count_;
}

std::string RecentTaps::describe(double nowMs) const {
  static constexpr const char* kPhases[] = {"down", "move", "up", "cancel"};
  std::string text;
  // After 8 events first is 2, so i runs from 2 to 7 and reads slots 2, 3, 4, 5, 0, 1: oldest to
  // newest.
  const int first = count_ > kKept ? count_ - kKept : 0;
  for (int i = first; i < count_; ++i) {
    const Tap& tap = taps_[i % kKept];
    const char* phase = tap.phase >= 0 && tap.phase <= 3 ? kPhases[tap.phase] : "?";
    char line[80];
    std::snprintf(line, sizeof line, "%s%s %ld,%ld %ld ms ago", text.empty() ? "" : ", ", phase,
                  std::lround(tap.x), std::lround(tap.y), std::lround(nowMs - tap.atMs));
    text += line;
  }
  return text.empty() ? "none" : text;
}

}  // namespace app
