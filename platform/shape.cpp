// Outlines of scene shapes: building them, flattening curves to polygons, and whether a painted
// shape covers a point (hit testing). Never allocates per point beyond one flattening.
#include "platform/shape.hpp"

#include <cmath>

#include "platform/path_walk.hpp"

namespace platform {

namespace {

// Curves never split into more pieces than this, whatever their size: a hostile file cannot
// make flattening unbounded.
constexpr int kMaxCurvePieces = 256;

struct Polyline {
  std::vector<Point> points;
  bool closed = false;
};

double length(Point p) {
  return std::hypot(p.x, p.y);
}

// Wang's formula: pieces so that a uniform split of the cubic stays within `tolerance`.
int cubicPieces(Point p0, Point p1, Point p2, Point p3, double tolerance) {
  const double d1 = length({p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y});
  const double d2 = length({p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y});
  const double n = std::ceil(std::sqrt(0.75 * std::max(d1, d2) / tolerance));
  if (!(n >= 1)) return 1;  // NaN included
  if (n > kMaxCurvePieces) return kMaxCurvePieces;
  return static_cast<int>(n);
}

Point cubicAt(Point p0, Point p1, Point p2, Point p3, double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

std::vector<Polyline> flattenPath(const PathData& path, double tolerance) {
  if (!(tolerance > 0)) tolerance = 0.25;
  struct Flattener {
    double tolerance;
    std::vector<Polyline> out;
    std::vector<Point>& open(Point from) {
      if (out.empty() || out.back().closed) out.push_back({{from}, false});
      return out.back().points;
    }
    void moveTo(Point to) { out.push_back({{to}, false}); }
    void lineTo(Point from, Point to) { open(from).push_back(to); }
    void cubicTo(Point p0, Point p1, Point p2, Point p3) {
      std::vector<Point>& line = open(p0);
      const int n = cubicPieces(p0, p1, p2, p3, tolerance);
      for (int i = 1; i < n; ++i) line.push_back(cubicAt(p0, p1, p2, p3, 1.0 * i / n));
      line.push_back(p3);
    }
    void close(Point, Point) {
      if (!out.empty()) out.back().closed = true;
    }
  } flattener{tolerance, {}};
  walkPath(path, flattener);
  return std::move(flattener.out);
}

// Signed crossings of a ray from p towards +x: the winding number of p.
int winding(const std::vector<Point>& poly, Point p) {
  int w = 0;
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point a = poly[i], b = poly[(i + 1) % n];
    if (a.y <= p.y) {
      if (b.y > p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) > 0) ++w;
    } else if (b.y <= p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) < 0) {
      --w;
    }
  }
  return w;
}

double distanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return length({p.x - (a.x + t * dx), p.y - (a.y + t * dy)});
}

}  // namespace

void PathData::moveTo(Point p) {
  verbs.push_back(PathVerb::MoveTo);
  points.push_back(p);
}

void PathData::lineTo(Point p) {
  verbs.push_back(PathVerb::LineTo);
  points.push_back(p);
}

void PathData::cubicTo(Point c1, Point c2, Point end) {
  verbs.push_back(PathVerb::CubicTo);
  points.push_back(c1);
  points.push_back(c2);
  points.push_back(end);
}

void PathData::close() {
  verbs.push_back(PathVerb::Close);
}

Rect PathData::controlBounds() const {
  Rect r;
  for (const Point& p : points) r.add(p);
  return r;
}

std::vector<std::vector<Point>> PathData::flatten(double tolerance) const {
  std::vector<std::vector<Point>> out;
  for (Polyline& line : flattenPath(*this, tolerance)) {
    if (line.points.size() >= 2) out.push_back(std::move(line.points));
  }
  return out;
}

bool Shape::covers(Point p) const {
  const bool fills = fill.visible();
  const bool strokes = stroke.paint.visible() && stroke.width > 0;
  if (!fills && !strokes) return false;
  const double halfWidth = strokes ? stroke.width / 2 : 0;
  // The builder's bounds already hold the stroke; a shape made without them gets its own.
  const Rect box = bounds.empty() ? path.controlBounds().outset(halfWidth) : bounds;
  if (!box.contains(p)) return false;

  const std::vector<Polyline> lines = flattenPath(path, 0.25);
  if (fills) {
    int total = 0;
    for (const Polyline& line : lines) {
      if (line.points.size() >= 3) total += winding(line.points, p);
    }
    if (fillRule == FillRule::EvenOdd ? (total % 2 != 0) : (total != 0)) return true;
  }
  if (strokes) {
    for (const Polyline& line : lines) {
      const auto& pts = line.points;
      if (pts.size() == 1 && line.closed && length({p.x - pts[0].x, p.y - pts[0].y}) <= halfWidth)
        return true;
      for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        if (distanceToSegment(p, pts[i], pts[i + 1]) <= halfWidth) return true;
      }
      if (line.closed && pts.size() > 2 &&
          distanceToSegment(p, pts.back(), pts.front()) <= halfWidth) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace platform
