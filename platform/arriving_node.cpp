// Watching the node about to go on the stage: its own observer while it is off the stage, the
// stage's notices once it is on it.
#include "platform/arriving_node.hpp"

namespace platform {

void ArrivingNode::set(Node* node) {
  // Heard only while it is the top of its tree: on the stage, the stage's observer is.
  if (node_) node_->setObserver(nullptr);
  node_ = node;
  changes_ = 0;
  if (node_) node_->setObserver(this);
}

bool ArrivingNode::inside(const Node& node) const {
  for (const Node* n = &node; n; n = n->parent()) {
    if (n == node_) return true;
  }
  return false;
}

void ArrivingNode::nodeWillChange(const Node& node) {
  if (node_ && inside(node)) ++changes_;
}

void ArrivingNode::nodeDidChange(const Node& node) {
  // A change of the node itself was counted before it; a child added inside it has no notice
  // before.
  if (node_ && &node != node_ && inside(node)) ++changes_;
}

}  // namespace platform
