// The stage: the top of the display tree, its design size, the window it is stretched over and
// the per-frame tick. Clicks bubble up to it last.
#pragma once

#include <functional>
#include <vector>

#include "platform/arriving_node.hpp"
#include "platform/click.hpp"
#include "platform/geometry.hpp"
#include "platform/node.hpp"

namespace platform {

enum class StageAlign : std::uint8_t { Center, TopLeft };
enum class ScaleMode : std::uint8_t { NoScale, ExactFit };

class Stage : public Node, private TreeObserver {
 public:
  Stage();
  ~Stage() override;

  void setDesignSize(double width, double height);
  double designWidth() const { return designWidth_; }
  double designHeight() const { return designHeight_; }
  void setWindowSize(int width, int height);
  int windowWidth() const { return windowWidth_; }
  int windowHeight() const { return windowHeight_; }

  StageAlign align() const { return align_; }
  void setAlign(StageAlign align);
  ScaleMode scaleMode() const { return scaleMode_; }
  void setScaleMode(ScaleMode mode);

  // Design units to window pixels, and back.
  Matrix designToWindow() const;
  Point windowToDesign(Point windowPixel) const;
  // The factors of the mapping, window pixels per design unit.
  double fitScaleX() const;
  double fitScaleY() const;

  // While a modal node (a full-screen advert) is set, clicks reach only it and its insides.
  void setModal(Node* node) { modal_ = node; }
  Node* modal() const { return modal_; }
  // The node about to be added on top (an advert loaded and not shown), from then until it goes:
  // a renderer may draw it ahead. Whoever sets it clears it before the node goes.
  void setArriving(Node* node) { arriving_.set(node); }
  const ArrivingNode& arriving() const { return arriving_; }

  // The node a click at a window pixel lands on: hit testing in design units, inside the modal
  // node alone while one is set. nullptr when nothing is hit. Every front end taps through it.
  Node* targetAt(Point windowPixel);

  // Per-frame tick: subscribed handlers run, then playing clips advance.
  bool onTick(HandlerId id, std::function<void()> handler);
  void tick();

  // Whether something changed since the last markDrawn (a change of the tree or of the mapping),
  // even where the change draws nothing.
  bool dirty() const { return dirty_; }
  void markDrawn();
  // The area of the change, in design units, since the last markDrawn: the union of
  // damageRects(). Empty while nothing is damaged.
  const Rect& damage() const { return damage_; }
  // The same area as a few boxes, so that two small changes far apart redraw little.
  const std::vector<Rect>& damageRects() const { return damageRects_; }
  // Whether the next frame draws the whole window: at start, after a new mapping, and when the
  // damage covers most of the design area.
  bool fullRedraw() const { return full_; }
  // Whether nothing drawn before holds any more: a new mapping, or a change of the stage itself.
  // Wide damage alone draws everything but keeps what did not change.
  bool everythingChanged() const { return invalidated_; }

  // For a renderer that keeps layers: the nodes whose children it keeps as layers (set after
  // each frame), and since the last markDrawn, the box each layer's changes cover. A change of
  // one of those parents themselves reaches every layer under them: its layer is null.
  struct LayerChange {
    const Node* layer = nullptr;
    Rect box;  // design units
    // The children of the layer's node the changes lie in, by identity, and whether the node
    // itself changed (then all of it did).
    std::vector<Node::Id> parts;
    bool itself = false;
  };
  void setLayerParents(std::vector<const Node*> parents) { layerParents_ = std::move(parents); }
  const std::vector<LayerChange>& layerChanges() const { return layerChanges_; }

 private:
  void nodeWillChange(const Node& node) override;
  void nodeDidChange(const Node& node) override;
  void recordChange(const Node& node);
  void invalidateAll();
  void markWide();  // the damage is the whole design area
  void addDamage(const Rect& box);
  void addLayerChange(const Node& node, const Rect& box);

  double designWidth_ = 0, designHeight_ = 0;
  int windowWidth_ = 0, windowHeight_ = 0;
  StageAlign align_ = StageAlign::Center;
  ScaleMode scaleMode_ = ScaleMode::NoScale;
  struct TickSubscription {
    HandlerId id;
    std::function<void()> handler;
  };
  std::vector<TickSubscription> tickHandlers_;
  Node* modal_ = nullptr;
  ArrivingNode arriving_;
  std::uint64_t ticks_ = 0;  // ticks so far: held clips step on multiples of their hold
  bool dirty_ = true;
  bool full_ = true;
  bool invalidated_ = true;
  Rect damage_;
  std::vector<Rect> damageRects_;
  std::vector<const Node*> layerParents_;
  std::vector<LayerChange> layerChanges_;
};

}  // namespace platform
