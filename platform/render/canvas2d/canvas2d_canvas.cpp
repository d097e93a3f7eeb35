// Canvas2D drawing: a path goes to the page once, segment by segment from the one path walk, and
// a gradient once per tint as a described record; then every fill or stroke is one call with
// handles, a matrix and a colour. A degenerate matrix is refused here, as the Cairo backend does.
#include "platform/render/canvas2d/canvas2d_canvas.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/path_walk.hpp"
#include "platform/render/canvas2d/gradient_record.hpp"

// From web/glue.js: the page's side of the canvas.
extern "C" {
void dressup_canvas_describe_gradients(const char* fields, const char* stopFields);
void dressup_canvas_path_begin(int handle);
void dressup_canvas_path_move(double x, double y);
void dressup_canvas_path_line(double x, double y);
void dressup_canvas_path_curve(double x1, double y1, double x2, double y2, double x, double y);
void dressup_canvas_path_close();
void dressup_canvas_free_path(int handle);
void dressup_canvas_make_gradient(int handle, const platform::GradientRecord* gradient,
                                  const platform::GradientStopRecord* stops);
void dressup_canvas_free_gradient(int handle);
void dressup_canvas_clip(int hasClip, double left, double top, double right, double bottom);
void dressup_canvas_clear(int r, int g, int b);
void dressup_canvas_fill(int path, const double* matrix, int evenOdd, int r, int g, int b,
                         double alpha, int gradient);
void dressup_canvas_stroke(int path, const double* matrix, double width, int join, int cap,
                           double miterLimit, int r, int g, int b, double alpha, int gradient);
}

namespace platform {

namespace {

// Handles of the page's objects, reused once let go. Paths and gradients are numbered apart.
class Handles {
 public:
  int take() {
    if (free_.empty()) return next_++;
    const int h = free_.back();
    free_.pop_back();
    return h;
  }
  void give(int handle) { free_.push_back(handle); }

