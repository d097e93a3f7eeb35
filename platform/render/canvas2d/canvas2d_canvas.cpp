// Canvas2D drawing: paths go to the page once as Path2D objects, then every fill or stroke is
// one call with a handle, a matrix and a paint. Gradients are packed into one array of numbers.
// A degenerate matrix is refused here, as the Cairo backend does.
#include "platform/render/canvas2d/canvas2d_canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

// From web/glue.js: the page's side of the canvas.
extern "C" {
void dressup_canvas_make_path(int handle, const std::uint8_t* verbs, std::size_t verbCount,
                              const double* points);
void dressup_canvas_free_path(int handle);
void dressup_canvas_clip(int hasClip, double left, double top, double right, double bottom);
void dressup_canvas_clear(int r, int g, int b);
void dressup_canvas_fill(int handle, const double* matrix, int evenOdd, int r, int g, int b,
                         double alpha, const double* gradient);
void dressup_canvas_stroke(int handle, const double* matrix, double width, int join, int cap,
                           double miterLimit, int r, int g, int b, double alpha,
                           const double* gradient);
}

namespace platform {

namespace {

// FNV-1a over 64-bit words: cheap enough to check on every draw.
std::uint64_t fingerprintOf(const PathData& path) {
  std::uint64_t h = 1469598103934665603ull ^ (path.verbs.size() * 31 + path.points.size());
  auto mix = [&h](std::uint64_t word) {
    h ^= word;
    h *= 1099511628211ull;
  };
  for (PathVerb v : path.verbs) mix(static_cast<std::uint64_t>(v));
  for (const Point& p : path.points) {
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, &p.x, sizeof x);
    std::memcpy(&y, &p.y, sizeof y);
    mix(x);
    mix(y);
  }
  return h;
}

}  // namespace

Canvas2dCanvas::~Canvas2dCanvas() {
  for (const auto& [path, cached] : paths_) dressup_canvas_free_path(cached.handle);
}

void Canvas2dCanvas::setSize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
}

int Canvas2dCanvas::pathHandle(const PathData& path) {
  const std::uint64_t fingerprint = fingerprintOf(path);
  auto [it, added] = paths_.try_emplace(&path);
  Cached& cached = it->second;
  if (added) {
    if (freeHandles_.empty()) {
      cached.handle = nextHandle_++;
    } else {
      cached.handle = freeHandles_.back();
      freeHandles_.pop_back();
    }
  }
  if (added || cached.fingerprint != fingerprint) {
    static_assert(sizeof(PathVerb) == 1 && sizeof(Point) == 2 * sizeof(double));
    const double* points =
        path.points.empty() ? nullptr : reinterpret_cast<const double*>(path.points.data());
    dressup_canvas_make_path(cached.handle,
                             reinterpret_cast<const std::uint8_t*>(path.verbs.data()),
                             path.verbs.size(), points);
    cached.fingerprint = fingerprint;
  }
  cached.usedIn = redraw_;
  return cached.handle;
}

void Canvas2dCanvas::finishFullRedraw() {
  for (auto it = paths_.begin(); it != paths_.end();) {
    if (it->second.usedIn != redraw_) {
      dressup_canvas_free_path(it->second.handle);
      freeHandles_.push_back(it->second.handle);
      it = paths_.erase(it);
    } else {
      ++it;
    }
  }
  kept_ = paths_.size();
  ++redraw_;
}

void Canvas2dCanvas::setClip(std::optional<Rect> pixels) {
  if (!pixels) return dressup_canvas_clip(0, 0, 0, 0, 0);
  if (pixels->empty()) return dressup_canvas_clip(1, 0, 0, 0, 0);
  dressup_canvas_clip(1, pixels->left, pixels->top, pixels->right, pixels->bottom);
}

void Canvas2dCanvas::clear(Color color) {
  dressup_canvas_clear(color.r, color.g, color.b);
}

// Layout: type (0 linear, 1 radial), x1 y1 x2 y2 (or fx fy cx cy r), the six numbers of the
// matrix from gradient space to the path's units, a rectangle in gradient space that covers
// the path, the stop count, then offset r g b alpha per stop.
bool Canvas2dCanvas::packGradient(const Paint& paint, const PathData& path, bool forStroke) {
  if (!paint.gradient) return false;
  const Gradient& g = *paint.gradient;
  const auto placed = placeGradient(g, path);
  if (!placed) return false;
  const Matrix& toPath = placed->toPath;
  const Rect box = pathBounds(path);
  scratch_.clear();
  if (g.type == Gradient::Type::Linear) {
    scratch_.insert(scratch_.end(), {0, g.x1, g.y1, g.x2, g.y2, 0});
  } else {
    scratch_.insert(scratch_.end(), {1, placed->fx, placed->fy, g.cx, g.cy, g.r});
  }
  scratch_.insert(scratch_.end(), {toPath.a, toPath.b, toPath.c, toPath.d, toPath.e, toPath.f});
  // Strokes reach half their width beyond the outline; the page only fills this box for fills.
  const Rect cover = forStroke ? Rect{} : toPath.inverse().apply(box.outset(1));
  scratch_.insert(scratch_.end(), {cover.left, cover.top, cover.right, cover.bottom});
  const double opacity = std::min(1.0, paint.opacity);
  scratch_.push_back(static_cast<double>(g.stops.size()));
  for (const GradientStop& stop : g.stops) {
    scratch_.insert(scratch_.end(),
                    {std::clamp(stop.offset, 0.0, 1.0), double(stop.color.r), double(stop.color.g),
                     double(stop.color.b), std::clamp(stop.opacity * opacity, 0.0, 1.0)});
  }
  return true;
}

void Canvas2dCanvas::fillPath(const PathData& path, const Matrix& matrix, const Paint& paint,
                              FillRule rule) {
  if (!usableMatrix(matrix) || !paint.visible() || path.empty()) return;
  const double m[6] = {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f};
  const int evenOdd = rule == FillRule::EvenOdd ? 1 : 0;
  if (paint.kind == Paint::Kind::Solid) {
    dressup_canvas_fill(pathHandle(path), m, evenOdd, paint.color.r, paint.color.g, paint.color.b,
                        std::min(1.0, paint.opacity), nullptr);
  } else if (packGradient(paint, path, false)) {
    dressup_canvas_fill(pathHandle(path), m, evenOdd, 0, 0, 0, 1, scratch_.data());
  }
}

void Canvas2dCanvas::strokePath(const PathData& path, const Matrix& matrix, const Stroke& stroke) {
  if (!usableMatrix(matrix) || !stroke.paint.visible() || !(stroke.width > 0) || path.empty())
    return;
  const double m[6] = {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f};
  const int join = static_cast<int>(stroke.join), cap = static_cast<int>(stroke.cap);
  const double miter = std::max(1.0, stroke.miterLimit);
  const Paint& paint = stroke.paint;
  if (paint.kind == Paint::Kind::Solid) {
    dressup_canvas_stroke(pathHandle(path), m, stroke.width, join, cap, miter, paint.color.r,
                          paint.color.g, paint.color.b, std::min(1.0, paint.opacity), nullptr);
  } else if (packGradient(paint, path, true)) {
    dressup_canvas_stroke(pathHandle(path), m, stroke.width, join, cap, miter, 0, 0, 0, 1,
                          scratch_.data());
  }
}

}  // namespace platform
