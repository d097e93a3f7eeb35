// Drawing a tree's roots: each draw's shapes listed once, then cleared and drawn in passes over
// the damaged boxes and row bands of them on the workers. Never changes the tree: drawing
// happens between events and is not one.
#include "platform/render/draw_tree.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/drawn_bounds.hpp"
#include "platform/node.hpp"
#include "platform/render/band_pool.hpp"
#include "platform/render/band_split.hpp"
#include "platform/render/layer_plan.hpp"
#include "platform/render/opaque_cover.hpp"
#include "platform/stage.hpp"

namespace platform {

namespace {

// What roots drawn later paint over without any transparency, inside the area drawn: a shape
// wholly under one of them would be painted over, so it is not drawn at all.
struct Hidden {
  Rect area;
  std::vector<Rect> covers;

  bool hides(const Rect& box) const {
    const Rect seen = box.intersection(area);
    if (seen.empty()) return false;
    return std::any_of(covers.begin(), covers.end(),
                       [&](const Rect& c) { return c.contains(seen); });
  }
};

}  // namespace

void drawNode(Canvas& canvas, const Node& node, const Matrix& base, const Tint& inherited,
              const std::optional<Rect>& clip) {
  std::optional<ClipBoxes> within;
  if (clip) within.emplace(std::vector<Rect>{*clip});
  const DrawList list = listShapes({{&node, base, inherited}}, within ? &*within : nullptr);
  const DrawItem* items = list.items.data();
  drawItems(canvas, items, items + list.items.size(), nullptr, [](const Rect&) { return false; });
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
// Bands a tall redraw is cut into, per worker: with more bands than workers, one that the rest
// of the machine slows leaves its share to the others. On the loaded machine 3 drew a full frame
// in 0.75-0.85 of the time 1 took, for a tenth more work.
constexpr int kBandsPerWorker = 3;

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

}  // namespace

Rect ListedRoots::drawnBox(std::size_t root) const {
  Rect box;
  for (std::size_t k = list.rootBegin(root); k < list.rootEnds[root]; ++k)
    box.add(list.items[k].box);
  return box;
}

std::shared_ptr<const ListedRoots> listRoots(const std::vector<DrawRoot>& roots,
                                             const std::vector<Rect>* boxes) {
  auto listed = std::make_shared<ListedRoots>();
  std::optional<ClipBoxes> within;
  if (boxes) within.emplace(*boxes);
  listed->list = listShapes(roots, within ? &*within : nullptr);
  const DrawList& list = listed->list;
  listed->covers.resize(roots.size());
  for (std::size_t i = 0; i < roots.size(); ++i) {
    OpaqueCover cover;
    for (std::size_t k = list.rootBegin(i); k < list.rootEnds[i]; ++k) {
      cover.add(*list.items[k].shape, list.items[k].matrix);
    }
    listed->covers[i] = cover.box();
  }
  return listed;
}

namespace {

// The roots into `canvas` inside `clip` (everywhere without one), over the background or over
// transparency. What a root with an opaque cover over the whole area hides (an advert over the
// game) is not drawn at all.
// With `only`, just those items are looked at (the others miss the clip).
void drawTree(Canvas& canvas, const ListedRoots& listed, const std::optional<Color>& background,
              const ClipBoxes* clip, const std::vector<std::uint32_t>* only = nullptr) {
  if (clip) {
    canvas.setClip(clip->boxes);
  } else {
    canvas.setClip(std::nullopt);
  }
  if (background) {
    canvas.clear(*background);
  } else {
    canvas.erase();
  }
  const std::vector<std::optional<Rect>>& covers = listed.covers;
  const Rect area = clip ? clip->bounds : Rect::of(0, 0, canvas.width(), canvas.height());
  std::size_t first = 0;
  for (std::size_t i = covers.size(); i-- > 0;) {
    const std::optional<Rect>& cover = covers[i];
    if (cover && cover->contains(area)) {
      first = i;
      break;
    }
  }
  // Each root under the covers of those above it that reach into the area.
  std::vector<Hidden> under(covers.size(), Hidden{area, {}});
  for (std::size_t i = covers.size(); i-- > first + 1;) {
    under[i - 1].covers = under[i].covers;
    if (covers[i] && covers[i]->intersects(area)) under[i - 1].covers.push_back(*covers[i]);
  }
  const DrawList& list = listed.list;
  auto draw = [&](std::size_t root, const DrawItem* begin, const DrawItem* end) {
    const Hidden& hidden = under[root];
    if (hidden.covers.empty()) {
      drawItems(canvas, begin, end, clip, [](const Rect&) { return false; });
    } else {
      drawItems(canvas, begin, end, clip, [&](const Rect& box) { return hidden.hides(box); });
    }
  };
  const DrawItem* items = list.items.data();
  if (!only) {
    for (std::size_t i = first; i < covers.size(); ++i) {
      draw(i, items + list.rootBegin(i), items + list.rootEnds[i]);
    }
  } else {
    std::size_t root = first;
    for (const std::uint32_t k : *only) {
      if (k < list.rootBegin(first)) continue;
      while (k >= list.rootEnds[root]) ++root;
      draw(root, items + k, items + k + 1);
    }
  }
  canvas.setClip(std::nullopt);
}

// One clipped pass of one canvas, to be cut into bands.
struct PassTask {
  Canvas* canvas;
  std::shared_ptr<const ListedRoots> listed;
  std::optional<Color> background;
  std::vector<Rect> boxes;  // empty: the whole canvas
  int top = 0, bottom = 0;
  std::vector<double> costs;  // per row
  double cost = 0;
};

// One band of one pass: what a worker draws.
struct BandJob {
  PassTask* pass;
  std::unique_ptr<Canvas> canvas;  // null: the pass's canvas, undivided
  int top = 0, bottom = 0;
  double cost = 0;
  std::vector<std::uint32_t> items;  // of a band: the listed shapes that reach its rows
};

// Each band of a pass (`bands`, top to bottom) given the pass's painted shapes whose rows reach
// its own, in drawing order: a band then looks at those alone, not at the whole list.
void indexBands(const PassTask& pass, BandJob* bands, std::size_t count) {
  const std::vector<DrawItem>& items = pass.listed->list.items;
  BandJob* const end = bands + count;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (!items[k].painted) continue;
    const Rect box = items[k].cullBox();
    // As a clip's boxes meet it: rows [top, bottom] of the band touching the box's.
    BandJob* b = std::lower_bound(bands, end, box.top,
                                  [](const BandJob& job, double top) { return job.bottom < top; });
    for (; b != end && b->top <= box.bottom; ++b) b->items.push_back(static_cast<std::uint32_t>(k));
  }
}

void drawBand(const BandJob& job) {
  const PassTask& pass = *job.pass;
  if (!job.canvas) {
    if (pass.boxes.empty()) {
      return drawTree(*pass.canvas, *pass.listed, pass.background, nullptr);
    }
    const ClipBoxes clip(pass.boxes);
    return drawTree(*pass.canvas, *pass.listed, pass.background, &clip);
  }
  const Rect rows = Rect::of(0, job.top, pass.canvas->width(), job.bottom);
  std::vector<Rect> inBand;
  if (pass.boxes.empty()) {
    inBand.push_back(rows);
  } else {
    for (const Rect& r : pass.boxes) {
      const Rect part = r.intersection(rows);
      if (!part.empty() && part.height() > 0 && part.width() > 0) inBand.push_back(part);
    }
    if (inBand.empty()) return;
  }
  // Even a band of a whole canvas is drawn through its clip: Cairo samples the rows at a
  // surface's edge otherwise than inside it, and the clip's scratch reaches past the band.
  const ClipBoxes clip(std::move(inBand));
  drawTree(*job.canvas, *pass.listed, pass.background, &clip, &job.items);
}

// All the passes at once: each cut into bands by its share of the whole cost, so that the bands
// cost about the same, and the dearest bands started first.
void drawPasses(std::vector<PassTask>& passes) {
  BandPool& pool = BandPool::shared();
  const int threads = pool.threads();
  const int most = threads * kBandsPerWorker;
  double total = 0;
  for (PassTask& p : passes) {
    if (threads > 1) p.costs = rowCosts(p.listed->list, p.top, p.bottom);
    for (double c : p.costs) p.cost += c;
    total += p.cost;
  }
  // Every job draws into a band of its own (passes of one canvas lie in rows apart), so that
  // none shares a canvas with another; a backend without bands draws them in turn.
  std::vector<BandJob> jobs;
  bool together = threads > 1;
  for (PassTask& p : passes) {
    const std::size_t firstJob = jobs.size();
    int count = 1;
    if (together && total > 0) {
      const int byCost = static_cast<int>(std::lround(p.cost / total * most));
      count = std::clamp(byCost, 1, std::max(1, (p.bottom - p.top) / kMinBandRows));
      count = std::min(count, most);
    }
    const std::vector<int> edges = count > 1 ? cutRows(p.costs, p.top, count, kMinBandRows)
                                             : std::vector<int>{p.top, p.bottom};
    for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
      BandJob job{&p,       together ? p.canvas->band(edges[b], edges[b + 1]) : nullptr,
                  edges[b], edges[b + 1],
                  0,        {}};
      for (int y = edges[b]; y < edges[b + 1] && !p.costs.empty(); ++y) {
        job.cost += p.costs[y - p.top];
      }
      together = together && job.canvas;
      jobs.push_back(std::move(job));
    }
    if (together) indexBands(p, jobs.data() + firstJob, jobs.size() - firstJob);
  }
  if (!together) {
    // One thread: each pass once, on its own canvas.
    for (PassTask& p : passes) drawBand(BandJob{&p, nullptr, p.top, p.bottom, 0, {}});
    return;
  }
  std::sort(jobs.begin(), jobs.end(),
            [](const BandJob& a, const BandJob& b) { return a.cost > b.cost; });
  pool.run(static_cast<int>(jobs.size()), [&](int i) { drawBand(jobs[i]); });
}

