// Finding what a full-screen layer hides: a child whose bottom-most shape is an opaque,
// axis-aligned rectangle over the whole area hides every child drawn before it, so the walk
// starts there. Anything in doubt counts as not covering.
#pragma once

#include <cstddef>

#include "platform/geometry.hpp"

namespace platform {

class Node;

// The index of the last child of `parent` that covers `area` (surface pixels) opaquely, under
// `toSurface` (the parent's units to surface pixels); 0 when none does.
std::size_t firstVisibleChild(const Node& parent, const Matrix& toSurface, const Rect& area);

}  // namespace platform
