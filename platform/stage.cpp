// The stage maps design units to window pixels and watches its tree for changes, so that front
// ends redraw only when something changed.
#include "platform/stage.hpp"

#include <algorithm>

#include "platform/drawn_bounds.hpp"
#include "platform/hit_test.hpp"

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

Node* Stage::targetAt(Point windowPixel) {
  const Point design = windowToDesign(windowPixel);
  if (!modal_) return hitTest(*this, design);
  // The modal node is tested in its own units: through its matrix (the advert is stretched).
  return hitTest(*modal_, modal_->matrixToTop().inverse().apply(design));
}

bool Stage::onTick(HandlerId id, std::function<void()> handler) {
  for (const auto& t : tickHandlers_) {
    if (t.id == id) return false;
  }
  tickHandlers_.push_back({std::move(id), std::move(handler)});
  return true;
}

namespace {

void advancePlaying(Node& node, std::uint64_t tick) {
  if (!node.visible() || node.playingInside() == 0) return;
  if (node.playing()) node.advanceFrame(tick);
  for (const auto& c : node.children()) advancePlaying(*c, tick);
}

}  // namespace

void Stage::tick() {
  const auto handlers = tickHandlers_;
  for (const auto& t : handlers) t.handler();
  advancePlaying(*this, ++ticks_);
}

namespace {

// More boxes than this cost more in repeated tree walks than they save in pixels.
constexpr std::size_t kMaxDamageRects = 6;
// Damage over this share of the design area redraws everything.
constexpr double kFullShare = 0.6;

double area(const Rect& r) {
  return r.width() * r.height();
}

Rect unite(Rect a, const Rect& b) {
  a.add(b);
  return a;
}

}  // namespace

// Before and after a change: the node's drawn box then and now, so both the old and the new
// pixels are redrawn. A node that draws nothing adds nothing, though the change still counts.
void Stage::nodeWillChange(const Node& node) {
  if (arriving_.onStage()) arriving_.nodeWillChange(node);
  recordChange(node);
}

void Stage::nodeDidChange(const Node& node) {
  if (arriving_.onStage()) arriving_.nodeDidChange(node);
  recordChange(node);
}

void Stage::recordChange(const Node& node) {
  dirty_ = true;
  if (invalidated_) return;
  if (&node == this) return invalidateAll();
  const bool layered = !layerParents_.empty();
  if (full_ && !layered) return;
  const Rect box = drawnBounds(node);
  if (layered) addLayerChange(node, box);
  if (!full_) addDamage(box);
}

// The layer of a change is the child of a layer parent that holds the node; one box per layer.
void Stage::addLayerChange(const Node& node, const Rect& box) {
  if (box.empty() || layerParents_.empty()) return;
  auto isParent = [this](const Node* n) {
    return std::find(layerParents_.begin(), layerParents_.end(), n) != layerParents_.end();
  };
  const Node* layer = nullptr;
  const Node* part = nullptr;  // the child of the layer on the way down to the node
  for (const Node* n = &node; n && !isParent(n); part = n, n = n->parent()) {
    if (isParent(n->parent())) {
      layer = n;
      break;
    }
  }
  auto it = std::find_if(layerChanges_.begin(), layerChanges_.end(),
                         [&](const LayerChange& c) { return c.layer == layer; });
  if (it == layerChanges_.end()) {
    layerChanges_.push_back({layer, box, {}, false});
    it = layerChanges_.end() - 1;
  } else {
    it->box.add(box);
  }
  if (!layer) return;
  if (!part) {
    it->itself = true;
  } else if (std::find(it->parts.begin(), it->parts.end(), part->id()) == it->parts.end()) {
    it->parts.push_back(part->id());
  }
}

void Stage::markDrawn() {
  dirty_ = false;
  full_ = false;
  invalidated_ = false;
  damage_ = {};
  damageRects_.clear();
  layerChanges_.clear();
}

void Stage::invalidateAll() {
  dirty_ = true;
  invalidated_ = true;
  markWide();
}

void Stage::markWide() {
  full_ = true;
  damage_ = Rect::of(0, 0, designWidth_, designHeight_);
  damageRects_.assign(1, damage_);
}

void Stage::addDamage(const Rect& box) {
  if (box.empty()) return;
  // Boxes that overlap enough become one; past the limit, the pair that grows least merges.
  Rect r = box;
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < damageRects_.size(); ++i) {
      const Rect& o = damageRects_[i];
      if (area(unite(r, o)) <= area(r) + area(o)) {
        r.add(o);
        damageRects_.erase(damageRects_.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
    }
  }
  damageRects_.push_back(r);
  while (damageRects_.size() > kMaxDamageRects) {
    std::size_t bi = 0, bj = 1;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < damageRects_.size(); ++i) {
      for (std::size_t j = i + 1; j < damageRects_.size(); ++j) {
        const double growth = area(unite(damageRects_[i], damageRects_[j])) -
                              area(damageRects_[i]) - area(damageRects_[j]);
        if (growth < best) best = growth, bi = i, bj = j;
      }
    }
    damageRects_[bi].add(damageRects_[bj]);
    damageRects_.erase(damageRects_.begin() + static_cast<std::ptrdiff_t>(bj));
  }
  damage_.add(box);
  const Rect design = Rect::of(0, 0, designWidth_, designHeight_);
  double covered = 0;
  for (const Rect& d : damageRects_) covered += area(d.intersection(design));
  if (area(design) > 0 && covered >= kFullShare * area(design)) markWide();
}

}  // namespace platform
