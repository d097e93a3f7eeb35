// The boxes a path's fill provably paints over wholly, found from its outline once and kept with
// the path: what an opaque cover is built from. In doubt, a row is left out.
#pragma once

#include <vector>

#include "platform/geometry.hpp"
#include "platform/shape.hpp"

namespace platform {

// A run of rows that exactly two pieces of the outline cross, one wholly left of the other: the
// fill paints everything between them there, whatever the fill rule. An edge that a curve sets
// is marked, since a backend flattens curves with its own rounding.
struct FilledBox {
  Rect box;  // the path's own units
  bool curvedLeft = false, curvedTop = false, curvedRight = false, curvedBottom = false;
};

// The path's filled boxes, top to bottom; found on the first call and kept in its prepared slot.
const std::vector<FilledBox>& filledBoxes(const PathData& path);

}  // namespace platform
