// The browser's drawing backend: the page's full-viewport canvas through its 2D context. Each
// path becomes one Path2D, made once and kept by the path's address; it never draws outside a
// call from the tree walk.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/canvas.hpp"

namespace platform {

class Canvas2dCanvas : public Canvas {
 public:
  Canvas2dCanvas() = default;
  ~Canvas2dCanvas() override;
  Canvas2dCanvas(const Canvas2dCanvas&) = delete;
  Canvas2dCanvas& operator=(const Canvas2dCanvas&) = delete;

  // The canvas element's size in device pixels, as the page has set it.
  void setSize(int width, int height);
  int width() const override { return width_; }
  int height() const override { return height_; }

  using Canvas::setClip;
  void setClip(std::optional<Rect> pixels) override;
  void clear(Color color) override;
  void fillPath(const PathData& path, const Matrix& matrix, const Paint& paint,
                FillRule rule) override;
  void strokePath(const PathData& path, const Matrix& matrix, const Stroke& stroke) override;

  // After a redraw of the whole surface: Path2D objects of paths not drawn in it are let go,
  // so scenes that are gone keep no memory in the page.
  void finishFullRedraw();
  // Paths of scenes that are gone pile up between full redraws; past a bound, ask for one.
  bool wantsFullRedraw() const { return paths_.size() > std::max<std::size_t>(4096, 2 * kept_); }

 private:
  struct Cached {
    std::uint64_t fingerprint = 0;
    int handle = 0;
    std::uint32_t usedIn = 0;  // the redraw that last drew it
  };
  // The page's handle of the Path2D for `path`, made on first use. A path freed and another
  // made at the same address is told apart by its fingerprint.
  int pathHandle(const PathData& path);
  // Packs a gradient paint for the page; false when it draws nothing.
  bool packGradient(const Paint& paint, const PathData& path, bool forStroke);

  int width_ = 0, height_ = 0;
  std::unordered_map<const PathData*, Cached> paths_;
  std::vector<int> freeHandles_;
  int nextHandle_ = 1;
  std::uint32_t redraw_ = 1;
  std::size_t kept_ = 0;  // paths drawn in the last full redraw
  std::vector<double> scratch_;
};

}  // namespace platform
