// Drawn bounds: the shapes' boxes (a stroke's reach included) through the matrices down to
// them. Only the changed node's subtree is visited, so the cost of a change follows its size.
#include "platform/drawn_bounds.hpp"

#include <cmath>

namespace platform {

namespace {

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

void addSubtree(const Node& node, const Matrix& m, Rect& out) {
  if (!std::isfinite(m.determinant()) || m.determinant() == 0) return;  // draws nothing
  if (const Shape* shape = node.shape(); shape && !shape->path.empty()) {
    out.add(m.apply(shape->bounds));
  }
  for (const auto& child : node.children()) {
    if (child->visible() && childDrawn(node, *child)) {
      addSubtree(*child, m * child->localMatrix(), out);
    }
  }
}

}  // namespace

ButtonState shownState(const Node& button) {
  if (button.pressed() && hasState(button, ButtonState::Down)) return ButtonState::Down;
  return ButtonState::Up;
}

bool childDrawn(const Node& parent, const Node& child) {
  switch (child.role()) {
    case Role::Frame:
      return parent.frameCount() == 0 || child.roleFrame() == parent.currentFrame();
    case Role::State:
      // Buttons and clips with states draw the one their press shows.
      if (!hasStates(parent)) return true;
      return child.roleState() == shownState(parent);
    case Role::Child:
      return true;
  }
  return true;
}

bool drawnInTree(const Node& node) {
  for (const Node* n = &node; n; n = n->parent()) {
    if (!n->visible()) return false;
    if (n->parent() && !childDrawn(*n->parent(), *n)) return false;
  }
  return true;
}

Rect drawnBounds(const Node& node) {
  if (!drawnInTree(node)) return {};
  if (!node.parent()) return drawnBoundsUnder(node, Matrix{});  // the top's own units
  return drawnBoundsUnder(node, node.matrixToTop());
}

Rect drawnBoundsUnder(const Node& node, const Matrix& toTop) {
  Rect out;
  addSubtree(node, toTop, out);
  return out;
}

}  // namespace platform
