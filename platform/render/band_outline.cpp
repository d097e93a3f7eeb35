// Flattening an outline into pixels, subpath by subpath.
#include "platform/render/band_outline.hpp"

#include <algorithm>

#include "platform/path_walk.hpp"

namespace platform {

namespace {

struct Flattener {
  Matrix linear;
  double tolerance;
  FlatOutline out;
  bool open = false;  // the last contour takes more points

  void begin(Point from) {
    out.contours.push_back({static_cast<std::uint32_t>(out.points.size()), 0, false, 0, 0});
    add(from);
    open = true;
  }
  void add(Point p) {
    out.points.push_back(p);
    ++out.contours.back().count;
  }
  void moveTo(Point to) { begin(linear.apply(to)); }
  void lineTo(Point from, Point to) {
    if (!open) begin(linear.apply(from));
    add(linear.apply(to));
  }
  void cubicTo(Point from, Point c1, Point c2, Point to) {
    const Point p0 = linear.apply(from), p3 = linear.apply(to);
    if (!open) begin(p0);
    flattenCubic(p0, linear.apply(c1), linear.apply(c2), p3, tolerance,
                 [this](Point p) { add(p); });
  }
  void close(Point, Point) {
    if (!open) return;
    out.contours.back().closed = true;
    open = false;
  }
};

}  // namespace

FlatOutline flattenOutline(const PathData& path, const Matrix& m, double tolerance) {
  Flattener f{{m.a, m.b, m.c, m.d, 0, 0}, tolerance, {}};
  walkPath(path, f);
  measureRows(f.out);
  return std::move(f.out);
}

void measureRows(FlatOutline& outline) {
  for (FlatOutline::Contour& c : outline.contours) {
    const Point* p = outline.points.data() + c.first;
    c.top = c.bottom = p[0].y;
    for (std::uint32_t i = 1; i < c.count; ++i) {
      c.top = std::min(c.top, p[i].y);
      c.bottom = std::max(c.bottom, p[i].y);
    }
  }
  outline.bounds = {};
  for (const Point& p : outline.points) outline.bounds.add(p);
}

}  // namespace platform
