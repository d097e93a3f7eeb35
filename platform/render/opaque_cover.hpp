// Finding what a full-screen layer hides: a subtree whose bottom-most shape is an opaque,
// axis-aligned rectangle hides everything drawn before it inside that rectangle. Anything in
// doubt counts as not covering.
#pragma once

#include <optional>

#include "platform/geometry.hpp"

namespace platform {

class Node;

// The surface pixels that the first shape drawn inside `node` covers without any transparency,
// under `toSurface` (the node's own units to surface pixels); nullopt when it is no such cover.
std::optional<Rect> opaqueCover(const Node& node, const Matrix& toSurface);

}  // namespace platform
