// The browser's drawing backend: the page's full-viewport canvas through its 2D context. Each
// path becomes one Path2D and each gradient (per tint and opacity) one CanvasGradient, made once
// and kept in the path's prepared slot, so they go when the shape goes; it never draws outside
// a call from the tree walk.
#pragma once

#include "platform/render/canvas.hpp"

namespace platform {

class Canvas2dCanvas : public Canvas {
 public:
  Canvas2dCanvas();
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

 private:
  int width_ = 0, height_ = 0;
};

}  // namespace platform
