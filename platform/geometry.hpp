// Points, rectangles and affine matrices in design units. Header-only value types shared by the
// scene reader, hit testing and drawing.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// An axis-aligned box; empty when it holds no point (the default).
struct Rect {
  double left = std::numeric_limits<double>::infinity();
  double top = std::numeric_limits<double>::infinity();
  double right = -std::numeric_limits<double>::infinity();
  double bottom = -std::numeric_limits<double>::infinity();

  static Rect of(double l, double t, double r, double b) { return {l, t, r, b}; }
  bool empty() const { return !(left <= right && top <= bottom); }
  double width() const { return empty() ? 0 : right - left; }
  double height() const { return empty() ? 0 : bottom - top; }
  bool contains(Point p) const {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
  }
  bool contains(const Rect& o) const {
    return left <= o.left && top <= o.top && right >= o.right && bottom >= o.bottom;
  }
  bool intersects(const Rect& o) const {
    return !empty() && !o.empty() && left <= o.right && o.left <= right && top <= o.bottom &&
           o.top <= bottom;
  }
  void add(Point p) {
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.y);
  }
  void add(const Rect& o) {
    if (o.empty()) return;
    add(Point{o.left, o.top});
    add(Point{o.right, o.bottom});
  }
  Rect outset(double d) const {
    return empty() ? *this : Rect{left - d, top - d, right + d, bottom + d};
  }
  Rect intersection(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
           std::min(bottom, o.bottom)};
    return r.empty() ? Rect{} : r;
  }
};

// x' = a*x + c*y + e, y' = b*x + d*y + f (the SVG order of the six numbers).
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  static Matrix translate(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
  static Matrix scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Matrix rotate(double degrees) {
    const double r = degrees * M_PI / 180.0;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
  }

  // this * o: o applies first, then this.
  Matrix operator*(const Matrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
  }
  Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  double determinant() const { return a * d - b * c; }
  Matrix inverse() const {
    const double det = determinant();
    if (det == 0 || !std::isfinite(det)) return {0, 0, 0, 0, 0, 0};
    return {d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det};
  }
  // The box around the image of r.
  Rect apply(const Rect& r) const {
    Rect out;
    if (r.empty()) return out;
    out.add(apply(Point{r.left, r.top}));
    out.add(apply(Point{r.right, r.top}));
    out.add(apply(Point{r.left, r.bottom}));
    out.add(apply(Point{r.right, r.bottom}));
    return out;
  }
  friend bool operator==(const Matrix&, const Matrix&) = default;
};

// One coordinate of a cubic Bezier segment at parameter t.
inline double cubicAt(double p0, double p1, double p2, double p3, double t) {
  const double u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// The parameters in (0, 1) where that coordinate turns, into `out`; how many there are.
inline int cubicTurns(double p0, double p1, double p2, double p3, double out[2]) {
  const double a = p1 - p0, b = p2 - p1, c = p3 - p2;
  const double qa = a - 2 * b + c, qb = 2 * (b - a), qc = a;
  int n = 0;
  auto keep = [&](double t) {
    if (t > 0 && t < 1) out[n++] = t;
  };
  if (std::abs(qa) < 1e-12) {
    if (std::abs(qb) > 1e-12) keep(-qc / qb);
    return n;
  }
  const double disc = qb * qb - 4 * qa * qc;
  if (disc < 0) return 0;
  const double root = std::sqrt(disc);
  keep((-qb + root) / (2 * qa));
  keep((-qb - root) / (2 * qa));
  return n;
}

}  // namespace platform
