// Layers: which nodes are layers, where their images lie, what each frame draws again in them,
// and the compositing of their images into the frame, in row bands like any tall redraw.
#include "platform/render/layered_frame.hpp"

#include <algorithm>
#include <cmath>

#include "platform/drawn_bounds.hpp"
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
// Fewer shapes than this under a changing child are sooner drawn again than kept as a base.
constexpr int kBaseShapes = 8;
constexpr std::size_t kNoChild = static_cast<std::size_t>(-1);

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

std::size_t childIndex(const Node& node, Node::Id id) {
  const auto& children = node.children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (children[i]->id() == id) return i;
  }
  return kNoChild;
}

// The first child of a layer's node that this frame's changes reach: nothing before it changed.
// 0 when the node itself or what holds it changed, or a child left.
std::size_t firstChanged(const Node& node, const Stage& stage) {
  std::size_t first = node.children().size();
  for (const Stage::LayerChange& c : stage.layerChanges()) {
    if (c.layer == nullptr) return 0;
    if (c.layer != &node) continue;
    if (c.itself) return 0;
    for (Node::Id id : c.parts) first = std::min(first, childIndex(node, id));
  }
  return first == kNoChild ? 0 : first;
}

// The children [begin, end) of a layer's node, each a root as the tree walk would reach it.
std::vector<DrawRoot> childRoots(const Node& node, const Matrix& parentToImage, const Tint& tint,
                                 std::size_t begin, std::size_t end) {
  const Matrix m = parentToImage * node.localMatrix();
  const Tint t = tint + node.tint();
  std::vector<DrawRoot> roots;
  for (std::size_t i = begin; i < end; ++i) {
    const Node& child = *node.children()[i];
    if (childDrawn(node, child)) roots.push_back({&child, m, t});
  }
  return roots;
}

// Shapes drawn in the subtree whose box meets `box`.
int shapesMeeting(const Node& node, const Matrix& m, const Rect& box) {
  if (!node.visible() || !std::isfinite(m.determinant()) || m.determinant() == 0) return 0;
  int count = 0;
  if (const Shape* s = node.shape(); s && !s->path.empty()) {
    count += m.apply(s->bounds).outset(1).intersects(box) ? 1 : 0;
  }
  for (const auto& c : node.children()) {
    if (childDrawn(node, *c)) count += shapesMeeting(*c, m * c->localMatrix(), box);
  }
  return count;
}

// Where a layer's image lies for the pixels it wants: in whole steps, inside the window.
Rect imageExtent(const Rect& wanted, const Rect& window) {
  return Rect::of(std::floor(wanted.left / kExtentStep) * kExtentStep,
                  std::floor(wanted.top / kExtentStep) * kExtentStep,
                  std::ceil(wanted.right / kExtentStep) * kExtentStep,
                  std::ceil(wanted.bottom / kExtentStep) * kExtentStep)
      .intersection(window);
}

// Rows a backend may draw otherwise at a surface's edge than inside it.
constexpr int kEdgeRows = 2;

Rect boundsOf(const std::vector<Rect>& boxes) {
  Rect r;
  for (const Rect& b : boxes) r.add(b);
  return r;
}

}  // namespace

std::size_t LayeredFrame::layerBytes() const {
  std::size_t bytes = 0;
  for (const Layer& l : layers_) {
    if (l.image) bytes += imageBytes(*l.image);
    if (l.base) bytes += imageBytes(*l.base);
  }
  for (const auto& spare : spares_) bytes += imageBytes(*spare);
  if (ahead_.image()) bytes += imageBytes(*ahead_.image());
  return bytes;
}

bool LayeredFrame::layersPending() const {
  return std::any_of(layers_.begin(), layers_.end(), [](const Layer& l) {
    return (l.stale || (l.base && l.baseStale)) && l.image && !l.hidden;
  });
}

bool LayeredFrame::hasPendingWork(const Stage& stage) const {
  return layersPending() || (maker_ && ahead_.pending(stage, window_));
}

