// A filled outline flattened once into pixels, and the part of it that a band of rows needs.
// Curves are cut into lines once per linear map (translation is added when the lines are handed
// on), so a path filled in many bands, or frame after frame, is flattened once; each band is
// then handed only what can cross its rows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/shape.hpp"

namespace platform {

// How far a flattened curve may stray from the true one, in pixels.
constexpr double kFlatTolerance = 0.1;

struct FlatOutline {
  struct Contour {
    std::uint32_t first = 0, count = 0;  // its points
    bool closed = false;
    double top = 0, bottom = 0;  // its rows, before translation
  };
  std::vector<Point> points;
  std::vector<Contour> contours;
  Rect bounds;  // of every point, before translation
};

// `path` under the linear part of `m` (its translation left out), every curve flattened to
// within `tolerance`. A contour holds its subpath's points as a canvas is given them: a close
// adds no point, and a subpath that only moves keeps its one point.
FlatOutline flattenOutline(const PathData& path, const Matrix& m,
                           double tolerance = kFlatTolerance);
// Sets each contour's rows and the outline's bounds from its points.
void measureRows(FlatOutline& outline);

namespace band_outline_detail {

inline double squaredDistanceToLine(Point p, Point a, Point b) {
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

// A curve is never halved deeper than this (8,192 lines), whatever its size: a hostile file
// cannot make flattening unbounded.
constexpr int kMaxDepth = 13;

template <class Add>
void halveCubic(Point p0, Point p1, Point p2, Point p3, double tolerance2, int depth, Add& add) {
  if (depth >= kMaxDepth ||
      std::max(squaredDistanceToLine(p1, p0, p3), squaredDistanceToLine(p2, p0, p3)) < tolerance2) {
    return add(p3);
  }
  auto mid = [](Point a, Point b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
  const Point a = mid(p0, p1), b = mid(p1, p2), c = mid(p2, p3);
  const Point ab = mid(a, b), bc = mid(b, c), m = mid(ab, bc);
  halveCubic(p0, a, ab, m, tolerance2, depth + 1, add);
  halveCubic(m, bc, c, p3, tolerance2, depth + 1, add);
}

}  // namespace band_outline_detail

// The lines a cubic is cut into: add(point) for the end of each, in order (p0 itself is not
// added), each cubic halved until its control points lie within `tolerance` of the line between
// its ends, as a rasteriser flattens it itself. A curve that does not move is one line.
template <class Add>
void flattenCubic(Point p0, Point p1, Point p2, Point p3, double tolerance, Add&& add) {
  if (p0 == p1 && p1 == p2 && p2 == p3) return add(p3);
  band_outline_detail::halveCubic(p0, p1, p2, p3, tolerance * tolerance, 0, add);
}

// Rows a band draws, in the pixels its lines are handed in.
struct BandRows {
  double top = -std::numeric_limits<double>::infinity();
  double bottom = std::numeric_limits<double>::infinity();
};

namespace band_outline_detail {

// -1 above the rows (by `reach` or more), +1 below, 0 near.
inline int side(double y, const BandRows& rows, double reach) {
  if (y <= rows.top - reach) return -1;
  if (y >= rows.bottom + reach) return 1;
  return 0;
}

// A pixel of margin on either side: the points are rounded on their way to the rasteriser.
constexpr double kMargin = 1;

}  // namespace band_outline_detail

// Hands a fill of `outline`, moved by `offset`, to `sink` (moveTo, lineTo, close) as far as the
// rows need it. A run of points outside the rows, all on one side of them, is left out, so its
// neighbours are joined by one line on that side: that line crosses none of the rows, as the run
// did not, so every row sees the same crossings under either fill rule and each contour stays
// closed. A contour wholly on one side is left out.
template <class Sink>
void fillInRows(const FlatOutline& outline, Point offset, const BandRows& rows, Sink&& sink) {
  using band_outline_detail::side;
  const double reach = band_outline_detail::kMargin;
  const Point* p = outline.points.data();
  for (const FlatOutline::Contour& c : outline.contours) {
    if (c.bottom + offset.y <= rows.top - reach || c.top + offset.y >= rows.bottom + reach) {
      continue;
    }
    const Point* q = p + c.first;
    const std::uint32_t n = c.count;
    auto at = [&](std::uint32_t i) { return Point{q[i].x + offset.x, q[i].y + offset.y}; };
    sink.moveTo(at(0));
    int before = side(q[0].y + offset.y, rows, reach);
    int here = n > 1 ? side(q[1].y + offset.y, rows, reach) : 0;
    for (std::uint32_t i = 1; i < n; ++i) {
      const int after = side(q[i + 1 < n ? i + 1 : 0].y + offset.y, rows, reach);
      if (here == 0 || here != before || here != after) sink.lineTo(at(i));
      before = here;
      here = after;
    }
    if (c.closed) sink.close();
  }
}

}  // namespace platform
