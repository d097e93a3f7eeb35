// The node about to go on top of the stage (an advert loaded and not shown yet), watched from
// then until it goes: a count of the changes inside it, off the stage and on it, lets a renderer
// that drew it ahead know, at the frame it appears in, whether that drawing still holds.
#pragma once

#include <cstdint>

#include "platform/node.hpp"

namespace platform {

class ArrivingNode : public TreeObserver {
 public:
  ArrivingNode() = default;
  ~ArrivingNode() override { set(nullptr); }
  ArrivingNode(const ArrivingNode&) = delete;
  ArrivingNode& operator=(const ArrivingNode&) = delete;

  // Watches `node`, the top of a tree of its own (nullptr: none). Whoever sets it clears it
  // before the node goes.
  void set(Node* node);
  const Node* node() const { return node_; }
  // Moves with every change inside the node since it was set: with its identity, it names one
  // state of what the node draws.
  std::uint64_t changes() const { return changes_; }
  bool onStage() const { return node_ && node_->parent(); }

  // A change anywhere in the tree the node is in; counted when it lies inside the node. The
  // node's own arrival on the stage (a notice after it, none before) changes nothing it draws.
  void nodeWillChange(const Node& node) override;
  void nodeDidChange(const Node& node) override;

 private:
  bool inside(const Node& node) const;

  Node* node_ = nullptr;
  std::uint64_t changes_ = 0;
};

}  // namespace platform
