// Where to cut a tall redraw into row bands that cost about the same to draw. The cost of a row
// is guessed from the shapes that cross it: a fixed part for each shape (its outline is prepared
// whole in every band it meets) and a part for the pixels it covers there.
#pragma once

#include <vector>

#include "platform/geometry.hpp"

namespace platform {

class Stage;

// `count` + 1 row edges from `top` to `bottom` (surface pixels), each band at least
// `minRows` tall where the rows allow it.
std::vector<int> bandEdges(const Stage& stage, int top, int bottom, int count, int minRows);

}  // namespace platform
