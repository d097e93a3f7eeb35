// Where to cut tall redraws into row bands that cost about the same to draw. The cost of a row
// is guessed from the shapes that cross it: a fixed part for each shape (its outline is prepared
// whole in every band it meets) and a part for the pixels it covers there.
#pragma once

#include <vector>

#include "platform/geometry.hpp"
#include "platform/render/draw_list.hpp"

namespace platform {

// The guessed cost of each row from `top` to `bottom` (surface pixels) of drawing the listed
// shapes, painted or not.
std::vector<double> rowCosts(const DrawList& list, int top, int bottom);

// `count` + 1 row edges from `top` over the rows of `costs`, each band costing about the same
// and at least `minRows` tall where the rows allow it.
std::vector<int> cutRows(const std::vector<double>& costs, int top, int count, int minRows);

}  // namespace platform
