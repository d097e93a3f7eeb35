// Finding what a layer hides: the box of surface pixels that a subtree's opaque fills paint over
// together, bands of a sky and the ground under them as much as one rectangle. Nothing drawn
// later can make a painted pixel see-through again (every paint goes over what is there), so
// shapes in between only add. Anything in doubt counts as not covering.
#pragma once

#include <optional>

#include "platform/geometry.hpp"

namespace platform {

class Node;

// Whole surface pixels that the subtree of `node` paints without any transparency, as drawn now,
// under `toSurface` (the node's own units to surface pixels): one box where its opaque fills
// meet or overlap; nullopt when there is none.
std::optional<Rect> opaqueCover(const Node& node, const Matrix& toSurface);

}  // namespace platform
