// The stage of a running game as a PNG, drawn at its window size: the `screenshot` command of
// the headless driver. It draws into an image of its own and never touches the game's state.
#include <algorithm>

#include "app/app.hpp"
#include "app/script_driver.hpp"
#include "platform/render/cairo/cairo_canvas.hpp"
#include "platform/render/draw_tree.hpp"

namespace app {

bool screenshotStage(App& app, const std::string& file, std::string& error) {
  const platform::Stage& stage = app.stage();
  platform::CairoCanvas canvas(std::max(1, stage.windowWidth()), std::max(1, stage.windowHeight()));
  if (!canvas.ok()) {
    error = "cannot make an image of the window's size";
    return false;
  }
  platform::drawStage(canvas, stage);
  if (!canvas.drawingError().empty()) {
    error = "drawing failed: " + canvas.drawingError();
    return false;
  }
  return canvas.writePng(file, error);
}

}  // namespace app
