// The tree walk behind every backend: which nodes show, under which matrix and with which
// offsets. It must never change the tree: drawing happens between events and is not one.
#include "platform/render/draw_tree.hpp"

#include <cmath>
#include <memory>

#include "platform/drawn_bounds.hpp"
#include "platform/node.hpp"
#include "platform/stage.hpp"

namespace platform {

namespace {

Color tintColor(Color c, const Tint& t) {
  return {tintChannel(c.r, t.r), tintChannel(c.g, t.g), tintChannel(c.b, t.b)};
}

void drawShape(Canvas& canvas, const Shape& shape, const Matrix& m, const Tint& tint,
               const std::optional<Rect>& clip) {
  if (clip && !m.apply(shape.bounds).outset(1).intersects(*clip)) return;
  if (shape.path.empty()) return;
  if (shape.fill.visible()) {
    canvas.fillPath(shape.path, m, tintPaint(shape.fill, tint), shape.fillRule);
  }
  if (shape.stroke.paint.visible() && shape.stroke.width > 0) {
    Stroke stroke = shape.stroke;
    stroke.paint = tintPaint(shape.stroke.paint, tint);
    canvas.strokePath(shape.path, m, stroke);
  }
}

void walk(Canvas& canvas, const Node& node, const Matrix& parentMatrix, const Tint& parentTint,
          const std::optional<Rect>& clip) {
  if (!node.visible()) return;
  const Matrix m = parentMatrix * node.localMatrix();
  if (!std::isfinite(m.determinant()) || m.determinant() == 0) return;  // nothing to see
  const Tint tint = parentTint + node.tint();
  if (const Shape* shape = node.shape()) drawShape(canvas, *shape, m, tint, clip);
  if (!node.isGroup()) return;

  for (const auto& child : node.children()) {
    if (childDrawn(node, *child)) walk(canvas, *child, m, tint, clip);
  }
}

}  // namespace

Paint tintPaint(const Paint& paint, const Tint& tint) {
  if (tint == Tint{}) return paint;
  Paint out = paint;
  out.color = tintColor(paint.color, tint);
  if (paint.kind == Paint::Kind::Gradient && paint.gradient) {
    auto gradient = std::make_shared<Gradient>(*paint.gradient);
    for (GradientStop& stop : gradient->stops) stop.color = tintColor(stop.color, tint);
    out.gradient = std::move(gradient);
  }
  return out;
}

void drawNode(Canvas& canvas, const Node& node, const Matrix& base, const Tint& inherited,
              const std::optional<Rect>& clip) {
  walk(canvas, node, base, inherited, clip);
}

namespace {

Rect windowRect(const Stage& stage) {
  return Rect::of(0, 0, stage.windowWidth(), stage.windowHeight());
}

// A design box in whole window pixels, with a margin for antialiasing, inside the window.
Rect toPixels(const Stage& stage, const Rect& design) {
  const Rect r = stage.designToWindow().apply(design);
  return Rect::of(std::floor(r.left) - 2, std::floor(r.top) - 2, std::ceil(r.right) + 2,
                  std::ceil(r.bottom) + 2)
      .intersection(windowRect(stage));
}

}  // namespace

std::vector<Rect> damagePixelRects(const Stage& stage) {
  if (stage.fullRedraw()) return {windowRect(stage)};
  std::vector<Rect> out;
  for (const Rect& r : stage.damageRects()) {
    const Rect p = toPixels(stage, r);
    if (!p.empty() && p.width() > 0 && p.height() > 0) out.push_back(p);
  }
  return out;
}

std::vector<Rect> drawDamage(Canvas& canvas, const Stage& stage, Color background,
                             bool everything) {
  if (everything || stage.fullRedraw()) {
    drawStage(canvas, stage, background);
    return {Rect::of(0, 0, canvas.width(), canvas.height())};
  }
  const std::vector<Rect> rects = damagePixelRects(stage);
  for (const Rect& r : rects) drawStage(canvas, stage, background, r);
  return rects;
}

void drawStage(Canvas& canvas, const Stage& stage, Color background,
               const std::optional<Rect>& clip) {
  canvas.setClip(clip);
  canvas.clear(background);
  if (!stage.visible()) return;
  // The stage's own place is the window mapping; its children hang from it.
  const Matrix base = stage.designToWindow();
  for (const auto& child : stage.children()) walk(canvas, *child, base, stage.tint(), clip);
  canvas.setClip(std::nullopt);
}

}  // namespace platform
