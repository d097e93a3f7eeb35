// A scene read's share of the page's animation frames: each frame gives the read a slice of
// time, and what is left of it waits for the next frame, so that a read never holds a slow
// phone's page for long and a tap is answered in between.
#pragma once

#include <functional>

#include "platform/loader.hpp"

namespace app {

class FramePace final : public platform::ReadPace {
 public:
  // Short enough that a frame with a piece of a read in it stays well under 100 ms on a slow
  // phone, long enough that a scene reads in a few frames.
  static constexpr double kSliceMs = 30;
  // The clock is a trip out to the page (a fifth of a read's time on the throttled phone when
  // it was read after every step): it is read every few steps, a step being an element of the
  // file, some tens of microseconds there.
  static constexpr int kStepsPerLook = 8;

  // At the start of each frame: a new slice, and the piece of a read that waited for it runs.
  // True when one ran.
  bool beginFrame();

  bool moreTime() override;
  bool pieceWaiting() const { return static_cast<bool>(waiting_); }  // for the page's tests
  void later(std::function<void()> piece) override;

 private:
  double sliceEnd_ = 0;
  int unlooked_ = 0;  // steps since the clock was read
  std::function<void()> waiting_;
};

}  // namespace app
