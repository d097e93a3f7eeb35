// The page's canvas off the page (web/back_glue.js): the game's canvas draws there between
// beginBack and endBack.
#pragma once

#include "app/web/back_surface.hpp"
#include "platform/render/canvas2d/canvas2d_canvas.hpp"

namespace app {

class BackCanvas final : public BackSurface {
 public:
  explicit BackCanvas(platform::Canvas2dCanvas& canvas) : canvas_(canvas) {}
  platform::Canvas& beginBack() override;
  void endBack() override;
  void showBack() override;

 private:
  platform::Canvas2dCanvas& canvas_;
};

}  // namespace app
