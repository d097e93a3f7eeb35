// Stroking by pieces: the path is cut into lines in its own units (fine enough in pixels), each
// line, join and cap becomes a small convex polygon turned one way, and the polygons are mapped
// into pixels. Joins inside a curve are round, as the curve's own edge is.
#include "platform/render/stroke_outline.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/path_walk.hpp"

namespace platform {

namespace {

// A round part never takes more lines than this, however large it is drawn.
constexpr int kMostArcSteps = 256;

struct Vertex {
  Point p;
  bool inCurve = false;  // a point a curve was cut at, not one of the path's own
};

struct Subpath {
  std::vector<Vertex> points;  // no two in a row alike
  bool closed = false;
  bool drawn = false;  // it has a segment, if only one that goes nowhere
};

// The path's subpaths, in its own units.
struct Subpaths {
  double tolerance;
  std::vector<Subpath> list;
  bool open = false;

  void begin(Point p) {
    list.push_back({});
    list.back().points.push_back({p});
    open = true;
  }
  void add(Point p, bool inCurve) {
    Subpath& s = list.back();
    s.drawn = true;
    if (s.points.back().p != p) s.points.push_back({p, inCurve});
  }
  void moveTo(Point to) { begin(to); }
  void lineTo(Point from, Point to) {
    if (!open) begin(from);
    add(to, false);
  }
  void cubicTo(Point from, Point c1, Point c2, Point to) {
    if (!open) begin(from);
    flattenCubic(from, c1, c2, to, tolerance, [this](Point p) { add(p, true); });
    list.back().points.back().inCurve = false;  // the curve's end
  }
  void close(Point, Point) {
    if (!open) return;
    Subpath& s = list.back();
    s.drawn = true;
    s.closed = true;
    if (s.points.size() > 1 && s.points.back().p == s.points.front().p) s.points.pop_back();
    open = false;
  }
};

Point operator+(Point a, Point b) {
  return {a.x + b.x, a.y + b.y};
}
Point operator-(Point a, Point b) {
  return {a.x - b.x, a.y - b.y};
}
Point operator*(double k, Point a) {
  return {k * a.x, k * a.y};
}
double cross(Point a, Point b) {
  return a.x * b.y - a.y * b.x;
}
double dot(Point a, Point b) {
  return a.x * b.x + a.y * b.y;
}
Point unit(Point a) {
  const double len = std::hypot(a.x, a.y);
  return {a.x / len, a.y / len};
}
// A quarter turn to the left of a direction.
Point left(Point d) {
  return {-d.y, d.x};
}
Point turned(Point u, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {u.x * c - u.y * s, u.x * s + u.y * c};
}

// The largest factor by which the map stretches a length.
double largestStretch(const Matrix& m) {
  const double s = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
  const double det = m.determinant();
  return std::sqrt((s + std::sqrt(std::max(0.0, s * s - 4 * det * det))) / 2);
}

class Pen {
 public:
  Pen(const Matrix& linear, const Stroke& stroke, double tolerance)
      : linear_(linear), stroke_(stroke), halfWidth_(stroke.width / 2) {
    // Round parts are cut so that no chord strays from the arc by more than the tolerance.
    const double radius = halfWidth_ * largestStretch(linear);
    arcStep_ = tolerance < radius ? 2 * std::acos(1 - tolerance / radius) : M_PI;
  }

  void stroke(const Subpath& s) {
    const std::vector<Vertex>& v = s.points;
    const std::size_t n = v.size();
    if (n == 1) {
      if (s.drawn) dot(v[0].p);
      return;
    }
    const std::size_t segments = s.closed ? n : n - 1;
    std::vector<Point>& d = directions_;
    d.resize(segments);
    for (std::size_t i = 0; i < segments; ++i) {
      d[i] = unit(v[(i + 1) % n].p - v[i].p);
      line(v[i].p, v[(i + 1) % n].p, d[i]);
    }
    for (std::size_t i = s.closed ? 0 : 1; i < segments; ++i) {
      join(v[i].p, d[(i + segments - 1) % segments], d[i], v[i].inCurve);
    }
    if (!s.closed) {
      cap(v[0].p, -1 * d[0]);
      cap(v[n - 1].p, d[segments - 1]);
    }
  }

  FlatOutline take() {
    measureRows(out_);
    return std::move(out_);
  }

