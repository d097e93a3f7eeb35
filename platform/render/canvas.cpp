// The recording canvas and the tight path box shared by every backend.
// Nothing here draws pixels or knows a drawing library.
#include "platform/render/canvas.hpp"

#include <cmath>

#include "platform/path_walk.hpp"

namespace platform {

void Canvas::setClip(const std::vector<Rect>& pixels) {
  Rect all;
  for (const Rect& r : pixels) all.add(r);
  setClip(all);
}

std::unique_ptr<Canvas> Canvas::band(int, int) {
  return nullptr;
}

std::unique_ptr<Canvas> Canvas::makeLayer(int, int) {
  return nullptr;
}

void Canvas::composite(const Canvas&, int, int, const Rect&, bool) {}

void NullCanvas::setClip(std::optional<Rect> pixels) {
  Call call;
  call.op = Op::Clip;
  call.clip = pixels;
  calls_.push_back(call);
}

void NullCanvas::clear(Color color) {
  Call call;
  call.op = Op::Clear;
  call.color = color;
  calls_.push_back(call);
}

void NullCanvas::fillPath(const PathData& path, const Matrix& matrix, const Paint& paint,
                          FillRule rule) {
  Call call;
  call.op = Op::Fill;
  call.path = &path;
  call.matrix = matrix;
  call.paint = paint;
  call.rule = rule;
  calls_.push_back(call);
}

void NullCanvas::strokePath(const PathData& path, const Matrix& matrix, const Stroke& stroke) {
  Call call;
  call.op = Op::Stroke;
  call.path = &path;
  call.matrix = matrix;
  call.paint = stroke.paint;
  call.stroke = stroke;
  calls_.push_back(call);
}

bool usableMatrix(const Matrix& m) {
  const double det = m.determinant();
  // The inverse too: Cairo inverts every matrix it is given.
  return std::isfinite(det) && det != 0 && std::isfinite(1 / det) && std::isfinite(m.e) &&
         std::isfinite(m.f);
}

std::optional<GradientPlacement> placeGradient(const Gradient& g, const PathData& path) {
  if (g.stops.empty()) return std::nullopt;
  GradientPlacement placed{g.transform, g.fx, g.fy};
  if (g.objectBoundingBox) {
    const Rect box = pathBounds(path);
    if (box.empty() || box.width() <= 0 || box.height() <= 0) return std::nullopt;
    placed.toPath = Matrix::translate(box.left, box.top) *
                    Matrix::scale(box.width(), box.height()) * g.transform;
  }
  if (!usableMatrix(placed.toPath)) return std::nullopt;
  if (g.type == Gradient::Type::Radial) {
    if (!(g.r > 0)) return std::nullopt;
    const double dx = g.fx - g.cx, dy = g.fy - g.cy, dist = std::hypot(dx, dy);
    if (dist > g.r) {
      placed.fx = g.cx + dx * g.r / dist;
      placed.fy = g.cy + dy * g.r / dist;
    }
  }
  return placed;
}

Rect pathBounds(const PathData& path) {
  struct Bounds {
    Rect box;
    void moveTo(Point to) { box.add(to); }
    void lineTo(Point, Point to) { box.add(to); }
    void cubicTo(Point from, Point c1, Point c2, Point to) {
      box.add(to);
      double ts[2];
      for (const bool alongX : {true, false}) {
        const int n = alongX ? cubicTurns(from.x, c1.x, c2.x, to.x, ts)
                             : cubicTurns(from.y, c1.y, c2.y, to.y, ts);
        for (int i = 0; i < n; ++i) {
          box.add(Point{cubicAt(from.x, c1.x, c2.x, to.x, ts[i]),
                        cubicAt(from.y, c1.y, c2.y, to.y, ts[i])});
        }
      }
    }
    void close(Point, Point) {}
  } bounds;
  walkPath(path, bounds);
  return bounds.box;
}

}  // namespace platform
