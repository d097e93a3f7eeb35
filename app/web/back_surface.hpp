// A canvas off the page that a frame is drawn on before it is shown, then copied onto the page
// whole: in the browser web/back_glue.js's canvas (back_canvas.hpp), in the tests a second image.
#pragma once

#include "platform/render/canvas.hpp"

namespace app {

class BackSurface {
 public:
  virtual ~BackSurface() = default;
  // Drawing goes off the page until endBack; called unclipped.
  virtual platform::Canvas& beginBack() = 0;
  virtual void endBack() = 0;
  // All of the canvas off the page onto the page's.
  virtual void showBack() = 0;
};

}  // namespace app