 private:
  void line(Point a, Point b, Point d) {
    const Point n = halfWidth_ * left(d);
    piece({a + n, b + n, b - n, a - n});
  }

  void join(Point p, Point d0, Point d1, bool inCurve) {
    const double turn = cross(d0, d1), along = platform::dot(d0, d1);
    if (turn == 0 && along > 0) return;
    // The outer side: right of the path where it turns left.
    const double side = turn > 0 ? -1 : 1;
    const Point u = side * left(d0), w = side * left(d1);
    const Point a = p + halfWidth_ * u, b = p + halfWidth_ * w;
    switch (inCurve ? LineJoin::Round : stroke_.join) {
      case LineJoin::Round:
        // Turned right round, the arc passes ahead of the point.
        return fan(p, u, turn == 0 ? -M_PI : std::atan2(cross(u, w), platform::dot(u, w)));
      case LineJoin::Miter: {
        const double limit = std::max(1.0, stroke_.miterLimit);
        if (limit * limit * (1 + along) >= 2) {
          const Point tip = p + (halfWidth_ / (1 + along)) * (u + w);
          return piece({p, a, tip, b});
        }
        break;
      }
      case LineJoin::Bevel:
        break;
    }
    piece({p, a, b});
  }

  // The end of a line at `p` going out along `d`.
  void cap(Point p, Point d) {
    const Point n = halfWidth_ * left(d);
    switch (stroke_.cap) {
      case LineCap::Butt:
        return;
      case LineCap::Square:
        return piece({p + n, p + n + halfWidth_ * d, p - n + halfWidth_ * d, p - n});
      case LineCap::Round:
        return fan(p, left(d), -M_PI);
    }
  }

  // A subpath that goes nowhere: a round pen leaves its print, a square or butt one nothing
  // (as the rasteriser's own stroke does).
  void dot(Point p) {
    if (stroke_.cap != LineCap::Round) return;
    arc_.clear();
    arc(p, {1, 0}, 2 * M_PI);
    arc_.pop_back();  // where it began
    piece(arc_);
  }

  // The wedge between `p` and the arc that turns `u` by `angle` around it.
  void fan(Point p, Point u, double angle) {
    arc_.clear();
    arc_.push_back(p);
    arc(p, u, angle);
    piece(arc_);
  }
  void arc(Point p, Point u, double angle) {
    const int steps =
        std::clamp(static_cast<int>(std::ceil(std::fabs(angle) / arcStep_)), 1, kMostArcSteps);
    for (int k = 0; k <= steps; ++k) {
      arc_.push_back(p + halfWidth_ * turned(u, angle * k / steps));
    }
  }

  void piece(std::initializer_list<Point> points) {
    arc_.assign(points);
    piece(arc_);
  }
  // Kept turned one way, in pixels; a piece without area is left out.
  void piece(const std::vector<Point>& points) {
    double area = 0;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      area += cross(points[j], points[i]);
    }
    if (!(area != 0)) return;
    const auto first = static_cast<std::uint32_t>(out_.points.size());
    if (area > 0) {
      for (const Point& p : points) out_.points.push_back(linear_.apply(p));
    } else {
      for (auto p = points.rbegin(); p != points.rend(); ++p) {
        out_.points.push_back(linear_.apply(*p));
      }
    }
    out_.contours.push_back({first, static_cast<std::uint32_t>(points.size()), true, 0, 0});
  }

  Matrix linear_;
  Stroke stroke_;
  double halfWidth_;
  double arcStep_;
  FlatOutline out_;
  std::vector<Point> directions_, arc_;
};

}  // namespace

FlatOutline strokeOutline(const PathData& path, const Matrix& m, const Stroke& stroke,
                          double tolerance) {
  const Matrix linear{m.a, m.b, m.c, m.d, 0, 0};
  const double stretch = largestStretch(linear);
  if (!(stretch > 0) || !std::isfinite(stretch) || !(stroke.width > 0)) return {};
  // Lines in the path's units stray by at most the stretch times as much in pixels.
  Subpaths subpaths{tolerance / stretch, {}};
  walkPath(path, subpaths);
  Pen pen(linear, stroke, tolerance);
  for (const Subpath& s : subpaths.list) pen.stroke(s);
  return pen.take();
}

}  // namespace platform