void LayeredFrame::drawAhead(const Stage& stage) {
  const std::optional<DrawRoot> root = LayerAhead::arrivingRoot(stage);
  if (!maker_ || !root || !ahead_.pending(stage, window_)) return;
  if (ahead_.image()) spares_.push_back(ahead_.release());
  // The box its layer will have: as the frame it appears in finds it, with nothing above.
  const Rect drawn = drawnBoundsUnder(*root->node, root->parentMatrix * root->node->localMatrix());
  const Rect wanted = wholePixels(drawn, 2).intersection(window_);
  const Rect extent = hasArea(wanted) ? imageExtent(wanted, window_) : Rect{};
  std::unique_ptr<Canvas> image;
  if (hasArea(extent)) {
    image = takeImage(*maker_, static_cast<int>(extent.width()), static_cast<int>(extent.height()));
  }
  ahead_.keep(stage, window_, std::move(image), extent);
  trimSpares();  // over the budget, it goes first
  if (!ahead_.image()) return;
  DrawRoot r = *root;
  r.parentMatrix = Matrix::translate(-extent.left, -extent.top) * r.parentMatrix;
  drawRootsAtOnce({{ahead_.image(), {r}, std::nullopt, nullptr}});
}

void LayeredFrame::finishPendingWork(const Stage& stage) {
  if (stage.dirty()) return;  // the next frame sees to it
  if (!layersPending()) return drawAhead(stage);
  const std::vector<PlannedLayer> planned = planLayers(stage).layers;
  std::vector<RootsDraw> draws;
  for (Layer& layer : layers_) {
    if (!layer.image || layer.hidden) continue;
    auto p = std::find_if(planned.begin(), planned.end(),
                          [&](const PlannedLayer& q) { return q.root.node == layer.node; });
    if (p == planned.end()) continue;
    DrawRoot root = p->root;
    root.parentMatrix =
        Matrix::translate(-layer.extent.left, -layer.extent.top) * root.parentMatrix;
    if (layer.stale) draws.push_back({layer.image.get(), {root}, std::nullopt, nullptr});
    layer.stale = false;
    if (!layer.base || !layer.baseStale) continue;
    const std::size_t from = childIndex(*layer.node, layer.baseFrom);
    if (from == kNoChild || root.parentMatrix != layer.baseMatrix ||
        !(root.tint == layer.baseTint)) {
      dropBase(layer);
      continue;
    }
    draws.push_back(
        {layer.base.get(),
         childRoots(*layer.node, Matrix::translate(0, -layer.baseTop) * root.parentMatrix,
                    root.tint, 0, from),
         std::nullopt, nullptr});
    layer.baseStale = false;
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

void LayeredFrame::dropBase(Layer& layer) {
  if (layer.base) spares_.push_back(std::move(layer.base));
  layer.baseStale = false;
  layer.redrawFrom = 0;
}

void LayeredFrame::planBase(Layer& layer, const Stage& stage, Canvas& target,
                            const Matrix& parentToImage, const Tint& tint) {
  layer.redrawFrom = 0;
  const Node& node = *layer.node;
  const std::size_t first = node.shape() ? 0 : firstChanged(node, stage);
  std::size_t from = kNoChild;  // where a base that still holds stops
  if (layer.base) {
    // Nothing under it changed, and the boxes lie inside its rows, away from its edges but for
    // the image's own.
    const int bottom = layer.baseTop + layer.base->height();
    const bool holds = std::all_of(layer.redraw.begin(), layer.redraw.end(), [&](const Rect& r) {
      return (layer.baseTop == 0 || r.top >= layer.baseTop + kEdgeRows) &&
             (bottom == layer.image->height() || r.bottom <= bottom - kEdgeRows);
    });
    from = childIndex(node, layer.baseFrom);
    if (from == kNoChild || from > first || layer.baseMatrix != parentToImage ||
        !(layer.baseTint == tint) || !holds) {
      dropBase(layer);
      from = kNoChild;
    } else if (!layer.baseStale) {
      layer.redrawFrom = from;
    }
  }
  // Kept for one box at a time (a garment): many boxes (confetti) share their rows and are
  // drawn as one pass straight from the tree, in bands.
  if (layer.redraw.size() != 1) layer.redrawFrom = 0;
  if (layer.redraw.size() != 1 || first == 0 || first >= node.children().size() ||
      (from != kNoChild && from == first)) {
    return;
  }
  // Worth an image when more shapes under the changing child meet the boxes than from it on;
  // one that stops short of the changes, when that many more lie between.
  const Rect bounds = boundsOf(layer.redraw);
  const Matrix m = parentToImage * node.localMatrix();
  int under = 0, over = 0, between = 0;
  for (std::size_t i = 0; i < node.children().size(); ++i) {
    const Node& child = *node.children()[i];
    if (!childDrawn(node, child)) continue;
    const int n = shapesMeeting(child, m * child.localMatrix(), bounds);
    (i < first ? under : over) += n;
    if (from != kNoChild && i >= from && i < first) between += n;
  }
  if (under < kBaseShapes || under <= over) return;
  if (from != kNoChild && between < kBaseShapes) return;
  for (Layer& other : layers_) dropBase(other);  // one at a time
  // The rows the changing child draws in and this frame's boxes, with room to move.
  const Node& part = *node.children()[first];
  Rect rows = drawnBoundsUnder(part, m * part.localMatrix());
  rows.add(bounds);
  const int top =
      std::max(0, static_cast<int>(std::floor((rows.top - kEdgeRows) / kExtentStep)) * kExtentStep);
  const int bottom =
      std::min(layer.image->height(),
               static_cast<int>(std::ceil((rows.bottom + kEdgeRows) / kExtentStep)) * kExtentStep);
  if (bottom <= top) return;
  layer.base = takeImage(target, layer.image->width(), bottom - top);
  if (!layer.base) return;
  layer.baseTop = top;
  layer.baseFrom = part.id();
  layer.baseMatrix = parentToImage;
  layer.baseTint = tint;
  layer.baseStale = true;
}

void LayeredFrame::trimSpares() {
  // The budget holds all but a layer drawn ahead, which has room of its own up to the limit.
  auto over = [this] {
    return layerBytes() - (ahead_.image() ? imageBytes(*ahead_.image()) : 0) > kMemoryBudget;
  };
  // The largest go first; what is left stays within the budget with the layers in use.
  std::sort(spares_.begin(), spares_.end(),
            [](const auto& a, const auto& b) { return imageBytes(*a) < imageBytes(*b); });
  while (!spares_.empty() && over()) spares_.pop_back();
  // Then a layer drawn ahead, which saves time once, when all of them pass the limit.
  if (layerBytes() > kMemoryLimit) ahead_.release();
  // Then a base, which only saves time.
  for (Layer& layer : layers_) {
    if (!over()) break;
    if (layer.base) {
      layer.base.reset();
      layer.baseStale = false;
      layer.redrawFrom = 0;
    }
  }
  // Then the layers kept under a cover (the advert): drawn again when they show.
  for (Layer& layer : layers_) {
    if (!over()) break;
    if (layer.hidden) layer.image.reset();
  }
}

std::vector<Rect> LayeredFrame::draw(Canvas& target, Stage& stage, Color background,
                                     bool everything) {
  const Rect window = Rect::of(0, 0, target.width(), target.height());
  if (!keepsLayers_) {
    maker_ = target.makeLayer(1, 1);
    keepsLayers_ = maker_ != nullptr;
  }
  if (!*keepsLayers_) return drawDamage(target, stage, background, everything);
  window_ = window;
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
    if (gone.base) spares_.push_back(std::move(gone.base));
  }
  layers_ = std::move(layers);

  // Each layer's own changes, and those of the parents above all layers. Its cover and its
  // drawn box need the whole layer: found again only when something in it changed.
  const std::vector<Rect> damage = full ? std::vector<Rect>{window} : damagePixelRects(stage);
  std::vector<Rect> changes(layers_.size());
  std::vector<bool> refresh(layers_.size());
  std::vector<DrawRoot> roots;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const DrawRoot& root = planned[i].root;
    roots.push_back(root);
    for (const Stage::LayerChange& c : stage.layerChanges()) {
      if (c.layer == nullptr || c.layer == layers_[i].node) changes[i].add(c.box);
    }
    const Matrix toSurface = root.parentMatrix * root.node->localMatrix();
    refresh[i] = invalid || !changes[i].empty() || layers_[i].coverMatrix != toSurface;
    layers_[i].coverMatrix = toSurface;
  }
  // When every layer changed (a new mapping, a new scene), from one list of them all, with
  // their paints where the frame is drawn again, for a frame drawn straight from the tree. A
  // list costs more than the two walks it saves unless it is drawn, which it can be only then.
  const bool wholeFrame = full || stage.fullRedraw();
  const bool everyLayer = std::all_of(refresh.begin(), refresh.end(), [](bool r) { return r; });
  const std::shared_ptr<const ListedRoots> listed =
      everyLayer && !roots.empty() ? listRoots(roots, wholeFrame ? nullptr : &damage) : nullptr;

  // Where each layer's pixels lie, less what layers above it hide; what it draws again.
  for (std::size_t i = layers_.size(); i-- > 0;) {
    Layer& layer = layers_[i];
    const DrawRoot& root = planned[i].root;
    const Rect& changed = changes[i];
    if (listed) {
      layer.cover = listed->covers[i];
      layer.drawn = listed->drawnBox(i);
    } else if (refresh[i]) {
      const Matrix toSurface = root.parentMatrix * root.node->localMatrix();
      layer.cover = opaqueCover(*root.node, toSurface);
      layer.drawn = drawnBoundsUnder(*root.node, toSurface);
    }
    Rect wanted = wholePixels(layer.drawn, 2).intersection(window);
    for (std::size_t above = i + 1; above < layers_.size() && hasArea(wanted); ++above) {
      if (layers_[above].cover) wanted = uncovered(wanted, *layers_[above].cover);
    }
    layer.redraw.clear();
    layer.redrawFrom = 0;
    layer.hidden = !hasArea(wanted);
    if (layer.hidden) {
      // Hidden by what is above (an advert): kept as it is for when it shows again, unless it
      // changes meanwhile.
      if (layer.image && (invalid || !changed.empty())) {
        spares_.push_back(std::move(layer.image));
        dropBase(layer);
      }
      continue;
    }
    if (!layer.image || !layer.extent.contains(wanted) || invalid || layer.stale) {
      dropBase(layer);
      // To be drawn whole, into an image with room to grow: later, when the game is idle.
      Rect extent = wanted;
      if (layer.image) extent.add(layer.extent);
      extent = imageExtent(extent, window);
      // A node that arrived on top, drawn ahead for this place and unchanged since: that image.
      if (!layer.image && !invalid) {
        if ((layer.image = ahead_.take(stage, root, window, extent))) {
          layer.extent = extent;
          continue;
        }
      }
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
    if (!layer.redraw.empty()) {
      planBase(layer, stage, target,
               Matrix::translate(-layer.extent.left, -layer.extent.top) * root.parentMatrix,
               root.tint);
    }
  }
  // An image drawn ahead is kept only while its node waits as it was drawn.
  if (ahead_.image() && !ahead_.holds(stage, window)) ahead_.release();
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
    // Every layer listed already (a new mapping, a new scene): that list is drawn.
    if (!listed) return drawDamage(target, stage, background, full);
    drawListed(target, listed, background, wholeFrame ? nullptr : &damage);
    return wholeFrame ? std::vector<Rect>{window} : damage;
  }

  // Each layer drawn again where it changed, in its own pixels, all at once.
  std::vector<RootsDraw> draws;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    Layer& layer = layers_[i];
    if (!layer.image || layer.stale || layer.redraw.empty()) continue;
    DrawRoot root = planned[i].root;
    root.parentMatrix =
        Matrix::translate(-layer.extent.left, -layer.extent.top) * root.parentMatrix;
    if (layer.redrawFrom > 0 && layer.base) {
      // The base's pixels in the boxes, and from the changing child on drawn over them.
      Canvas& image = *layer.image;
      for (const Rect& box : layer.redraw) {
        image.composite(*layer.base, 0, layer.baseTop, box, true);
      }
      const Rect bounds = boundsOf(layer.redraw);
      image.setClip(layer.redraw);
      for (const DrawRoot& r : childRoots(*layer.node, root.parentMatrix, root.tint,
                                          layer.redrawFrom, layer.node->children().size())) {
        drawNode(image, *r.node, r.parentMatrix, r.tint, bounds);
      }
      image.setClip(std::nullopt);
      continue;
    }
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
