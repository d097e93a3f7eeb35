// A frame kept as layers: the children of the scenes that host another scene (the menu around
// the doll scene, the doll scene itself) are each kept as a transparent image of their own
// size, and a frame is those images composited. A change redraws only the layer it falls in,
// and only where it changed; the rest is a copy. Backends that keep no layers (the browser for
// now) are drawn as before, straight from the tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/render/canvas.hpp"
#include "platform/render/layer_ahead.hpp"
#include "platform/tint.hpp"

namespace platform {

class Node;
class Stage;

class LayeredFrame {
 public:
  // Draws what changed into `target`, which holds the last frame this drew unless
  // `everything` is set (a new canvas): returns the surface pixels to present. The caller then
  // calls stage.markDrawn(). Pixel for pixel within one level of a full redraw.
  std::vector<Rect> draw(Canvas& target, Stage& stage, Color background = {255, 255, 255},
                         bool everything = false);

  // Layers not drawn yet (after a new mapping, a new scene, an advert): the frame was drawn
  // straight from the tree, and they are drawn whole here, while the game waits for input; then
  // the stage's arriving node, ahead, so that the frame it appears in is a copy. One of these a
  // call. Nothing to do while the stage has changes not drawn.
  bool hasPendingWork(const Stage& stage) const;
  void finishPendingWork(const Stage& stage);

  // The bytes the layer images hold now, spare ones, those under a cover and one drawn ahead
  // included; kept within kMemoryBudget but for the layers on show and the one drawn ahead, and
  // all of them within kMemoryLimit while one is drawn ahead (it goes first over it).
  std::size_t layerBytes() const;
  std::size_t layerCount() const { return layers_.size(); }
  static constexpr std::size_t kMemoryBudget = 48u << 20;
  static constexpr std::size_t kMemoryLimit = 64u << 20;

 private:
  struct Layer {
    const Node* node = nullptr;
    std::unique_ptr<Canvas> image;
    Rect extent;                        // the image's place in surface pixels
    std::vector<Rect> redraw;           // this frame's boxes to draw again, in the image's pixels
    std::optional<Rect> cover;          // where it hides everything below, surface pixels
    Rect drawn;                         // the box of what it draws, surface pixels
    std::optional<Matrix> coverMatrix;  // the node's units to surface pixels both hold for
    bool hidden = false;                // wholly under a cover above it
    bool stale = false;                 // its image is not drawn yet
    // The node's children drawn before the one that keeps changing (the doll under the garment
    // a swatch tints), so that redrawing that child starts from them instead of from nothing.
    // Full rows of the image (the scan converter sees whole rows), from `baseTop` down.
    std::unique_ptr<Canvas> base;
    int baseTop = 0;
    std::uint64_t baseFrom = 0;  // identity of the first child not in it
    Matrix baseMatrix;           // the node's parent's units to image pixels it was drawn under
    Tint baseTint;
    bool baseStale = false;      // not drawn yet
    std::size_t redrawFrom = 0;  // this frame: its redraw starts at this child, over the base
  };
  bool layersPending() const;
  void drawAhead(const Stage& stage);
  // An image of that size: a spare one, else a new one like `target`.
  std::unique_ptr<Canvas> takeImage(Canvas& target, int width, int height);
  void trimSpares();
  void dropBase(Layer& layer);
  // Whether this frame's redraw of `layer` starts from its base, which it keeps, makes or drops.
  void planBase(Layer& layer, const Stage& stage, Canvas& target, const Matrix& parentToImage,
                const Tint& tint);

  std::optional<bool> keepsLayers_;  // whether the target's backend keeps layers
  std::unique_ptr<Canvas> maker_;    // a canvas of the target's backend, to make images like it
  Rect window_;                      // the last frame's surface pixels
  LayerAhead ahead_;
  std::vector<Layer> layers_;
  // Images of layers that went (a scene switch, an advert over the game), for the next ones.
  std::vector<std::unique_ptr<Canvas>> spares_;
};

}  // namespace platform
