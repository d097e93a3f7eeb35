// The compact form of a scene shape: its outline in the shape's own units and how it is painted.
// Parsed once from the file; drawing and hit testing both read it and never change it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/prepared_slot.hpp"

namespace platform {

enum class PathVerb : std::uint8_t { MoveTo, LineTo, CubicTo, Close };

// MoveTo and LineTo take one point, CubicTo three (two controls, then the end), Close none.
// A path is not changed once it has been drawn: what drawing made for it is kept in `prepared`.
struct PathData {
  std::vector<PathVerb> verbs;
  std::vector<Point> points;
  PreparedSlot prepared;

  void moveTo(Point p);
  void lineTo(Point p);
  void cubicTo(Point c1, Point c2, Point end);
  void close();
  bool empty() const { return verbs.empty(); }
  // Bounds of all points, control points included (a safe superset of the outline).
  Rect controlBounds() const;
  // The outline as closed polygons (curves flattened to within `tolerance` units).
  std::vector<std::vector<Point>> flatten(double tolerance = 0.25) const;
};

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

struct GradientStop {
  double offset = 0;  // 0..1, non-decreasing
  Color color;
  double opacity = 1;
};

// A gradient's stops, shared by every gradient that borrows them through `href`: a file of
// many gradients on one long list of stops holds that list once. Writing through a copy that
// shares them (a tint) gives it a list of its own first.
class StopList {
 public:
  StopList() = default;
  StopList(std::initializer_list<GradientStop> stops)
      : stops_(std::make_shared<std::vector<GradientStop>>(stops)) {}
  explicit StopList(std::vector<GradientStop> stops)
      : stops_(std::make_shared<std::vector<GradientStop>>(std::move(stops))) {}

  std::size_t size() const { return stops_ ? stops_->size() : 0; }
  bool empty() const { return size() == 0; }
  const GradientStop& operator[](std::size_t i) const { return (*stops_)[i]; }
  const GradientStop& front() const { return stops_->front(); }
  const GradientStop* begin() const { return stops_ ? stops_->data() : nullptr; }
  const GradientStop* end() const { return begin() + size(); }
  GradientStop* begin() { return own(); }
  GradientStop* end() { return own() + size(); }
  bool sharedWith(const StopList& other) const { return stops_ && stops_ == other.stops_; }

 private:
  GradientStop* own() {
    if (!stops_) return nullptr;
    if (stops_.use_count() > 1) stops_ = std::make_shared<std::vector<GradientStop>>(*stops_);
    return stops_->data();
  }
  std::shared_ptr<std::vector<GradientStop>> stops_;
};

struct Gradient {
  enum class Type : std::uint8_t { Linear, Radial };
  Type type = Type::Linear;
  bool objectBoundingBox = true;          // coordinates are fractions of the shape's box
  Matrix transform;                       // gradientTransform
  double x1 = 0, y1 = 0, x2 = 1, y2 = 0;  // linear
  double cx = 0.5, cy = 0.5, r = 0.5, fx = 0.5, fy = 0.5;  // radial
  StopList stops;
};

struct Paint {
  enum class Kind : std::uint8_t { None, Solid, Gradient };
  Kind kind = Kind::None;
  Color color;
  std::shared_ptr<const Gradient> gradient;
  double opacity = 1;  // paint opacity with every enclosing opacity multiplied in

  bool visible() const { return kind != Kind::None && opacity > 0; }
};

enum class FillRule : std::uint8_t { NonZero, EvenOdd };
enum class LineJoin : std::uint8_t { Miter, Round, Bevel };
enum class LineCap : std::uint8_t { Butt, Round, Square };

struct Stroke {
  Paint paint;
  double width = 1;
  LineJoin join = LineJoin::Miter;
  LineCap cap = LineCap::Butt;
  double miterLimit = 4;
};

struct Shape {
  PathData path;
  Paint fill;
  FillRule fillRule = FillRule::NonZero;
  Stroke stroke;
  Rect bounds;  // path bounds, widened by half the stroke where there is one

  // Whether the painted shape covers point p (in the shape's own units), fill rule respected.
  bool covers(Point p) const;
};

}  // namespace platform