void addPasses(Canvas& canvas, std::shared_ptr<const ListedRoots> listed,
               const std::optional<Color>& background, const std::vector<Rect>* boxes,
               std::vector<PassTask>& out) {
  if (!boxes) {
    out.push_back({&canvas, std::move(listed), background, {}, 0, canvas.height(), {}, 0});
    return;
  }
  for (Pass& pass : passesFor(*boxes, canvas.drawsWholeRows())) {
    const int top = std::max(0, static_cast<int>(std::floor(pass.top)));
    const int bottom = std::min(canvas.height(), static_cast<int>(std::ceil(pass.bottom)));
    if (bottom <= top) continue;
    out.push_back({&canvas, listed, background, std::move(pass.boxes), top, bottom, {}, 0});
  }
}

// The stage as its layers: a layer hidden under one above it is then left out where it is, and
// so is each shape wholly under a later layer's cover.
std::vector<DrawRoot> stageRoots(const Stage& stage) {
  std::vector<DrawRoot> roots;
  for (const PlannedLayer& layer : planLayers(stage).layers) roots.push_back(layer.root);
  return roots;
}

}  // namespace

void drawRoots(Canvas& canvas, const std::vector<DrawRoot>& roots,
               const std::optional<Color>& background, const std::vector<Rect>* boxes) {
  std::vector<RootsDraw> one{{&canvas, roots, background, boxes}};
  drawRootsAtOnce(one);
}

