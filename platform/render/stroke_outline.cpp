// Stroking by pieces: the path is cut into lines in its own units (fine enough in pixels), the
// pieces of each subpath are summed into its outline there, and the outline is mapped into
// pixels. Joins inside a curve are round, as the curve's own edge is.
#include "platform/render/stroke_outline.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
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

// The outline of each subpath as the sum of its pieces, all turned one way: a quad for each line,
// a wedge on the outer side of each join, a cap at each open end. Where two pieces meet their
// shared edges cancel, so the sum is the left side of the path forward and its right side back:
// at each vertex the side it turns away from takes the join's outer points, the side it turns
// towards goes in to the vertex itself and out again (or cuts that loop short, see join). Each
// point of the plane is wound once for every piece over it, so the non-zero rule fills the union.
class Pen {
 public:
  Pen(const Matrix& linear, const Stroke& stroke, double tolerance)
      : linear_(linear), stroke_(stroke), halfWidth_(stroke.width / 2) {
    // Round parts are cut so that no chord strays from the arc by more than the tolerance.
    radius_ = halfWidth_ * largestStretch(linear);
    tolerance_ = tolerance;
    arcStep_ = tolerance < radius_ ? 2 * std::acos(1 - tolerance / radius_) : M_PI;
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
    std::vector<double>& length = lengths_;
    d.resize(segments);
    length.resize(segments);
    for (std::size_t i = 0; i < segments; ++i) {
      const Point step = v[(i + 1) % n].p - v[i].p;
      length[i] = std::hypot(step.x, step.y);
      d[i] = {step.x / length[i], step.y / length[i]};
    }
    left_.clear();
    right_.clear();
    if (!s.closed) {
      left_.push_back(v[0].p + halfWidth_ * left(d[0]));
      right_.push_back(v[0].p - halfWidth_ * left(d[0]));
    }
    for (std::size_t i = s.closed ? 0 : 1; i < segments; ++i) {
      const std::size_t before = (i + segments - 1) % segments;
      for (double side : {1.0, -1.0}) {
        join(v[i].p, d[before], d[i], length[before], length[i], v[i].inCurve, side,
             side > 0 ? left_ : right_);
      }
    }
    if (s.closed) {
      contour(left_.begin(), left_.end());
      contour(right_.rbegin(), right_.rend());
      return;
    }
    const Point end = v[n - 1].p, last = d[segments - 1];
    left_.push_back(end + halfWidth_ * left(last));
    right_.push_back(end - halfWidth_ * left(last));
    cap(end, last, left_);
    left_.insert(left_.end(), right_.rbegin(), right_.rend());
    cap(v[0].p, -1 * d[0], left_);
    contour(left_.begin(), left_.end());
  }

  FlatOutline take() {
    measureRows(out_);
    return std::move(out_);
  }

 private:
  // The points one side of the stroke takes at vertex `p`, where a line of length `before` along
  // d0 meets one of length `after` along d1: `side` 1 for the left, -1 for the right. A point
  // between two on one line is left out.
  void join(Point p, Point d0, Point d1, double before, double after, bool inCurve, double side,
            std::vector<Point>& out) {
    const double turn = cross(d0, d1), along = platform::dot(d0, d1);
    const Point u = side * left(d0), w = side * left(d1);
    const Point a = p + halfWidth_ * u, b = p + halfWidth_ * w;
    if (turn == 0 && along > 0) return out.push_back(a);
    // The outer side: right of the path where it turns left.
    if ((turn > 0 ? -1 : 1) != side) {
      // Inside the turn the two lines' edges cross a little behind the vertex; cutting the loop
      // there removes one winding from ground that both lines wind, so it stays filled. Where
      // the lines are too short for that, the side goes in to the vertex and out again.
      const double back = along > -1 ? halfWidth_ * std::fabs(turn) / (1 + along) : before;
      if (2 * back <= before && 2 * back <= after) return out.push_back(a - back * d0);
      out.push_back(a);
      out.push_back(p);
      out.push_back(b);
      return;
    }
    // The tip where the outer edges meet, when it is not too far out: a and b lie on the way.
    const Point tip = p + (halfWidth_ / (1 + along)) * (u + w);
    LineJoin join = stroke_.join;
    if (inCurve) {
      // Within a curve the edge is round; a tip within the tolerance of the arc is as good.
      const double beyond = 1 / std::sqrt((1 + along) / 2) - 1;
      join = along > -1 && radius_ * beyond <= tolerance_ ? LineJoin::Miter : LineJoin::Round;
    }
    switch (join) {
      case LineJoin::Round:
        out.push_back(a);
        // Turned right round, the arc passes ahead of the point.
        arc(p, u, turn == 0 ? -M_PI : std::atan2(cross(u, w), platform::dot(u, w)), out);
        return out.push_back(b);
      case LineJoin::Miter: {
        const double limit =
            inCurve ? std::numeric_limits<double>::infinity() : std::max(1.0, stroke_.miterLimit);
        if (limit * limit * (1 + along) >= 2) return out.push_back(tip);
        break;
      }
      case LineJoin::Bevel:
        break;
    }
    out.push_back(a);
    out.push_back(b);
  }

  // The points between the two sides at an end `p` that the line leaves along `d`, from its left
  // side round to its right.
  void cap(Point p, Point d, std::vector<Point>& out) {
    const Point n = halfWidth_ * left(d);
    switch (stroke_.cap) {
      case LineCap::Butt:
        return;
      case LineCap::Square:
        out.push_back(p + n + halfWidth_ * d);
        out.push_back(p - n + halfWidth_ * d);
        return;
      case LineCap::Round:
        return arc(p, left(d), -M_PI, out);
    }
  }

  // A subpath that goes nowhere: a round pen leaves its print, a square or butt one nothing
  // (as the rasteriser's own stroke does).
  void dot(Point p) {
    if (stroke_.cap != LineCap::Round) return;
    left_.assign(1, p + halfWidth_ * Point{1, 0});
    arc(p, {1, 0}, 2 * M_PI, left_);
    contour(left_.begin(), left_.end());
  }

  // The points strictly inside the arc that turns `u` by `angle` around `p`.
  void arc(Point p, Point u, double angle, std::vector<Point>& out) {
    const int steps =
        std::clamp(static_cast<int>(std::ceil(std::fabs(angle) / arcStep_)), 1, kMostArcSteps);
    for (int k = 1; k < steps; ++k) {
      out.push_back(p + halfWidth_ * turned(u, angle * k / steps));
    }
  }

  // Kept in pixels, closed.
  template <class It>
  void contour(It begin, It end) {
    const auto first = static_cast<std::uint32_t>(out_.points.size());
    for (It p = begin; p != end; ++p) out_.points.push_back(linear_.apply(*p));
    const auto count = static_cast<std::uint32_t>(out_.points.size()) - first;
    if (count > 0) out_.contours.push_back({first, count, true, 0, 0});
  }

  Matrix linear_;
  Stroke stroke_;
  double halfWidth_;
  double radius_;     // the pen's, in pixels at most
  double tolerance_;  // in pixels
  double arcStep_;
  FlatOutline out_;
  std::vector<Point> directions_, left_, right_;
  std::vector<double> lengths_;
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
