// Opaque covers: the subtree walked as drawing walks it, each opaque fill under a matrix along
// the axes giving its filled boxes in whole pixels, and those that meet or overlap joined.
#include "platform/render/opaque_cover.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/drawn_bounds.hpp"
#include "platform/node.hpp"
#include "platform/render/canvas.hpp"
#include "platform/render/filled_boxes.hpp"

namespace platform {

namespace {

// An edge this close to a pixel line lies on it: the backends round it there (Cairo to the
// nearest 1/256 of a pixel), unless a curve's turn sets it.
constexpr double kOnPixelLine = 1.0 / 1024;
// How far a backend's edge may pass ours elsewhere, in surface pixels: a flattened curve's
// points rounded twice, an end of a curve near the edge: a margin with room to spare.
constexpr double kMargin = 1.0 / 32;

bool opaque(const Paint& paint, const PathData& path) {
  if (paint.opacity < 1) return false;
  if (paint.kind == Paint::Kind::Solid) return true;
  if (paint.kind != Paint::Kind::Gradient || !paint.gradient) return false;
  for (const GradientStop& stop : paint.gradient->stops) {
    if (stop.opacity < 1) return false;
  }
  // A gradient that cannot be placed is not drawn at all.
  return placeGradient(*paint.gradient, path).has_value();
}

// The first pixel line at or after `v` (a box's left or top edge), and the last one at or
// before it (its right or bottom edge): the whole pixels inside.
double lineAfter(double v, bool curved) {
  const double near = std::round(v);
  if (!curved && std::abs(v - near) < kOnPixelLine) return near;
  return std::ceil(v + kMargin);
}
double lineBefore(double v, bool curved) {
  const double near = std::round(v);
  if (!curved && std::abs(v - near) < kOnPixelLine) return near;
  return std::floor(v - kMargin);
}

double area(const Rect& r) {
  return r.width() * r.height();
}

// One box that `a` and `b` paint together: their union where it is a box (sharing columns and
// meeting in rows, or the other way round), else the larger of them.
Rect join(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  Rect best = area(b) > area(a) ? b : a;
  auto consider = [&](const Rect& r) {
    if (area(r) > area(best)) best = r;
  };
  for (const auto& [wide, narrow] : {std::pair{a, b}, std::pair{b, a}}) {
    if (wide.left <= narrow.left && wide.right >= narrow.right && wide.top <= narrow.bottom &&
        wide.bottom >= narrow.top) {
      consider(Rect::of(narrow.left, std::min(a.top, b.top), narrow.right,
                        std::max(a.bottom, b.bottom)));
    }
    if (wide.top <= narrow.top && wide.bottom >= narrow.bottom && wide.left <= narrow.right &&
        wide.right >= narrow.left) {
      consider(Rect::of(std::min(a.left, b.left), narrow.top, std::max(a.right, b.right),
                        narrow.bottom));
    }
  }
  return best;
}

// As the tree walk draws: shown nodes, one frame per clip, one state per button.
void walk(const Node& node, const Matrix& m, OpaqueCover& cover) {
  if (!std::isfinite(m.determinant()) || m.determinant() == 0) return;
  if (const Shape* s = node.shape()) cover.add(*s, m);
  if (!node.isGroup()) return;
  for (const auto& child : node.children()) {
    if (child->visible() && childDrawn(node, *child)) walk(*child, m * child->localMatrix(), cover);
  }
}

}  // namespace

void OpaqueCover::add(const Shape& shape, const Matrix& m) {
  if (shape.path.empty() || !shape.fill.visible() || !opaque(shape.fill, shape.path)) return;
  if (m.b != 0 || m.c != 0) return;  // turned: its edges no longer along the axes
  // Wholly inside the cover already (whole pixels, so its filled pixels are too): adds nothing.
  if (!cover_.empty() && cover_.contains(m.apply(shape.bounds))) return;
  for (const FilledBox& filled : filledBoxes(shape.path)) {
    const Rect r = m.apply(filled.box);
    // A mirrored matrix swaps the edges.
    const bool curvedLeft = m.a < 0 ? filled.curvedRight : filled.curvedLeft;
    const bool curvedRight = m.a < 0 ? filled.curvedLeft : filled.curvedRight;
    const bool curvedTop = m.d < 0 ? filled.curvedBottom : filled.curvedTop;
    const bool curvedBottom = m.d < 0 ? filled.curvedTop : filled.curvedBottom;
    const Rect pixels =
        Rect::of(lineAfter(r.left, curvedLeft), lineAfter(r.top, curvedTop),
                 lineBefore(r.right, curvedRight), lineBefore(r.bottom, curvedBottom));
    if (pixels.width() > 0 && pixels.height() > 0) cover_ = join(cover_, pixels);
  }
}

std::optional<Rect> OpaqueCover::box() const {
  if (cover_.empty()) return std::nullopt;
  return cover_;
}

std::optional<Rect> opaqueCover(const Node& node, const Matrix& toSurface) {
  if (!node.visible()) return std::nullopt;
  OpaqueCover cover;
  walk(node, toSurface, cover);
  return cover.box();
}

}  // namespace platform