void drawRootsAtOnce(const std::vector<RootsDraw>& draws) {
  std::vector<PassTask> passes;
  for (const RootsDraw& d : draws) {
    addPasses(*d.canvas, listRoots(d.roots, d.boxes), d.background, d.boxes, passes);
  }
  drawPasses(passes);
}

void drawListed(Canvas& canvas, std::shared_ptr<const ListedRoots> listed,
                const std::optional<Color>& background, const std::vector<Rect>* boxes) {
  std::vector<PassTask> passes;
  addPasses(canvas, std::move(listed), background, boxes, passes);
  drawPasses(passes);
}

std::vector<Rect> drawDamage(Canvas& canvas, const Stage& stage, Color background,
                             bool everything) {
  const std::vector<DrawRoot> roots = stageRoots(stage);
  if (everything || stage.fullRedraw()) {
    drawRoots(canvas, roots, background, nullptr);
    return {Rect::of(0, 0, canvas.width(), canvas.height())};
  }
  const std::vector<Rect> rects = damagePixelRects(stage);
  drawRoots(canvas, roots, background, &rects);
  return rects;
}

void drawStage(Canvas& canvas, const Stage& stage, Color background,
               const std::optional<Rect>& clip) {
  const std::vector<DrawRoot> roots = stageRoots(stage);
  if (!clip) return drawRoots(canvas, roots, background, nullptr);
  const std::vector<Rect> boxes{*clip};
  drawRoots(canvas, roots, background, &boxes);
}

}  // namespace platform
