// Layers: which nodes are layers, where their images lie, what each frame draws again in them,
// and the compositing of their images into the frame, in row bands like any tall redraw.
#include "platform/render/layered_frame.hpp"

#include <algorithm>
#include <cmath>

#include "platform/node.hpp"
#include "platform/render/band_pool.hpp"
#include "platform/render/draw_tree.hpp"
#include "platform/render/layer_plan.hpp"
#include "platform/render/opaque_cover.hpp"
#include "platform/stage.hpp"

namespace platform {

namespace {

// Room around a layer's drawn box, so that small changes of its size keep its image.
constexpr int kExtentStep = 64;
// Fewer rows than this are composited on one thread.
constexpr int kMinCompositeRows = 96;

std::size_t imageBytes(const Canvas& image) {
  return static_cast<std::size_t>(image.width()) * image.height() * 4;
}

Rect wholePixels(const Rect& r, int margin) {
  return Rect::of(std::floor(r.left) - margin, std::floor(r.top) - margin,
                  std::ceil(r.right) + margin, std::ceil(r.bottom) + margin);
}

bool hasArea(const Rect& r) {
  return !r.empty() && r.width() > 0 && r.height() > 0;
}

// What of `extent` is not hidden by a cover above it, where that is a box.
Rect uncovered(Rect extent, const Rect& cover) {
  if (cover.left <= extent.left && cover.right >= extent.right) {
    if (cover.top <= extent.top) extent.top = std::max(extent.top, cover.bottom);
    if (cover.bottom >= extent.bottom) extent.bottom = std::min(extent.bottom, cover.top);
  }
  if (cover.top <= extent.top && cover.bottom >= extent.bottom) {
    if (cover.left <= extent.left) extent.left = std::max(extent.left, cover.right);
    if (cover.right >= extent.right) extent.right = std::min(extent.right, cover.left);
  }
  return hasArea(extent) ? extent : Rect{};
}

}  // namespace

std::size_t LayeredFrame::layerBytes() const {
  std::size_t bytes = 0;
  for (const Layer& l : layers_) {
    if (l.image) bytes += imageBytes(*l.image);
  }
  for (const auto& spare : spares_) bytes += imageBytes(*spare);
  return bytes;
}

bool LayeredFrame::hasPendingWork() const {
  return std::any_of(layers_.begin(), layers_.end(),
                     [](const Layer& l) { return l.stale && l.image && !l.hidden; });
}

void LayeredFrame::finishPendingWork(const Stage& stage) {
  if (stage.dirty() || !hasPendingWork()) return;  // the next frame sees to it
  const std::vector<PlannedLayer> planned = planLayers(stage).layers;
  std::vector<RootsDraw> draws;
  for (Layer& layer : layers_) {
    if (!layer.stale || !layer.image || layer.hidden) continue;
    auto p = std::find_if(planned.begin(), planned.end(),
                          [&](const PlannedLayer& q) { return q.root.node == layer.node; });
    if (p == planned.end()) continue;
    DrawRoot root = p->root;
    root.parentMatrix =
        Matrix::translate(-layer.extent.left, -layer.extent.top) * root.parentMatrix;
    draws.push_back({layer.image.get(), {root}, std::nullopt, nullptr});
    layer.stale = false;
  }
  drawRootsAtOnce(draws);
}

std::unique_ptr<Canvas> LayeredFrame::takeImage(Canvas& target, int width, int height) {
  for (auto it = spares_.begin(); it != spares_.end(); ++it) {
    if ((*it)->width() == width && (*it)->height() == height) {
      std::unique_ptr<Canvas> image = std::move(*it);
      spares_.erase(it);
      return image;
    }
  }
  return target.makeLayer(width, height);
}

void LayeredFrame::trimSpares() {
  // The largest go first; what is left stays within the budget with the layers in use.
  std::sort(spares_.begin(), spares_.end(),
            [](const auto& a, const auto& b) { return imageBytes(*a) < imageBytes(*b); });
  while (!spares_.empty() && layerBytes() > kMemoryBudget) spares_.pop_back();
  // Then the layers kept under a cover (the advert): drawn again when they show.
  for (Layer& layer : layers_) {
    if (layerBytes() <= kMemoryBudget) break;
    if (layer.hidden) layer.image.reset();
  }
}

std::vector<Rect> LayeredFrame::draw(Canvas& target, Stage& stage, Color background,
                                     bool everything) {
  const Rect window = Rect::of(0, 0, target.width(), target.height());
  if (!keepsLayers_) keepsLayers_ = target.makeLayer(1, 1) != nullptr;
  if (!*keepsLayers_) return drawDamage(target, stage, background, everything);
  // A new target needs every pixel composited; a new mapping, every layer drawn again.
  const bool invalid = stage.everythingChanged();
  const bool full = everything || invalid;
  const Matrix toWindow = stage.designToWindow();

  // This frame's layers, matched with last frame's by node.
  LayerPlan plan = planLayers(stage);
  const std::vector<PlannedLayer>& planned = plan.layers;
  std::vector<Layer> layers;
  for (const PlannedLayer& p : planned) {
    auto same = std::find_if(layers_.begin(), layers_.end(),
                             [&](const Layer& l) { return l.node == p.root.node && l.image; });
    Layer layer;
    if (same != layers_.end()) layer = std::move(*same);
    layer.node = p.root.node;
    layers.push_back(std::move(layer));
  }
  for (Layer& gone : layers_) {
    if (gone.image) spares_.push_back(std::move(gone.image));
  }
  layers_ = std::move(layers);

  // Where each layer's pixels lie, less what layers above it hide; what it draws again.
  const std::vector<Rect> damage = full ? std::vector<Rect>{window} : damagePixelRects(stage);
  for (std::size_t i = layers_.size(); i-- > 0;) {
    Layer& layer = layers_[i];
    const DrawRoot& root = planned[i].root;
    // Its own changes, and those of the parents above all layers.
    Rect changed;
    for (const Stage::LayerChange& c : stage.layerChanges()) {
      if (c.layer == nullptr || c.layer == layer.node) changed.add(c.box);
    }
    // Its cover walks the whole layer: found again only when something in it changed.
    const Matrix toSurface = root.parentMatrix * root.node->localMatrix();
    if (invalid || !changed.empty() || layer.coverMatrix != toSurface) {
      layer.cover = opaqueCover(*root.node, toSurface);
      layer.coverMatrix = toSurface;
    }
    Rect wanted = wholePixels(planned[i].drawn, 2).intersection(window);
    for (std::size_t above = i + 1; above < layers_.size() && hasArea(wanted); ++above) {
      if (layers_[above].cover) wanted = uncovered(wanted, *layers_[above].cover);
    }
    layer.redraw.clear();
    layer.hidden = !hasArea(wanted);
    if (layer.hidden) {
      // Hidden by what is above (an advert): kept as it is for when it shows again, unless it
      // changes meanwhile.
      if (layer.image && (invalid || !changed.empty())) spares_.push_back(std::move(layer.image));
      continue;
    }
    if (!layer.image || !layer.extent.contains(wanted) || invalid || layer.stale) {
      // To be drawn whole, into an image with room to grow: later, when the game is idle.
      Rect extent = wanted;
      if (layer.image) extent.add(layer.extent);
      extent = Rect::of(std::floor(extent.left / kExtentStep) * kExtentStep,
                        std::floor(extent.top / kExtentStep) * kExtentStep,
                        std::ceil(extent.right / kExtentStep) * kExtentStep,
                        std::ceil(extent.bottom / kExtentStep) * kExtentStep)
                   .intersection(window);
      const int w = static_cast<int>(extent.width()), h = static_cast<int>(extent.height());
      if (!layer.image || layer.image->width() != w || layer.image->height() != h) {
        if (layer.image) spares_.push_back(std::move(layer.image));
        layer.image = takeImage(target, w, h);
      }
      if (!layer.image) {
        layers_.clear();
        spares_.clear();
        return drawDamage(target, stage, background, true);
      }
      layer.extent = extent;
      layer.stale = true;
      continue;
    }
    if (changed.empty()) continue;
    const Rect changedPixels = wholePixels(toWindow.apply(changed), 2);
    for (const Rect& d : damage) {
      const Rect r = d.intersection(changedPixels).intersection(layer.extent);
      if (hasArea(r)) {
        layer.redraw.push_back(Rect::of(r.left - layer.extent.left, r.top - layer.extent.top,
                                        r.right - layer.extent.left, r.bottom - layer.extent.top));
      }
    }
  }
  trimSpares();

  // A frame that needs a layer not drawn yet is drawn straight from the tree, as fast as that
  // goes; the layers it changed are drawn whole when the game is idle.
  bool direct = false;
  for (const Layer& layer : layers_) {
    if (!layer.stale || layer.hidden) continue;
    for (const Rect& d : damage) direct = direct || hasArea(d.intersection(layer.extent));
  }
  if (direct) {
    for (Layer& layer : layers_) {
      if (!layer.redraw.empty()) layer.stale = true;
      layer.redraw.clear();
    }
    stage.setLayerParents(std::move(plan.parents));
    return drawDamage(target, stage, background, full);
  }

  // Each layer drawn again where it changed, in its own pixels, all at once.
  std::vector<RootsDraw> draws;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    Layer& layer = layers_[i];
    if (!layer.image || layer.stale || layer.redraw.empty()) continue;
    DrawRoot root = planned[i].root;
    root.parentMatrix =
        Matrix::translate(-layer.extent.left, -layer.extent.top) * root.parentMatrix;
    const bool whole = layer.redraw.size() == 1 &&
                       layer.redraw[0].width() >= layer.image->width() &&
                       layer.redraw[0].height() >= layer.image->height();
    draws.push_back({layer.image.get(), {root}, std::nullopt, whole ? nullptr : &layer.redraw});
  }
  drawRootsAtOnce(draws);
  // The frame: in each damaged box, from the top-most layer that hides the box on up.
  auto compose = [&](Canvas& into, const Rect& box) {
    std::size_t first = 0;
    bool hidden = false;
    for (std::size_t i = layers_.size(); i-- > 0;) {
      const Layer& l = layers_[i];
      if (l.image && !l.hidden && !l.stale && l.cover && l.cover->contains(box) &&
          l.extent.contains(box)) {
        first = i;
        hidden = true;
        break;
      }
    }
    if (!hidden) {
      into.setClip(box);
      into.clear(background);
      into.setClip(std::nullopt);
    }
    for (std::size_t i = first; i < layers_.size(); ++i) {
      const Layer& l = layers_[i];
      if (!l.image || l.hidden || l.stale) continue;
      const Rect part = box.intersection(l.extent);
      if (!hasArea(part)) continue;
      into.composite(*l.image, static_cast<int>(l.extent.left), static_cast<int>(l.extent.top),
                     part, hidden && i == first);
    }
  };
  for (const Rect& box : damage) {
    const int top = static_cast<int>(box.top), bottom = static_cast<int>(box.bottom);
    BandPool& pool = BandPool::shared();
    const int count = std::min(pool.threads(), (bottom - top) / kMinCompositeRows);
    std::vector<std::unique_ptr<Canvas>> bands;
    for (int b = 0; b < count; ++b) {
      bands.push_back(
          target.band(top + (bottom - top) * b / count, top + (bottom - top) * (b + 1) / count));
      if (!bands.back()) break;
    }
    if (count < 2 || !bands.back()) {
      bands.clear();
      compose(target, box);
      continue;
    }
    pool.run(count, [&](int b) {
      const Rect rows = Rect::of(box.left, top + (bottom - top) * b / count, box.right,
                                 top + (bottom - top) * (b + 1) / count);
      compose(*bands[b], rows);
    });
  }
  stage.setLayerParents(std::move(plan.parents));
  return damage;
}

}  // namespace platform
