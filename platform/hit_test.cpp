// Hit testing: the topmost shown leaf under a point, on the shapes' real outlines, and the node a
// click on it targets. Reads the tree only; never changes it.
#include "platform/hit_test.hpp"

#include <cmath>

#include "platform/node.hpp"

namespace platform {

namespace {

bool hasHitArea(const Node& button) {
  for (const auto& child : button.children()) {
    if (child->role() == Role::State && child->roleState() == ButtonState::Hit) return true;
  }
  return false;
}

// Whether a child of `parent` takes part in hit testing at all.
bool testable(const Node& parent, const Node& child, bool hitArea) {
  if (!child.visible()) return false;
  if (child.role() == Role::Frame && child.roleFrame() != parent.currentFrame()) return false;
  // A clip's states are only its look while pressed: its up content takes the clicks.
  if (parent.kind() == NodeKind::Button || child.role() == Role::State) {
    const bool state = child.role() == Role::State;
    // With a hit group, only it takes clicks; else the up content and the state-less children.
    if (hitArea) return state && child.roleState() == ButtonState::Hit;
    return !state || child.roleState() == ButtonState::Up;
  }
  return true;
}

// The topmost leaf under `p` (in the units of `node`) among node's children.
Node* leafUnder(const Node& node, Point p) {
  const bool hitArea = node.kind() == NodeKind::Button && hasHitArea(node);
  const auto& children = node.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    Node& child = **it;
    if (!testable(node, child, hitArea)) continue;
    const Matrix m = child.localMatrix();
    const double det = m.determinant();
    if (det == 0 || !std::isfinite(det)) continue;  // squashed flat: covers nothing
    const Point local = m.inverse().apply(p);
    if (child.kind() == NodeKind::Shape) {
      if (child.shape() && child.shape()->covers(local)) return &child;
    } else if (Node* leaf = leafUnder(child, local)) {
      return leaf;
    }
  }
  return nullptr;
}

}  // namespace

Node* hitTest(Node& top, Point point) {
  if (!top.visible()) return nullptr;
  Node* leaf = leafUnder(top, point);
  if (!leaf) return nullptr;
  // The nearest button wins; else the nearest plain group; frame and state groups are no
  // targets of their own.
  Node* group = nullptr;
  for (Node* n = leaf->parent(); n && n != &top; n = n->parent()) {
    if (n->kind() == NodeKind::Button) return n;
    if (!group && n->role() == Role::Child) group = n;
  }
  return group ? group : &top;
}

}  // namespace platform
