// Whether a layer drawn ahead still holds: the same node, unchanged inside since, under the same
// mapping and offsets, for a window of the same size.
#include "platform/render/layer_ahead.hpp"

#include <cmath>

#include "platform/stage.hpp"

namespace platform {

namespace {

bool sameBox(const Rect& a, const Rect& b) {
  return a.contains(b) && b.contains(a);
}

}  // namespace

std::optional<DrawRoot> LayerAhead::arrivingRoot(const Stage& stage) {
  const ArrivingNode& arriving = stage.arriving();
  if (!arriving.node() || arriving.onStage() || !arriving.node()->visible() || !stage.visible()) {
    return std::nullopt;
  }
  // As the layer plan takes the stage's children.
  const Matrix m = stage.designToWindow();
  // A zero or non-finite determinant drops the node here just as planLayers drops it, so no image
  // is made that no frame would take.
  const double det = (m * arriving.node()->localMatrix()).determinant();
  if (!std::isfinite(det) || det == 0) return std::nullopt;
  // The root carries only the matrix and tint above the node; drawing it applies the node's own.
  return DrawRoot{arriving.node(), m, stage.tint()};
}

LayerAhead::Drawn LayerAhead::now(const Stage& stage, const DrawRoot& root, const Rect& window) {
  return {root.node->id(), stage.arriving().changes(), root.parentMatrix, root.tint, window};
}

bool LayerAhead::drawnFrom(const Drawn& d) const {
  return drawn_ && drawn_->node == d.node && drawn_->changes == d.changes &&
         drawn_->parentMatrix == d.parentMatrix && drawn_->tint == d.tint &&
         sameBox(drawn_->window, d.window);
}

// Ignores image_, so a node noted with a null image, or whose image was released or taken, is not
// drawn again until the note stops matching.
bool LayerAhead::pending(const Stage& stage, const Rect& window) const {
  const std::optional<DrawRoot> root = arrivingRoot(stage);
  return root && !drawnFrom(now(stage, *root, window));
}

bool LayerAhead::holds(const Stage& stage, const Rect& window) const {
  const std::optional<DrawRoot> root = arrivingRoot(stage);
  return image_ && root && drawnFrom(now(stage, *root, window));
}

void LayerAhead::keep(const Stage& stage, const Rect& window, std::unique_ptr<Canvas> image,
                      const Rect& extent) {
  const std::optional<DrawRoot> root = arrivingRoot(stage);
  // With no arriving root, the passed image is freed on return and the earlier note and image
  // stay.
  if (!root) return;
  drawn_ = now(stage, *root, window);
  image_ = std::move(image);
  extent_ = extent;
}

std::unique_ptr<Canvas> LayerAhead::take(const Stage& stage, const DrawRoot& root,
                                         const Rect& window, const Rect& extent) {
  // Compares the node directly because arrivingRoot gives nullopt once it is on the stage. The
  // extent must match too, since pixels lie relative to its corner: an image made at left 64 but
  // used at 128 would land 64 pixels off.
  if (!image_ || stage.arriving().node() != root.node || !drawnFrom(now(stage, root, window)) ||
      !sameBox(extent, extent_)) {
    return nullptr;
  }
  // Leaves image_ null, so a second take returns nullptr.
  return std::move(image_);
}

}  // namespace platform
