// The tree walk behind every backend, done once per draw: each shape that shows, in drawing
// order, with the matrix, the tinted paints and the surface box it is drawn with. The passes and
// row bands of a draw then draw from this list instead of walking the tree again each.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/render/canvas.hpp"
#include "platform/shape.hpp"
#include "platform/tint.hpp"

namespace platform {

class Node;
class PreparedSlot;

// A paint with the offsets added to each colour (gradient stops too), clamped; alpha untouched.
// With `keep` (the slot of the path it paints), a gradient's tinted copy is made once per tint
// and kept there.
Paint tintPaint(const Paint& paint, const Tint& tint, const PreparedSlot* keep = nullptr);

// One subtree to draw: the node, the matrix from its parent's units to surface pixels, and the
// offsets of the nodes above it.
struct DrawRoot {
  const Node* node = nullptr;
  Matrix parentMatrix;
  Tint tint;
};

// Where a draw draws: nowhere outside `bounds`, and only shapes that meet one of the boxes.
struct ClipBoxes {
  Rect bounds;
  std::vector<Rect> boxes;

  explicit ClipBoxes(std::vector<Rect> b);
  bool meets(const Rect& r) const;
};

// A shape with a path, as the walk reaches it: shown, in its parent's shown frame or state,
// under an invertible matrix.
struct DrawItem {
  const Shape* shape = nullptr;
  Matrix matrix;  // the shape's units to surface pixels
  Rect box;       // its bounds on the surface; a draw culls with this widened by a pixel
  // Set only where `painted`: the paints with the offsets of every node above applied.
  Paint fill;
  Stroke stroke;
  bool painted = false;  // it meets the boxes the list was made for, and has a paint to draw
  bool fills = false, strokes = false;

  Rect cullBox() const { return box.outset(1); }
};

struct DrawList {
  std::vector<DrawItem> items;
  // Root i's items are [rootEnds[i - 1], rootEnds[i]) (from 0 for the first).
  std::vector<std::size_t> rootEnds;

  std::size_t rootBegin(std::size_t root) const { return root == 0 ? 0 : rootEnds[root - 1]; }
};

// The shapes of `roots` in drawing order. Only those whose box meets `within` (everything
// without it) get their tinted paints: the others are listed for what lies where, not drawn.
DrawList listShapes(const std::vector<DrawRoot>& roots, const ClipBoxes* within = nullptr);

// Draws the items [begin, end) that are painted, meet `clip` (when set) and are not `skip`ped.
template <class Skip>
void drawItems(Canvas& canvas, const DrawItem* begin, const DrawItem* end, const ClipBoxes* clip,
               Skip&& skip) {
  for (const DrawItem* item = begin; item != end; ++item) {
    if (!item->painted) continue;
    const Rect box = item->cullBox();
    if (clip && !clip->meets(box)) continue;
    if (skip(box)) continue;
    if (item->fills)
      canvas.fillPath(item->shape->path, item->matrix, item->fill, item->shape->fillRule);
    if (item->strokes) canvas.strokePath(item->shape->path, item->matrix, item->stroke);
  }
}

}  // namespace platform
