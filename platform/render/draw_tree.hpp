// Drawing a display tree into a canvas: matrices and tints concatenated down the tree, hidden
// nodes skipped with everything inside them, one frame per clip, one state per button. Reads the
// tree and never changes it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/render/canvas.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/shape.hpp"
#include "platform/tint.hpp"

namespace platform {

class Node;
class Stage;

// Draws `node` (its own matrix and tint included) under `base`, with `inherited` offsets from
// the nodes above it. Shapes whose box misses `clip` (surface pixels) are left out.
void drawNode(Canvas& canvas, const Node& node, const Matrix& base, const Tint& inherited = {},
              const std::optional<Rect>& clip = std::nullopt);

// Clears `canvas` inside `boxes` (all of it without them) to the background, or to transparent
// without one, and draws the roots there. Tall boxes are drawn in row bands at once, and boxes
// that share rows in one pass where the canvas draws whole rows.
void drawRoots(Canvas& canvas, const std::vector<DrawRoot>& roots,
               const std::optional<Color>& background, const std::vector<Rect>* boxes);

// A draw's roots with their shapes listed once (painted where they meet `boxes`, everywhere
// without them), and the box of surface pixels each root hides everything drawn before it in.
struct ListedRoots {
  DrawList list;
  std::vector<std::optional<Rect>> covers;  // nullopt: nowhere
  // The box of everything root i draws, in surface pixels; empty when it draws nothing.
  Rect drawnBox(std::size_t root) const;
};
std::shared_ptr<const ListedRoots> listRoots(const std::vector<DrawRoot>& roots,
                                             const std::vector<Rect>* boxes);
// drawRoots for roots listed already, inside the `boxes` they were listed for (or fewer).
void drawListed(Canvas& canvas, std::shared_ptr<const ListedRoots> listed,
                const std::optional<Color>& background, const std::vector<Rect>* boxes);

// Several such draws into different canvases, their bands shared out among the workers at once.
struct RootsDraw {
  Canvas* canvas = nullptr;
  std::vector<DrawRoot> roots;
  std::optional<Color> background;
  const std::vector<Rect>* boxes = nullptr;
};
void drawRootsAtOnce(const std::vector<RootsDraw>& draws);

// The surface pixels a stage's damage covers, as a few boxes rounded out to whole pixels with a
// margin for antialiasing; the whole window when everything is to be drawn.
std::vector<Rect> damagePixelRects(const Stage& stage);

// What a front end calls when the stage is dirty, on a canvas that still holds the last frame:
// clears and redraws only the damaged boxes (all of it when the stage asks for a full redraw or
// `everything` is set, as for a new canvas) and returns the surface pixels it drew, for
// presenting just those. The caller then calls stage.markDrawn().
std::vector<Rect> drawDamage(Canvas& canvas, const Stage& stage, Color background = {255, 255, 255},
                             bool everything = false);

// Draws the whole stage, design units mapped by designToWindow(), over a background colour.
// With `clip`, only those surface pixels are cleared and redrawn.
void drawStage(Canvas& canvas, const Stage& stage, Color background = {255, 255, 255},
               const std::optional<Rect>& clip = std::nullopt);

}  // namespace platform
