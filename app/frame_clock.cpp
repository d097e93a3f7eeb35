#include "app/frame_clock.hpp"

#include <algorithm>

#include "app/app.hpp"

namespace app {

FrameClock::FrameClock(App& app) : app_(app), frameMs_(1000.0 / std::max(1.0, app.fps())) {}

bool FrameClock::advanceTo(double nowMs) {
  platform::EventLoop& loop = app_.loop();
  if (lastMs_ < 0) {
    lastMs_ = nowMs;
    nextTickMs_ = nowMs;
  }
  // Whole milliseconds only, so the loop's clock never runs ahead of real time.
  if (const double elapsed = nowMs - lastMs_; elapsed >= 1) {
    const auto whole = static_cast<std::int64_t>(elapsed);
    loop.advance(whole);
    lastMs_ += static_cast<double>(whole);
  }
  bool ticked = false;
  if (nowMs >= nextTickMs_) {
    platform::Stage& stage = app_.stage();
    loop.post([&stage] { stage.tick(); });
    ticked = true;
    nextTickMs_ += frameMs_;
    // After a stall (a dragged window, a hidden tab), start afresh instead of catching up.
    if (nextTickMs_ < nowMs) nextTickMs_ = nowMs + frameMs_;
  }
  loop.runPending();
  return ticked;
}

double FrameClock::msUntilNext(double nowMs) const {
  double wait = nextTickMs_ - nowMs;
  const platform::EventLoop& loop = app_.loop();
  if (const std::int64_t due = loop.nextTimerAt(); due >= 0) {
    wait = std::min(wait, static_cast<double>(due - loop.now()));
  }
  return std::max(0.0, wait);
}

}  // namespace app
