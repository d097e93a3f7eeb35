// Drawing into the SDL window: the tree walk paints a Cairo image and SDL converts it onto the
// window surface, whatever pixel format the display uses. SDL handles are owned by unique_ptr.
#include "app/desktop/desktop_window.hpp"

#include <SDL.h>

#include "platform/render/draw_tree.hpp"
#include "platform/stage.hpp"

namespace app {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

void DesktopWindow::WindowDeleter::operator()(SDL_Window* window) const {
  SDL_DestroyWindow(window);
}

DesktopWindow::~DesktopWindow() = default;

bool DesktopWindow::open(const std::string& title, int width, int height, std::string& error) {
  window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN));
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

void DesktopWindow::pixelSize(int& width, int& height) const {
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface) {
    width = surface->w;
    height = surface->h;
  } else {
    SDL_GetWindowSize(window_.get(), &width, &height);
  }
}

void DesktopWindow::setSize(int width, int height) {
  SDL_SetWindowSize(window_.get(), width, height);
}

bool DesktopWindow::draw(platform::Stage& stage) {
  int width = 0, height = 0;
  pixelSize(width, height);
  if (width < 1 || height < 1) return false;
  const bool fresh = !image_ || image_->width() != width || image_->height() != height;
  if (fresh) image_ = std::make_unique<platform::CairoCanvas>(width, height);
  // The image keeps the last frame, so only the damage is drawn again (all of a new image).
  present(layers_.draw(*image_, stage, {255, 255, 255}, fresh));
  ++frames_;
  return true;
}

void DesktopWindow::present() {
  present({platform::Rect::of(0, 0, image_ ? image_->width() : 0, image_ ? image_->height() : 0)});
}

void DesktopWindow::present(const std::vector<platform::Rect>& pixels) {
  SDL_Surface* target = SDL_GetWindowSurface(window_.get());
  if (!target || !image_ || pixels.empty()) return;
  // A new window surface holds nothing yet: it gets the whole image.
  const bool whole = target != presentedTo_;
  presentedTo_ = target;
  // Cairo's words are 0xAARRGGBB in native order: SDL's ARGB8888.
  SurfacePtr source(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(image_->data()),
                                                       image_->width(), image_->height(), 32,
                                                       image_->stride(), SDL_PIXELFORMAT_ARGB8888));
  if (!source) return;
  SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_NONE);
  if (whole) {
    SDL_BlitSurface(source.get(), nullptr, target, nullptr);
    SDL_UpdateWindowSurface(window_.get());
    return;
  }
  std::vector<SDL_Rect> rects;
  for (const platform::Rect& p : pixels) {
    SDL_Rect r{static_cast<int>(p.left), static_cast<int>(p.top), static_cast<int>(p.width()),
               static_cast<int>(p.height())};
    SDL_Rect to = r;
    SDL_BlitSurface(source.get(), &r, target, &to);
    rects.push_back(r);
  }
  SDL_UpdateWindowSurfaceRects(window_.get(), rects.data(), static_cast<int>(rects.size()));
}

bool DesktopWindow::screenshot(const std::string& file, std::string& error) const {
  SDL_Surface* shown = SDL_GetWindowSurface(window_.get());
  if (!shown) {
    error = SDL_GetError();
    return false;
  }
  SurfacePtr copy(SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!copy) {
    error = SDL_GetError();
    return false;
  }
  if (SDL_MUSTLOCK(copy.get())) SDL_LockSurface(copy.get());
  platform::CairoCanvas canvas(static_cast<unsigned char*>(copy->pixels), copy->w, copy->h,
                               copy->pitch);
  const bool ok = canvas.writePng(file, error);
  if (SDL_MUSTLOCK(copy.get())) SDL_UnlockSurface(copy.get());
  return ok;
}

}  // namespace app
