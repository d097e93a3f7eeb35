// The calls into web/back_glue.js.
#include "app/web/back_canvas.hpp"

extern "C" {
void dressup_back_begin();
void dressup_back_end();
void dressup_back_show();
}

namespace app {

// The canvas returned is the one given to the constructor; only where its draws land changes,
// until endBack.
platform::Canvas& BackCanvas::beginBack() {
  dressup_back_begin();
  return canvas_;
}

void BackCanvas::endBack() {
  dressup_back_end();
}

void BackCanvas::showBack() {
  dressup_back_show();
}

}  // namespace app
