// The tree walk behind every backend: which nodes show, under which matrix and with which
// offsets. It must never change the tree: drawing happens between events and is not one.
#include "platform/render/draw_tree.hpp"

#include <cmath>
#include <memory>

#include "platform/node.hpp"
#include "platform/stage.hpp"

namespace platform {

namespace {

Color tintColor(Color c, const Tint& t) {
  return {tintChannel(c.r, t.r), tintChannel(c.g, t.g), tintChannel(c.b, t.b)};
}

bool hasStates(const Node& button) {
  for (const auto& child : button.children()) {
    if (child->role() == Role::State) return true;
  }
  return false;
}

bool hasState(const Node& button, ButtonState state) {
  for (const auto& child : button.children()) {
    if (child->role() == Role::State && child->roleState() == state) return true;
  }
  return false;
}

// The state a button shows now: down while pressed (when it has one), else up.
ButtonState shownState(const Node& button) {
  if (button.pressed() && hasState(button, ButtonState::Down)) return ButtonState::Down;
  return ButtonState::Up;
}

// Whether a child of `parent` is drawn, visibility aside.
bool childShows(const Node& parent, const Node& child, bool buttonWithStates, ButtonState state) {
  switch (child.role()) {
    case Role::Frame:
      return parent.frameCount() == 0 || child.roleFrame() == parent.currentFrame();
    case Role::State:
      return buttonWithStates ? child.roleState() == state : true;
    case Role::Child:
      return true;
  }
  return true;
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

  const bool buttonWithStates = node.kind() == NodeKind::Button && hasStates(node);
  const ButtonState state = buttonWithStates ? shownState(node) : ButtonState::Up;
  for (const auto& child : node.children()) {
    if (childShows(node, *child, buttonWithStates, state)) walk(canvas, *child, m, tint, clip);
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

std::optional<Rect> damagePixels(const Stage& stage) {
  if (stage.damage().empty()) return std::nullopt;
  const Rect r = stage.designToWindow().apply(stage.damage());
  return Rect::of(std::floor(r.left) - 2, std::floor(r.top) - 2, std::ceil(r.right) + 2,
                  std::ceil(r.bottom) + 2);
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
