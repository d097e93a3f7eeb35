// Slices of the page's clock (performance.now, through Emscripten), one per animation frame.
#include "app/web/frame_pace.hpp"

#include <emscripten.h>

#include <utility>

namespace app {

bool FramePace::beginFrame() {
  sliceEnd_ = emscripten_get_now() + kSliceMs;
  unlooked_ = 0;
  if (!waiting_) return false;
  auto piece = std::move(waiting_);
  waiting_ = nullptr;
  piece();
  return true;
}

bool FramePace::moreTime() {
  if (++unlooked_ < kStepsPerLook) return true;
  unlooked_ = 0;
  return emscripten_get_now() < sliceEnd_;
}

void FramePace::later(std::function<void()> piece) {
  waiting_ = std::move(piece);
}

}  // namespace app
