// The SDL2 window the game is drawn into: a Cairo image of the window's size, composited from
// kept layers and copied onto the window surface. It draws only when asked; deciding when is
// the caller's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/cairo/cairo_canvas.hpp"
#include "platform/render/layered_frame.hpp"

struct SDL_Window;

namespace platform {
class Stage;
}

namespace app {

class DesktopWindow {
 public:
  DesktopWindow() = default;
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // False (with `error`) when no window can be opened.
  bool open(const std::string& title, int width, int height, std::string& error);
  // The drawable size in pixels, as the window has it now.
  void pixelSize(int& width, int& height) const;
  void setSize(int width, int height);

  // Draws the stage into the image and shows it; false while the window has no area. The stage
  // learns which layers are kept.
  bool draw(platform::Stage& stage);
  // Shows the last image again (the window was uncovered).
  void present();
  // Layers to draw while the game waits for input (after a new size, scene or advert, and an
  // advert loaded ahead of its showing).
  bool hasIdleWork(const platform::Stage& stage) const { return layers_.hasPendingWork(stage); }
  void doIdleWork(const platform::Stage& stage) { layers_.finishPendingWork(stage); }
  // Frames drawn since the window opened.
  long frames() const { return frames_; }
  // Writes what the window surface holds now as a PNG.
  bool screenshot(const std::string& file, std::string& error) const;

 private:
  struct WindowDeleter {
    void operator()(SDL_Window* window) const;
  };
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  // Copies those pixels of the image onto the window.
  void present(const std::vector<platform::Rect>& pixels);

  std::unique_ptr<platform::CairoCanvas> image_;
  platform::LayeredFrame layers_;      // what the image is composited from
  const void* presentedTo_ = nullptr;  // the window surface last shown on
  long frames_ = 0;
};

}  // namespace app
