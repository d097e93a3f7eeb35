// Flattening an outline into pixels: each cubic halved until its control points lie within the
// tolerance of the line between its ends, as a rasteriser flattens it itself.
#include "platform/render/band_outline.hpp"

#include <algorithm>

#include "platform/path_walk.hpp"

namespace platform {

namespace {

// A curve is never halved deeper than this (8,192 lines), whatever its size: a hostile file
// cannot make flattening unbounded.
constexpr int kMaxDepth = 13;

double squaredDistanceToLine(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double ex = p.x - a.x, ey = p.y - a.y;
  if (len2 > 0) {
    const double t = std::clamp((ex * dx + ey * dy) / len2, 0.0, 1.0);
    ex -= t * dx;
    ey -= t * dy;
  }
  return ex * ex + ey * ey;
}

Point mid(Point a, Point b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

struct Flattener {
  Matrix linear;
  double tolerance2;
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
  void cubic(Point p0, Point p1, Point p2, Point p3, int depth) {
    if (depth >= kMaxDepth || std::max(squaredDistanceToLine(p1, p0, p3),
                                       squaredDistanceToLine(p2, p0, p3)) < tolerance2) {
      return add(p3);
    }
    const Point a = mid(p0, p1), b = mid(p1, p2), c = mid(p2, p3);
    const Point ab = mid(a, b), bc = mid(b, c), m = mid(ab, bc);
    cubic(p0, a, ab, m, depth + 1);
    cubic(m, bc, c, p3, depth + 1);
  }

  void moveTo(Point to) { begin(linear.apply(to)); }
  void lineTo(Point from, Point to) {
    if (!open) begin(linear.apply(from));
    add(linear.apply(to));
  }
  void cubicTo(Point from, Point c1, Point c2, Point to) {
    const Point p0 = linear.apply(from), p3 = linear.apply(to);
    if (!open) begin(p0);
    const Point p1 = linear.apply(c1), p2 = linear.apply(c2);
    // A curve that does not move is a line to where it is.
    if (p0 == p1 && p1 == p2 && p2 == p3) return add(p3);
    cubic(p0, p1, p2, p3, 0);
  }
  void close(Point, Point) {
    if (!open) return;
    out.contours.back().closed = true;
    open = false;
  }
};

}  // namespace

FlatOutline flattenOutline(const PathData& path, const Matrix& m, double tolerance) {
  Flattener f{{m.a, m.b, m.c, m.d, 0, 0}, tolerance * tolerance, {}};
  walkPath(path, f);
  for (FlatOutline::Contour& c : f.out.contours) {
    const Point* p = f.out.points.data() + c.first;
    c.top = c.bottom = p[0].y;
    for (std::uint32_t i = 1; i < c.count; ++i) {
      c.top = std::min(c.top, p[i].y);
      c.bottom = std::max(c.bottom, p[i].y);
    }
  }
  for (const Point& p : f.out.points) f.out.bounds.add(p);
  return std::move(f.out);
}

}  // namespace platform
