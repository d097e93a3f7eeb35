// The display tree's nodes. Every change goes through change(), which reports it to the tree's
// observer before and after, so the stage knows both the old and the new area.
#include "platform/node.hpp"

#include <algorithm>
#include <atomic>

#include "platform/root_class.hpp"

namespace platform {

namespace {
std::atomic<Node::Id> lastId{0};
}

Node::Node(NodeKind kind, std::string name) : id_(++lastId), kind_(kind), name_(std::move(name)) {}

Node::~Node() {
  // The root class points into the children: it goes first.
  rootClass_.reset();
}

template <class F>
void Node::change(F&& apply) {
  TreeObserver* obs = observer();
  if (obs) obs->nodeWillChange(*this);
  apply();
  if (obs) obs->nodeDidChange(*this);
}

void Node::setFrameRole(int frame) {
  role_ = Role::Frame;
  roleFrame_ = frame;
}

void Node::setStateRole(ButtonState state) {
  role_ = Role::State;
  roleState_ = state;
}

void Node::setVisible(bool visible) {
  if (visible_ == visible) return;
  change([&] { visible_ = visible; });
}

bool Node::shownInTree() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->visible_) return false;
  }
  return true;
}

void Node::setPlaying(bool playing) {
  if (playing == playing_) return;
  playing_ = playing;
  countInside(playing ? 1 : -1, 0);
}

void Node::countInside(int playing, int scenes) {
  for (Node* n = this; n; n = n->parent_) {
    n->playingInside_ += playing;
    n->scenesInside_ += scenes;
  }
}

void Node::gotoAndStop(int frame) {
  setPlaying(false);
  if (frameCount_ == 0) return;
  frame = std::clamp(frame, 1, frameCount_);
  if (frame == currentFrame_) return;
  change([&] { currentFrame_ = frame; });
}

void Node::advanceFrame(std::uint64_t tick) {
  if (!playing_ || frameCount_ < 2) return;
  if (tick % static_cast<std::uint64_t>(hold_) != 0) return;
  change([&] { currentFrame_ = currentFrame_ % frameCount_ + 1; });
}

void Node::setTint(const Tint& tint) {
  if (tint_ == tint) return;
  change([&] { tint_ = tint; });
}

void Node::setX(double x) {
  if (x_ == x) return;
  change([&] { x_ = x; });
}

void Node::setY(double y) {
  if (y_ == y) return;
  change([&] { y_ = y; });
}

void Node::setScaleX(double sx) {
  if (scaleX_ == sx) return;
  change([&] { scaleX_ = sx; });
}

void Node::setScaleY(double sy) {
  if (scaleY_ == sy) return;
  change([&] { scaleY_ = sy; });
}

void Node::setPressed(bool pressed) {
  if (pressed_ == pressed) return;
  change([&] { pressed_ = pressed; });
}

Matrix Node::localMatrix() const {
  return Matrix::translate(x_, y_) * Matrix::scale(scaleX_, scaleY_) * fixed_;
}

Matrix Node::matrixToTop() const {
  Matrix m = localMatrix();
  for (const Node* n = parent_; n && n->parent_; n = n->parent_) m = n->localMatrix() * m;
  return m;
}

Node& Node::addChild(std::unique_ptr<Node> child) {
  Node& added = *child;
  TreeObserver* obs = observer();
  child->parent_ = this;
  children_.push_back(std::move(child));
  if (added.playingInside_ || added.scenesInside_) {
    countInside(added.playingInside_, added.scenesInside_);
  }
  if (obs) obs->nodeDidChange(added);
  return added;
}

std::unique_ptr<Node> Node::removeChild(Node& child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const std::unique_ptr<Node>& c) { return c.get() == &child; });
  if (it == children_.end()) return nullptr;
  if (TreeObserver* obs = observer()) obs->nodeWillChange(child);
  std::unique_ptr<Node> removed = std::move(*it);
  children_.erase(it);
  removed->parent_ = nullptr;
  if (removed->playingInside_ || removed->scenesInside_) {
    countInside(-removed->playingInside_, -removed->scenesInside_);
  }
  return removed;
}

Node* Node::childNamed(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->role_ != Role::Child) {
      if (Node* inner = c->childNamed(name)) return inner;
    } else if (c->name_ == name) {
      return c.get();
    }
  }
  return nullptr;
}

Node* Node::find(std::string_view path) const {
  const Node* n = this;
  while (n && !path.empty()) {
    const auto slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    if (step.empty()) return nullptr;
    n = n->childNamed(step);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(n);
}

Node* Node::findId(Id id) {
  if (id_ == id) return this;
  for (const auto& c : children_) {
    if (Node* found = c->findId(id)) return found;
  }
  return nullptr;
}

Node& Node::top() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return *n;
}

bool Node::onClick(HandlerId id, ClickHandler handler) {
  if (hasClickHandler(id)) return false;
  clickHandlers_.push_back({std::move(id), std::move(handler)});
  return true;
}

bool Node::hasClickHandler(const HandlerId& id) const {
  return std::any_of(clickHandlers_.begin(), clickHandlers_.end(),
                     [&](const Subscription& s) { return s.id == id; });
}

void Node::setRootClass(std::unique_ptr<RootClass> rootClass) {
  const int change = (rootClass ? 1 : 0) - (rootClass_ ? 1 : 0);
  rootClass_ = std::move(rootClass);
  if (change) countInside(0, change);
}

TreeObserver* Node::observer() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n->observer_;
}

void Node::updateFrameCount() {
  int count = 0;
  for (const auto& c : children_) {
    if (c->role_ == Role::Frame) count = std::max(count, c->roleFrame_);
  }
  frameCount_ = count;
  currentFrame_ = 1;
}

std::string pathFrom(const Node& ancestor, const Node& node) {
  std::vector<const Node*> steps;
  for (const Node* n = &node; n && n != &ancestor; n = n->parent()) {
    if (n->role() == Role::Child) steps.push_back(n);
  }
  std::string path;
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->name();
  }
  return path;
}

}  // namespace platform
