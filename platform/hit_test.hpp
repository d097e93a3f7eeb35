// Which node a click at a point lands on: the topmost shown leaf under it, on the real geometry;
// the target is the nearest button around that leaf, else its nearest group.
#pragma once

#include "platform/geometry.hpp"

namespace platform {

class Node;

// `point` is in the units of `top` (design units for the stage). nullptr when nothing is hit.
Node* hitTest(Node& top, Point point);

}  // namespace platform
