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

  // At the start of each frame: a new slice, and the piece of a read that waited for it runs.
  // True when one ran.
  bool beginFrame();

  bool moreTime() override;
  void later(std::function<void()> piece) override;

 private:
  double sliceEnd_ = 0;
  std::function<void()> waiting_;
};

}  // namespace app
