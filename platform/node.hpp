// The display tree: clips, buttons and shape leaves with their own visibility, frames, Tint and
// position. Every setter changes the tree only on a real change, and reports that change to the
// tree's observer (the stage), which decides what to redraw.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/click.hpp"
#include "platform/geometry.hpp"
#include "platform/shape.hpp"
#include "platform/tint.hpp"

namespace platform {

class Node;
class RootClass;

// Told about every change of a tree it watches: before it (so the old area is known) and after.
class TreeObserver {
 public:
  virtual ~TreeObserver() = default;
  virtual void nodeWillChange(const Node& node) = 0;
  virtual void nodeDidChange(const Node& node) = 0;
};

enum class NodeKind : std::uint8_t { Clip, Button, Shape };

// What a group is to its parent: a plain child, the content of one frame of a clip, or one
// state of a button. Frame and state groups are no nodes of their own to the game: path
// look-up sees through them and a click never targets them.
enum class Role : std::uint8_t { Child, Frame, State };
enum class ButtonState : std::uint8_t { Up, Over, Down, Hit };

class Node {
 public:
  explicit Node(NodeKind kind, std::string name = {});
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Never given to another node of the process, so a node remembered from one event to the next
  // is found again by it (an address may be reused by a node made since).
  using Id = std::uint64_t;
  Id id() const { return id_; }
  // This node or one inside it with that identity; nullptr when the tree holds none.
  Node* findId(Id id);

  NodeKind kind() const { return kind_; }
  bool isGroup() const { return kind_ != NodeKind::Shape; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Frame or state groups.
  Role role() const { return role_; }
  int roleFrame() const { return roleFrame_; }
  ButtonState roleState() const { return roleState_; }
  void setFrameRole(int frame);
  void setStateRole(ButtonState state);

  // Own visibility flag; whether ancestors are shown is not part of it.
  bool visible() const { return visible_; }
  void setVisible(bool visible);
  // Shown and every ancestor shown (up to the top of the tree this node is in).
  bool shownInTree() const;

  // Frames, numbered from 1; 0 frames for a node without frame groups.
  int frameCount() const { return frameCount_; }
  int currentFrame() const { return frameCount_ ? currentFrame_ : 0; }
  void gotoAndStop(int frame);  // clamped to 1..frameCount
  bool playing() const { return playing_; }
  void setPlaying(bool playing);
  // Playing clips in this subtree, this node included: the tick skips subtrees without any.
  int playingInside() const { return playingInside_; }
  // A playing clip's step on the stage's tick number `tick`, looping; each frame shows for
  // `hold` ticks, and clips of one hold step on the same ticks, so they redraw together.
  void advanceFrame(std::uint64_t tick = 0);
  int hold() const { return hold_; }
  void setHold(int ticks) { hold_ = ticks < 1 ? 1 : ticks; }

  const Tint& tint() const { return tint_; }
  void setTint(const Tint& tint);

  double x() const { return x_; }
  double y() const { return y_; }
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  void setX(double x);
  void setY(double y);
  void setScaleX(double sx);
  void setScaleY(double sy);
  // The fixed part of the transform from the file, under x, y and the scale.
  const Matrix& fixedMatrix() const { return fixed_; }
  void setFixedMatrix(const Matrix& m) { fixed_ = m; }
  // Own units to the parent's: translate(x, y) * scale(sx, sy) * fixed.
  Matrix localMatrix() const;
  // Own units to the units of the top of the tree.
  Matrix matrixToTop() const;

  // Children in drawing order: the last is on top.
  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  Node& addChild(std::unique_ptr<Node> child);  // as the top child
  std::unique_ptr<Node> removeChild(Node& child);
  Node* childNamed(std::string_view name) const;  // sees through frame and state groups
  // Slash path from this node (`body/tops/dress_3`); nullptr when any step is missing.
  Node* find(std::string_view path) const;
  Node& top();  // the topmost ancestor (or this)

  // Shape leaves.
  const Shape* shape() const { return shape_.get(); }
  void setShape(std::shared_ptr<const Shape> shape) { shape_ = std::move(shape); }

  // Clicks: at most one subscription per handler identity; returns whether it was added.
  bool onClick(HandlerId id, ClickHandler handler);
  bool hasClickHandler(const HandlerId& id) const;
  struct Subscription {
    HandlerId id;
    ClickHandler handler;
  };
  const std::vector<Subscription>& clickHandlers() const { return clickHandlers_; }

  // Buttons, and clips with states: held down by a pointer (drawn in the down state). Buttons
  // have a hit area; buttons and clips the sound a click inside them plays.
  bool pressed() const { return pressed_; }
  void setPressed(bool pressed);
  const std::string& sound() const { return sound_; }
  void setSound(std::string sound) { sound_ = std::move(sound); }

  // The scene's root class, owned by its root node and destroyed before the children.
  RootClass* rootClass() const { return rootClass_.get(); }
  void setRootClass(std::unique_ptr<RootClass> rootClass);
  // Nodes with a root class in this subtree, this node included: a scene that hosts another
  // has one below it, found without a walk.
  int scenesInside() const { return scenesInside_; }

  // Line of the element in its file, for messages.
  int sourceLine() const { return sourceLine_; }
  void setSourceLine(int line) { sourceLine_ = line; }

  // The observer of the tree, set on its top node (the stage).
  void setObserver(TreeObserver* observer) { observer_ = observer; }
  TreeObserver* observer() const;

  // Groups only: recompute frameCount from the frame groups among the children.
  void updateFrameCount();

 private:
  template <class F>
  void change(F&& apply);
  // The subtree counts, on this node and every ancestor.
  void countInside(int playing, int scenes);

  Id id_;
  NodeKind kind_;
  Role role_ = Role::Child;
  ButtonState roleState_ = ButtonState::Up;
  int roleFrame_ = 0;
  std::string name_;
  bool visible_ = true;
  bool playing_ = false;
  int playingInside_ = 0;
  int scenesInside_ = 0;
  bool pressed_ = false;
  int frameCount_ = 0;
  int currentFrame_ = 1;
  int hold_ = 1;
  Tint tint_;
  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1;
  Matrix fixed_;
  Node* parent_ = nullptr;
  TreeObserver* observer_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::shared_ptr<const Shape> shape_;
  std::vector<Subscription> clickHandlers_;
  std::string sound_;
  std::unique_ptr<RootClass> rootClass_;
  int sourceLine_ = 0;
};

// A slash path of a node from an ancestor, for messages and the headless driver.
std::string pathFrom(const Node& ancestor, const Node& node);

}  // namespace platform
