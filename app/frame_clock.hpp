// The pace of a running game, shared by the window and the browser: the loop's clock follows
// real time and the stage ticks at the design frame rate. It never draws; the front end draws
// after it, between events.
#pragma once

#include <cstdint>

namespace app {

class App;

class FrameClock {
 public:
  explicit FrameClock(App& app);

  // Moves the loop's clock to real time `nowMs` (any monotonic clock), delivering what falls
  // due and a tick when one is due; returns whether a tick was delivered.
  bool advanceTo(double nowMs);
  // How long a front end may sleep from `nowMs` before the next tick or timer.
  double msUntilNext(double nowMs) const;

 private:
  App& app_;
  double frameMs_;
  double lastMs_ = -1;  // real time the loop's clock was last moved to
  double nextTickMs_ = 0;
};

}  // namespace app
