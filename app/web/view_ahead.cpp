// The view's frame off the page, and the changes since it was drawn as the view would draw them.
#include "app/web/view_ahead.hpp"

#include <algorithm>
#include <cmath>

#include "platform/drawn_bounds.hpp"
#include "platform/render/draw_tree.hpp"

namespace app {
namespace {

constexpr platform::Color kBackground{255, 255, 255};
// Boxes kept at most; past this the two that grow least together become one.
constexpr std::size_t kMostBoxes = 6;
// Changes over this share of the stage cost as much to draw again as the whole frame.
constexpr double kMostShare = 0.4;

double area(const platform::Rect& r) {
  return r.width() * r.height();
}

platform::Rect unite(platform::Rect a, const platform::Rect& b) {
  a.add(b);
  return a;
}

}  // namespace

ViewAhead::ViewAhead(platform::Stage& stage, BackSurface& back)
    : stage_(stage), back_(back), next_(stage.observer()) {
  stage_.setObserver(this);
}

ViewAhead::~ViewAhead() {
  stage_.setObserver(next_);
}

void ViewAhead::aim(const dressup::ViewValues& view) {
  if (view_ && *view_ == view) return;
  view_ = view;
  above_.clear();
  auto addAbove = [this](const platform::Node* node) {
    for (const platform::Node* n = node->parent(); n; n = n->parent()) above_.insert(n);
  };
  for (const auto& set : view.shown) addAbove(set.first);
  if (view.moved) addAbove(view.moved);
  restart();
}

void ViewAhead::drop() {
  view_.reset();
  above_.clear();
  restart();
}

void ViewAhead::restart() {
  idleFrames_ = 0;
  started_ = false;
  whole_ = false;
  from_.reset();
  damage_.clear();
  changing_.clear();
}

bool ViewAhead::drawPiece() {
  if (!view_ || stage_.windowWidth() < 1 || stage_.windowHeight() < 1) return false;
  // A node the view sets that was taken out of the tree (told before, never after): the view is
  // gone with it.
  if (!changing_.empty()) {
    drop();
    return false;
  }
  if (started_ && (stage_.windowWidth() != width_ || stage_.windowHeight() != height_)) restart();
  if (whole_) return refresh();
  platform::Canvas& back = back_.beginBack();
  PieceCanvas piece(back, from_, kPieceCost, kAreaDraws);
  drawInView([&] { platform::drawStage(piece, stage_, kBackground); });
  back.setClip(std::nullopt);
  back_.endBack();
  if (!piece.found()) {
    // Where this piece began is gone from the tree (a clip changed its frame).
    restart();
    return true;
  }
  if (!started_) {
    started_ = true;
    width_ = stage_.windowWidth();
    height_ = stage_.windowHeight();
  }
  from_ = piece.next();
  whole_ = !from_;
  return true;
}

// Now and then, what changed since is drawn into the frame, so that a tap has little to draw.
bool ViewAhead::refresh() {
  if (damage_.empty() || ++idleFrames_ < kFramesPerRefresh) return false;
  idleFrames_ = 0;
  platform::Canvas& back = back_.beginBack();
  drawInView([&] { drawChanges(back); });
  back_.endBack();
  damage_.clear();
  return true;
}

// The view's values set for the draw and the values before set back, exactly, with nobody told:
// to the stage nothing changed.
void ViewAhead::drawInView(const std::function<void()>& draw) {
  const dressup::ViewValues& view = *view_;
  stage_.setObserver(nullptr);
  std::vector<char> was;
  was.reserve(view.shown.size());
  for (const auto& [node, shown] : view.shown) {
    was.push_back(node->visible());
    node->setVisible(shown);
  }
  const double x = view.moved ? view.moved->x() : 0;
  if (view.moved) view.moved->setX(view.x);
  draw();
  if (view.moved) view.moved->setX(x);
  for (std::size_t i = view.shown.size(); i-- > 0;) view.shown[i].first->setVisible(was[i] != 0);
  stage_.setObserver(this);
}

bool ViewAhead::inView() const {
  if (!view_) return false;
  for (const auto& [node, shown] : view_->shown) {
    if (node->visible() != shown) return false;
  }
  return !view_->moved || view_->moved->x() == view_->x;
}

bool ViewAhead::show(platform::Canvas& page) {
  if (!whole_ || !inView() || stage_.everythingChanged() || stage_.windowWidth() != width_ ||
      stage_.windowHeight() != height_) {
    return false;
  }
  back_.showBack();
  drawChanges(page);
  ++shown_;
  return true;
}

// The changes since the frame was drawn, in whole pixels with a margin for antialiasing, as a
// damage redraw does.
void ViewAhead::drawChanges(platform::Canvas& canvas) {
  const platform::Matrix toWindow = stage_.designToWindow();
  const platform::Rect window = platform::Rect::of(0, 0, width_, height_);
  for (const platform::Rect& d : damage_) {
    const platform::Rect r = toWindow.apply(d);
    const platform::Rect pixels =
        platform::Rect::of(std::floor(r.left) - 2, std::floor(r.top) - 2, std::ceil(r.right) + 2,
                           std::ceil(r.bottom) + 2)
            .intersection(window);
    if (pixels.width() > 0 && pixels.height() > 0) {
      platform::drawStage(canvas, stage_, kBackground, pixels);
    }
  }
  canvas.setClip(std::nullopt);
}

ViewAhead::Own ViewAhead::ownOf(const platform::Node& n) {
  return {n.visible(),      n.x(),      n.y(), n.scaleX(), n.scaleY(), n.tint(),
          n.currentFrame(), n.pressed()};
}

void ViewAhead::nodeWillChange(const platform::Node& node) {
  if (next_) next_->nodeWillChange(node);
  note(node, true);
}

void ViewAhead::nodeDidChange(const platform::Node& node) {
  if (next_) next_->nodeDidChange(node);
  note(node, false);
}

const bool* ViewAhead::shownInView(const platform::Node& node) const {
  for (const auto& set : view_->shown) {
    if (set.first == &node) return &set.second;
  }
  return nullptr;
}

bool ViewAhead::hiddenInView(const platform::Node& node) const {
  for (const platform::Node* n = &node; n; n = n->parent()) {
    const bool* shown = shownInView(*n);
    if (shown && !*shown) return true;
  }
  return false;
}

void ViewAhead::note(const platform::Node& node, bool before) {
  if (!started_) return;
  // Nothing a hidden node does shows in the view.
  if (hiddenInView(node)) return;
  // The stage, or a node above those the view sets: the view itself may be another now.
  if (&node == &stage_ || above_.count(&node)) return drop();
  if (&node != view_->moved && !shownInView(node)) return addDamage(boxInView(node));
  // A shown node the view sets: its own value there is the view's, so a change of that alone
  // changes nothing in the view; any other is drawn again where it was and where it is.
  if (before) {
    changing_.push_back({&node, ownOf(node), boxInView(node)});
    return;
  }
  auto it = std::find_if(changing_.begin(), changing_.end(),
                         [&](const Changing& c) { return c.node == &node; });
  if (it != changing_.end()) {
    Own was = it->own, now = ownOf(node);
    if (&node == view_->moved) was.x = now.x = 0;
    if (shownInView(node)) was.visible = now.visible = true;
    const platform::Rect box = it->box;
    changing_.erase(it);
    if (was == now) return;
    addDamage(box);
  }
  addDamage(boxInView(node));
}

// drawnBounds as the view draws the node: shown by the view's flags, the moved node at its x.
platform::Rect ViewAhead::boxInView(const platform::Node& node) const {
  for (const platform::Node* n = &node; n; n = n->parent()) {
    const bool* shown = shownInView(*n);
    if (!(shown ? *shown : n->visible())) return {};
    if (n->parent() && !platform::childDrawn(*n->parent(), *n)) return {};
  }
  if (!node.parent()) return {};
  auto local = [this](const platform::Node& n) {
    const platform::Matrix m = n.localMatrix();
    return &n == view_->moved ? platform::Matrix::translate(view_->x - n.x(), 0) * m : m;
  };
  platform::Matrix m = local(node);
  for (const platform::Node* n = node.parent(); n && n->parent(); n = n->parent()) {
    m = local(*n) * m;
  }
  return platform::drawnBoundsUnder(node, m);
}

// Boxes that overlap become one; past the most, a new box joins the one it grows least.
void ViewAhead::addDamage(const platform::Rect& box) {
  if (box.empty()) return;
  platform::Rect r = box;
  for (auto it = damage_.begin(); it != damage_.end();) {
    if (it->intersects(r)) {
      r.add(*it);
      damage_.erase(it);
      it = damage_.begin();
    } else {
      ++it;
    }
  }
  if (damage_.size() < kMostBoxes) {
    damage_.push_back(r);
  } else {
    auto grows = [&](const platform::Rect& d) { return area(unite(d, r)) - area(d); };
    std::min_element(damage_.begin(), damage_.end(), [&](const auto& a, const auto& b) {
      return grows(a) < grows(b);
    })->add(r);
  }
  const platform::Rect design =
      platform::Rect::of(0, 0, stage_.designWidth(), stage_.designHeight());
  double covered = 0;
  for (const platform::Rect& d : damage_) covered += area(d.intersection(design));
  if (covered > kMostShare * area(design)) restart();
}

}  // namespace app