 private:
  std::vector<int> free_;
  int next_ = 1;  // 0 means none
};
Handles& pathHandles() {
  static Handles handles;
  return handles;
}
Handles& gradientHandles() {
  static Handles handles;
  return handles;
}

struct PagePath : PreparedSlot::Entry {
  int handle = 0;
  ~PagePath() override {
    dressup_canvas_free_path(handle);
    pathHandles().give(handle);
  }
};
const char kPagePaths = 0;

struct PageGradient : PreparedSlot::Entry {
  std::shared_ptr<const Gradient> gradient;  // held, so that its address is never another's
  double opacity = 1;
  bool forStroke = false;
  int handle = 0;  // 0: it draws nothing on this path
  ~PageGradient() override {
    if (handle == 0) return;
    dressup_canvas_free_gradient(handle);
    gradientHandles().give(handle);
  }
};
const char kPageGradients = 0;

// The page's handle of the path's Path2D, made once and kept with the path.
int pathHandle(const PathData& path) {
  struct ToPage {
    void moveTo(Point to) { dressup_canvas_path_move(to.x, to.y); }
    void lineTo(Point, Point to) { dressup_canvas_path_line(to.x, to.y); }
    void cubicTo(Point, Point c1, Point c2, Point to) {
      dressup_canvas_path_curve(c1.x, c1.y, c2.x, c2.y, to.x, to.y);
    }
    void close(Point, Point) { dressup_canvas_path_close(); }
  };
  auto make = [&] {
    auto made = std::make_unique<PagePath>();
    made->handle = pathHandles().take();
    dressup_canvas_path_begin(made->handle);
    walkPath(path, ToPage{});
    return made;
  };
  auto any = [](const PagePath&) { return true; };
  std::unique_ptr<PagePath> passing;  // never used: a path keeps its one handle
  return path.prepared.findOrAdd<PagePath>(&kPagePaths, any, make, passing).handle;
}

// The gradient's record for the page; false when it draws nothing on this path.
bool describe(const Gradient& g, double opacity, const PathData& path, bool forStroke,
              GradientRecord& record, std::vector<GradientStopRecord>& stops) {
  const auto placed = placeGradient(g, path);
  if (!placed) return false;
  const Matrix& t = placed->toPath;
  record.radial = g.type == Gradient::Type::Radial ? 1 : 0;
  record.x1 = g.x1, record.y1 = g.y1, record.x2 = g.x2, record.y2 = g.y2;
  record.fx = placed->fx, record.fy = placed->fy, record.cx = g.cx, record.cy = g.cy;
  record.r = g.r;
  record.a = t.a, record.b = t.b, record.c = t.c, record.d = t.d, record.e = t.e, record.f = t.f;
  // A fill paints this box inside its path; a stroke reaches beyond the outline and paints none.
  if (!forStroke) {
    const Rect cover = t.inverse().apply(pathBounds(path).outset(1));
    record.coverLeft = cover.left, record.coverTop = cover.top;
    record.coverRight = cover.right, record.coverBottom = cover.bottom;
  }
  record.forStroke = forStroke ? 1 : 0;
  record.stopCount = static_cast<double>(g.stops.size());
  stops.clear();
  for (const GradientStop& stop : g.stops) {
    stops.push_back({std::clamp(stop.offset, 0.0, 1.0), double(stop.color.r), double(stop.color.g),
                     double(stop.color.b), std::clamp(stop.opacity * opacity, 0.0, 1.0)});
  }
  return true;
}

// The page's handle of the gradient paint on this path, made once; 0 when it draws nothing.
// Past the slot's bound (many tints of one shape) a passing one is made and let go at once.
struct GradientUse {
  int handle = 0;
  std::unique_ptr<PageGradient> passing;
};
GradientUse gradientHandle(const Paint& paint, const PathData& path, bool forStroke) {
  GradientUse use;
  if (!paint.gradient) return use;
  const double opacity = std::min(1.0, paint.opacity);
  const Gradient* g = paint.gradient.get();
  auto same = [&](const PageGradient& e) {
    return e.gradient.get() == g && e.opacity == opacity && e.forStroke == forStroke;
  };
  auto make = [&] {
    auto made = std::make_unique<PageGradient>();
    made->gradient = paint.gradient;
    made->opacity = opacity;
    made->forStroke = forStroke;
    GradientRecord record;
    std::vector<GradientStopRecord> stops;
    if (describe(*g, opacity, path, forStroke, record, stops)) {
      made->handle = gradientHandles().take();
      dressup_canvas_make_gradient(made->handle, &record, stops.data());
    }
    return made;
  };
  use.handle =
      path.prepared.findOrAdd<PageGradient>(&kPageGradients, same, make, use.passing).handle;
  return use;
}

}  // namespace

Canvas2dCanvas::Canvas2dCanvas() {
  dressup_canvas_describe_gradients(kGradientFieldNames, kGradientStopFieldNames);
}

void Canvas2dCanvas::setSize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
}

void Canvas2dCanvas::setClip(std::optional<Rect> pixels) {
  if (!pixels) return dressup_canvas_clip(0, 0, 0, 0, 0);
  if (pixels->empty()) return dressup_canvas_clip(1, 0, 0, 0, 0);
  dressup_canvas_clip(1, pixels->left, pixels->top, pixels->right, pixels->bottom);
}

void Canvas2dCanvas::clear(Color color) {
  dressup_canvas_clear(color.r, color.g, color.b);
}

void Canvas2dCanvas::fillPath(const PathData& path, const Matrix& matrix, const Paint& paint,
                              FillRule rule) {
  if (!usableMatrix(matrix) || !paint.visible() || path.empty()) return;
  const double m[6] = {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f};
  const int evenOdd = rule == FillRule::EvenOdd ? 1 : 0;
  if (paint.kind == Paint::Kind::Solid) {
    dressup_canvas_fill(pathHandle(path), m, evenOdd, paint.color.r, paint.color.g, paint.color.b,
                        std::min(1.0, paint.opacity), 0);
    return;
  }
  const GradientUse gradient = gradientHandle(paint, path, false);
  if (gradient.handle == 0) return;
  dressup_canvas_fill(pathHandle(path), m, evenOdd, 0, 0, 0, 1, gradient.handle);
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
                          paint.color.g, paint.color.b, std::min(1.0, paint.opacity), 0);
    return;
  }
  const GradientUse gradient = gradientHandle(paint, path, true);
  if (gradient.handle == 0) return;
  dressup_canvas_stroke(pathHandle(path), m, stroke.width, join, cap, miter, 0, 0, 0, 1,
                        gradient.handle);
}

}  // namespace platform
