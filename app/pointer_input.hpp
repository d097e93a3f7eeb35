// Presses and clicks from a mouse or a finger, in window pixels: a button shows its down state
// from press to release, and a release on the node that was pressed is a click. Knows no SDL.
// The pressed node is held by its identity: a scene switch in between may free it.
#pragma once

#include "platform/geometry.hpp"
#include "platform/node.hpp"

namespace app {

class App;

class PointerInput {
 public:
  explicit PointerInput(App& app) : app_(app) {}

  void down(platform::Point windowPixel);
  void move(platform::Point windowPixel);
  void up(platform::Point windowPixel);
  // The pointer went away (the window lost it): no click.
  void cancel();
  bool active() const { return active_; }

 private:
  // The pressed node, when it is still in the tree (a scene switch may have freed it).
  platform::Node* pressedNode();
  // Shows `node` (the pressed node or none) down or up.
  void showPressed(platform::Node* node, bool pressed);

  App& app_;
  bool active_ = false;
  platform::Node::Id downTarget_ = 0;  // 0: none
  bool shownDown_ = false;             // what the pressed node shows now
};

}  // namespace app
