// Opaque covers: only the first shape drawn inside a child can prove it hides what lies below,
// and only when it is a plain rectangle painted without any transparency.
#include "platform/render/opaque_cover.hpp"

#include <cmath>

#include "platform/drawn_bounds.hpp"
#include "platform/node.hpp"

namespace platform {

namespace {

bool opaque(const Paint& paint) {
  if (paint.opacity < 1) return false;
  if (paint.kind == Paint::Kind::Solid) return true;
  if (paint.kind != Paint::Kind::Gradient || !paint.gradient) return false;
  if (paint.gradient->stops.empty()) return false;
  for (const GradientStop& stop : paint.gradient->stops) {
    if (stop.opacity < 1) return false;
  }
  return true;
}

// One closed run of straight lines along the edges of its own box.
bool isRectangle(const PathData& path) {
  if (path.verbs.empty() || path.verbs.front() != PathVerb::MoveTo) return false;
  for (std::size_t i = 1; i < path.verbs.size(); ++i) {
    if (path.verbs[i] == PathVerb::LineTo) continue;
    if (path.verbs[i] == PathVerb::Close && i + 1 == path.verbs.size()) continue;
    return false;
  }
  if (path.points.size() < 4) return false;
  const Rect box = path.controlBounds();
  for (std::size_t i = 0; i < path.points.size(); ++i) {
    const Point& a = path.points[i];
    const Point& b = path.points[(i + 1) % path.points.size()];
    if (a.x != box.left && a.x != box.right) return false;
    if (a.y != box.top && a.y != box.bottom) return false;
    if (a.x != b.x && a.y != b.y) return false;  // a diagonal
  }
  return true;
}

}  // namespace

std::optional<Rect> opaqueCover(const Node& node, const Matrix& m) {
  if (!std::isfinite(m.determinant()) || m.determinant() == 0) return std::nullopt;
  if (const Shape* shape = node.shape()) {
    if (!shape->fill.visible() || !opaque(shape->fill) || !isRectangle(shape->path)) {
      return std::nullopt;
    }
    if (m.b != 0 || m.c != 0) return std::nullopt;  // turned: no longer along the axes
    return m.apply(shape->path.controlBounds());
  }
  for (const auto& child : node.children()) {
    if (!child->visible() || !childDrawn(node, *child)) continue;
    return opaqueCover(*child, m * child->localMatrix());
  }
  return std::nullopt;
}

}  // namespace platform
