// The tree walk behind every backend: which nodes show, under which matrix and with which
// offsets. It must never change the tree: drawing happens between events and is not one.
#include "platform/render/draw_tree.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/drawn_bounds.hpp"
#include "platform/node.hpp"
#include "platform/render/band_pool.hpp"
#include "platform/render/band_split.hpp"
#include "platform/render/opaque_cover.hpp"
#include "platform/stage.hpp"

namespace platform {

namespace {

Color tintColor(Color c, const Tint& t) {
  return {tintChannel(c.r, t.r), tintChannel(c.g, t.g), tintChannel(c.b, t.b)};
}

// Where a walk draws: nowhere outside `bounds`, and only shapes that meet one of the boxes.
struct ClipBoxes {
  Rect bounds;
  std::vector<Rect> boxes;

  explicit ClipBoxes(std::vector<Rect> b) : boxes(std::move(b)) {
    for (const Rect& r : boxes) bounds.add(r);
  }
  bool meets(const Rect& r) const {
    if (!r.intersects(bounds)) return false;
    return std::any_of(boxes.begin(), boxes.end(), [&](const Rect& b) { return r.intersects(b); });
  }
};

void drawShape(Canvas& canvas, const Shape& shape, const Matrix& m, const Tint& tint,
               const ClipBoxes* clip) {
  if (clip && !clip->meets(m.apply(shape.bounds).outset(1))) return;
  if (shape.path.empty()) return;
  if (shape.fill.visible()) {
    canvas.fillPath(shape.path, m, tintPaint(shape.fill, tint), shape.fillRule);
  }
  if (shape.stroke.paint.visible() && shape.stroke.width > 0) {
    Stroke stroke = shape.stroke;
    stroke.paint = tintPaint(shape.stroke.paint, tint);
    canvas.strokePath(shape.path, m, stroke);
  }
}

void walk(Canvas& canvas, const Node& node, const Matrix& parentMatrix, const Tint& parentTint,
          const ClipBoxes* clip) {
  if (!node.visible()) return;
  const Matrix m = parentMatrix * node.localMatrix();
  if (!std::isfinite(m.determinant()) || m.determinant() == 0) return;  // nothing to see
  const Tint tint = parentTint + node.tint();
  if (const Shape* shape = node.shape()) drawShape(canvas, *shape, m, tint, clip);
  if (!node.isGroup()) return;

  for (const auto& child : node.children()) {
    if (childDrawn(node, *child)) walk(canvas, *child, m, tint, clip);
  }
}

}  // namespace

Paint tintPaint(const Paint& paint, const Tint& tint) {
  if (tint == Tint{}) return paint;
  Paint out = paint;
  out.color = tintColor(paint.color, tint);
  if (paint.kind == Paint::Kind::Gradient && paint.gradient) {
    auto gradient = std::make_shared<Gradient>(*paint.gradient);
    for (GradientStop& stop : gradient->stops) stop.color = tintColor(stop.color, tint);
    out.gradient = std::move(gradient);
  }
  return out;
}

void drawNode(Canvas& canvas, const Node& node, const Matrix& base, const Tint& inherited,
              const std::optional<Rect>& clip) {
  if (!clip) return walk(canvas, node, base, inherited, nullptr);
  const ClipBoxes boxes({*clip});
  walk(canvas, node, base, inherited, &boxes);
}

namespace {

Rect windowRect(const Stage& stage) {
  return Rect::of(0, 0, stage.windowWidth(), stage.windowHeight());
}

// A design box in whole window pixels, with a margin for antialiasing, inside the window.
Rect toPixels(const Stage& stage, const Rect& design) {
  const Rect r = stage.designToWindow().apply(design);
  return Rect::of(std::floor(r.left) - 2, std::floor(r.top) - 2, std::ceil(r.right) + 2,
                  std::ceil(r.bottom) + 2)
      .intersection(windowRect(stage));
}

}  // namespace

std::vector<Rect> damagePixelRects(const Stage& stage) {
  if (stage.fullRedraw()) return {windowRect(stage)};
  std::vector<Rect> out;
  for (const Rect& r : stage.damageRects()) {
    const Rect p = toPixels(stage, r);
    if (!p.empty() && p.width() > 0 && p.height() > 0) out.push_back(p);
  }
  return out;
}

namespace {

// Fewer rows than this per band cost more in shapes drawn twice than they save.
constexpr int kMinBandRows = 48;

// One clipped pass: boxes whose rows overlap, drawn over the rows of all of them.
struct Pass {
  std::vector<Rect> boxes;
  double top = 0, bottom = 0;
};

// Boxes that share rows go into one pass where the canvas draws whole rows anyway; elsewhere
// each box is a pass of its own.
std::vector<Pass> passesFor(const std::vector<Rect>& boxes, bool wholeRows) {
  std::vector<Pass> passes;
  for (const Rect& r : boxes) passes.push_back({{r}, r.top, r.bottom});
  if (!wholeRows) return passes;
  std::sort(passes.begin(), passes.end(),
            [](const Pass& a, const Pass& b) { return a.top < b.top; });
  std::vector<Pass> merged;
  for (Pass& p : passes) {
    if (!merged.empty() && p.top < merged.back().bottom) {
      Pass& m = merged.back();
      m.boxes.insert(m.boxes.end(), p.boxes.begin(), p.boxes.end());
      m.bottom = std::max(m.bottom, p.bottom);
    } else {
      merged.push_back(std::move(p));
    }
  }
  return merged;
}

// The stage's tree into `canvas`, over the background, inside `clip` (everywhere without one).
// With `cullOnly`, the clip only leaves out shapes: the canvas is drawn everywhere.
void drawTree(Canvas& canvas, const Stage& stage, Color background, const ClipBoxes* clip,
              bool cullOnly = false) {
  if (clip && !cullOnly) {
    canvas.setClip(clip->boxes);
  } else {
    canvas.setClip(std::nullopt);
  }
  canvas.clear(background);
  if (stage.visible()) {
    // The stage's own place is the window mapping; its children hang from it. What a
    // full-screen child (an advert) hides is not drawn at all.
    const Matrix base = stage.designToWindow();
    const Rect area = clip ? clip->bounds : Rect::of(0, 0, canvas.width(), canvas.height());
    const auto& children = stage.children();
    for (std::size_t i = firstVisibleChild(stage, base, area); i < children.size(); ++i) {
      walk(canvas, *children[i], base, stage.tint(), clip);
    }
  }
  canvas.setClip(std::nullopt);
}

// One pass, split into row bands drawn at once when it is tall enough and the canvas can.
// Without boxes, the whole canvas.
void drawPass(Canvas& canvas, const Stage& stage, Color background,
              const std::vector<Rect>* boxes) {
  if (boxes && boxes->empty()) return;
  const int top =
      boxes ? static_cast<int>(std::floor(
                  std::min_element(boxes->begin(), boxes->end(),
                                   [](const Rect& a, const Rect& b) { return a.top < b.top; })
                      ->top))
            : 0;
  int bottom = canvas.height();
  if (boxes) {
    double b = 0;
    for (const Rect& r : *boxes) b = std::max(b, r.bottom);
    bottom = static_cast<int>(std::ceil(b));
  }
  BandPool& pool = BandPool::shared();
  const int count = std::min(pool.threads(), (bottom - top) / kMinBandRows);
  std::vector<std::unique_ptr<Canvas>> bands;
  std::vector<int> edges;
  if (count > 1) {
    edges = bandEdges(stage, top, bottom, count, kMinBandRows);
    for (int i = 0; i < count; ++i) {
      bands.push_back(canvas.band(edges[i], edges[i + 1]));
      if (!bands.back()) break;
    }
  }
  if (count < 2 || bands.size() != static_cast<std::size_t>(count) || !bands.back()) {
    bands.clear();  // one thread, one canvas
    if (!boxes) return drawTree(canvas, stage, background, nullptr);
    const ClipBoxes clip(*boxes);
    return drawTree(canvas, stage, background, &clip);
  }
  pool.run(count, [&](int i) {
    const Rect rows = Rect::of(0, edges[i], canvas.width(), edges[i + 1]);
    std::vector<Rect> inBand;
    if (boxes) {
      for (const Rect& r : *boxes) {
        const Rect part = r.intersection(rows);
        if (!part.empty() && part.height() > 0 && part.width() > 0) inBand.push_back(part);
      }
      if (inBand.empty()) return;
    } else {
      inBand.push_back(rows);
    }
    // A band of the whole canvas is drawn in full: its surface is just those rows.
    const ClipBoxes clip(std::move(inBand));
    drawTree(*bands[i], stage, background, &clip, !boxes);
  });
}

}  // namespace

std::vector<Rect> drawDamage(Canvas& canvas, const Stage& stage, Color background,
                             bool everything) {
  if (everything || stage.fullRedraw()) {
    drawPass(canvas, stage, background, nullptr);
    return {Rect::of(0, 0, canvas.width(), canvas.height())};
  }
  const std::vector<Rect> rects = damagePixelRects(stage);
  for (const Pass& pass : passesFor(rects, canvas.drawsWholeRows())) {
    drawPass(canvas, stage, background, &pass.boxes);
  }
  return rects;
}

void drawStage(Canvas& canvas, const Stage& stage, Color background,
               const std::optional<Rect>& clip) {
  if (!clip) return drawPass(canvas, stage, background, nullptr);
  const std::vector<Rect> boxes{*clip};
  drawPass(canvas, stage, background, &boxes);
}

}  // namespace platform
