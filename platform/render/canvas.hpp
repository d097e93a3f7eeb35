// The drawing contract every backend fulfils: filled and stroked paths under a matrix, with a
// paint whose tint is already applied. Backends never see nodes, and the tree walk never sees a
// backend's library.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/shape.hpp"

namespace platform {

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Surface size in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;

  // Every later call draws only inside `pixels` (surface pixels, not transformed); nullopt
  // lifts the limit. Used to redraw just the damaged part of a window.
  virtual void setClip(std::optional<Rect> pixels) = 0;
  // The same for several boxes at once. Backends that draw whole rows anyway take them in one
  // pass; the others get their bounding box.
  virtual void setClip(const std::vector<Rect>& pixels);
  // Whether a clipped redraw costs whole pixel rows, wherever its boxes lie: boxes that share
  // rows are then drawn in one pass.
  virtual bool drawsWholeRows() const { return false; }
  // Replaces everything inside the clip by an opaque colour.
  virtual void clear(Color color) = 0;
  // Makes everything inside the clip transparent: for layers (below), a no-op elsewhere.
  virtual void erase() {}

  // A transparent image of this backend's, for keeping a layer of the frame between frames;
  // nullptr when the backend keeps none.
  virtual std::unique_ptr<Canvas> makeLayer(int width, int height);
  // Paints `layer` (made by makeLayer) over this canvas with its top-left pixel at (x, y),
  // inside `pixels` only; with `replace`, what is there is replaced instead.
  virtual void composite(const Canvas& layer, int x, int y, const Rect& pixels, bool replace);

  // A canvas over rows [top, bottom) of this one, addressed in this one's pixels, that another
  // thread may draw into while the other bands are drawn; nullptr when the backend draws on one
  // thread only. Bands are made and let go on the thread that owns this canvas, and nothing
  // else draws here while they live.
  virtual std::unique_ptr<Canvas> band(int top, int bottom);

  // `matrix` maps the path's own units to surface pixels. What a backend makes from a path for
  // drawing it (a handle of its own) it keeps in the path's prepared slot, which goes with it.
  virtual void fillPath(const PathData& path, const Matrix& matrix, const Paint& paint,
                        FillRule rule) = 0;
  // Width, joins and caps are in the path's own units, so they scale with the matrix.
  virtual void strokePath(const PathData& path, const Matrix& matrix, const Stroke& stroke) = 0;
};

// Records every call and draws nothing: for tests of the tree walk.
class NullCanvas : public Canvas {
 public:
  enum class Op { Clip, Clear, Fill, Stroke };
  struct Call {
    Op op = Op::Fill;
    const PathData* path = nullptr;
    Matrix matrix;
    Paint paint;  // the fill, or the stroke's paint
    FillRule rule = FillRule::NonZero;
    Stroke stroke;
    std::optional<Rect> clip;
    Color color;
  };

  NullCanvas(int width = 100, int height = 100) : width_(width), height_(height) {}
  int width() const override { return width_; }
  int height() const override { return height_; }
  using Canvas::setClip;
  void setClip(std::optional<Rect> pixels) override;
  void clear(Color color) override;
  void fillPath(const PathData& path, const Matrix& matrix, const Paint& paint,
                FillRule rule) override;
  void strokePath(const PathData& path, const Matrix& matrix, const Stroke& stroke) override;

  const std::vector<Call>& calls() const { return calls_; }
  void reset() { calls_.clear(); }

 private:
  int width_, height_;
  std::vector<Call> calls_;
};

// Whether a matrix maps onto an area: finite and invertible (else a backend draws nothing).
bool usableMatrix(const Matrix& m);

// Where a gradient lies for one path, as every backend needs it: the matrix from gradient space
// to the path's units (objectBoundingBox mapped onto the path's box), and the radial focus moved
// onto the circle when it lies outside. nullopt when the paint draws nothing (no stops, a box
// gradient on a shape without area, a degenerate matrix or radius).
struct GradientPlacement {
  Matrix toPath;
  double fx = 0, fy = 0;  // radial focus, in gradient space
};
std::optional<GradientPlacement> placeGradient(const Gradient& g, const PathData& path);

// The tight box of a path in its own units (curve extremes, not control points): the box that
// objectBoundingBox gradients are mapped onto.
Rect pathBounds(const PathData& path);

}  // namespace platform
