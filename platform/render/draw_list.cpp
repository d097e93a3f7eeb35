// Listing what a draw draws: the one walk of the tree per draw, with the rules of what shows
// (hidden nodes skipped with everything inside them, one frame per clip, one state per button,
// nothing under a matrix that maps onto no area). Reads the tree and never changes it.
#include "platform/render/draw_list.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/drawn_bounds.hpp"
#include "platform/node.hpp"
#include "platform/prepared_slot.hpp"

namespace platform {

namespace {

Color tintColor(Color c, const Tint& t) {
  return {tintChannel(c.r, t.r), tintChannel(c.g, t.g), tintChannel(c.b, t.b)};
}

// A gradient's copy under one tint, kept by the path it paints.
struct TintedGradient : PreparedSlot::Entry {
  std::shared_ptr<const Gradient> source;  // held, so that its address is never another's
  Tint tint;
  std::shared_ptr<const Gradient> tinted;
};
const char kTintedGradients = 0;

std::shared_ptr<const Gradient> tintGradient(const Gradient& g, const Tint& tint) {
  auto gradient = std::make_shared<Gradient>(g);
  for (GradientStop& stop : gradient->stops) stop.color = tintColor(stop.color, tint);
  return gradient;
}

struct Lister {
  const ClipBoxes* within;
  std::vector<DrawItem>& items;

  void shape(const Shape& shape, const Matrix& m, const Tint& tint) {
    if (shape.path.empty()) return;
    DrawItem& item = items.emplace_back();
    item.shape = &shape;
    item.matrix = m;
    item.box = m.apply(shape.bounds);
    item.fills = shape.fill.visible();
    item.strokes = shape.stroke.paint.visible() && shape.stroke.width > 0;
    if (!item.fills && !item.strokes) return;
    if (within && !within->meets(item.cullBox())) return;
    item.painted = true;
    if (item.fills) item.fill = tintPaint(shape.fill, tint, &shape.path.prepared);
    if (item.strokes) {
      item.stroke = shape.stroke;
      item.stroke.paint = tintPaint(shape.stroke.paint, tint, &shape.path.prepared);
    }
  }

  void walk(const Node& node, const Matrix& parentMatrix, const Tint& parentTint) {
    if (!node.visible()) return;
    const Matrix m = parentMatrix * node.localMatrix();
    if (!std::isfinite(m.determinant()) || m.determinant() == 0) return;  // nothing to see
    const Tint tint = parentTint + node.tint();
    if (const Shape* s = node.shape()) shape(*s, m, tint);
    if (!node.isGroup()) return;
    for (const auto& child : node.children()) {
      if (childDrawn(node, *child)) walk(*child, m, tint);
    }
  }
};

}  // namespace

Paint tintPaint(const Paint& paint, const Tint& tint, const PreparedSlot* keep) {
  if (tint == Tint{}) return paint;
  Paint out = paint;
  out.color = tintColor(paint.color, tint);
  if (paint.kind != Paint::Kind::Gradient || !paint.gradient) return out;
  if (!keep) {
    out.gradient = tintGradient(*paint.gradient, tint);
    return out;
  }
  const Gradient* source = paint.gradient.get();
  auto same = [&](const TintedGradient& e) { return e.source.get() == source && e.tint == tint; };
  auto make = [&] {
    auto made = std::make_unique<TintedGradient>();
    made->source = paint.gradient;
    made->tint = tint;
    made->tinted = tintGradient(*paint.gradient, tint);
    return made;
  };
  std::unique_ptr<TintedGradient> passing;  // past the slot's bound, this draw's own copy
  out.gradient = keep->findOrAdd<TintedGradient>(&kTintedGradients, same, make, passing).tinted;
  return out;
}

ClipBoxes::ClipBoxes(std::vector<Rect> b) : boxes(std::move(b)) {
  for (const Rect& r : boxes) bounds.add(r);
}

bool ClipBoxes::meets(const Rect& r) const {
  if (!r.intersects(bounds)) return false;
  return std::any_of(boxes.begin(), boxes.end(), [&](const Rect& b) { return r.intersects(b); });
}

DrawList listShapes(const std::vector<DrawRoot>& roots, const ClipBoxes* within) {
  DrawList list;
  Lister lister{within, list.items};
  for (const DrawRoot& root : roots) {
    lister.walk(*root.node, root.parentMatrix, root.tint);
    list.rootEnds.push_back(list.items.size());
  }
  return list;
}

}  // namespace platform
