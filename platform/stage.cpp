// The stage maps design units to window pixels and watches its tree for changes, so that front
// ends redraw only when something changed.
#include "platform/stage.hpp"

#include <algorithm>

namespace platform {

Stage::Stage() : Node(NodeKind::Clip, "stage") {
  setObserver(this);
}

Stage::~Stage() {
  // Children may still report changes while they go; nobody listens any more.
  setObserver(nullptr);
}

void Stage::setDesignSize(double width, double height) {
  designWidth_ = width;
  designHeight_ = height;
  invalidateAll();
}

void Stage::setWindowSize(int width, int height) {
  if (width == windowWidth_ && height == windowHeight_) return;
  windowWidth_ = std::max(width, 1);
  windowHeight_ = std::max(height, 1);
  invalidateAll();
}

void Stage::setAlign(StageAlign align) {
  if (align_ == align) return;
  align_ = align;
  invalidateAll();
}

void Stage::setScaleMode(ScaleMode mode) {
  if (scaleMode_ == mode) return;
  scaleMode_ = mode;
  invalidateAll();
}

double Stage::fitScaleX() const {
  if (scaleMode_ == ScaleMode::ExactFit && designWidth_ > 0) return windowWidth_ / designWidth_;
  return 1;
}

double Stage::fitScaleY() const {
  if (scaleMode_ == ScaleMode::ExactFit && designHeight_ > 0) return windowHeight_ / designHeight_;
  return 1;
}

Matrix Stage::designToWindow() const {
  double ox = 0, oy = 0;
  if (scaleMode_ == ScaleMode::NoScale && align_ == StageAlign::Center) {
    ox = (windowWidth_ - designWidth_) / 2;
    oy = (windowHeight_ - designHeight_) / 2;
  }
  return Matrix::translate(ox, oy) * Matrix::scale(fitScaleX(), fitScaleY());
}

Point Stage::windowToDesign(Point windowPixel) const {
  return designToWindow().inverse().apply(windowPixel);
}

bool Stage::onTick(HandlerId id, std::function<void()> handler) {
  for (const auto& t : tickHandlers_) {
    if (t.id == id) return false;
  }
  tickHandlers_.push_back({std::move(id), std::move(handler)});
  return true;
}

namespace {

void advancePlaying(Node& node) {
  if (!node.visible()) return;
  if (node.playing()) node.advanceFrame();
  for (const auto& c : node.children()) advancePlaying(*c);
}

}  // namespace

void Stage::tick() {
  const auto handlers = tickHandlers_;
  for (const auto& t : handlers) t.handler();
  advancePlaying(*this);
}

void Stage::nodeWillChange(const Node&) {
  invalidateAll();
}

void Stage::nodeDidChange(const Node&) {
  invalidateAll();
}

void Stage::invalidateAll() {
  dirty_ = true;
  damage_ = Rect::of(0, 0, designWidth_, designHeight_);
}

}  // namespace platform
