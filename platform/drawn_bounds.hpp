// Which nodes of a tree are drawn and the area they cover, in the units of the top of the tree.
// The stage reads it to know what a change damages; the tree walk reads the same rules to draw,
// so the two never disagree. Nothing here changes a node.
#pragma once

#include "platform/geometry.hpp"
#include "platform/node.hpp"

namespace platform {

// The state a button shows now: down while pressed (when it has a down state), else up.
ButtonState shownState(const Node& button);

// Whether `child` of `parent` is drawn, its own visibility aside: one frame per clip, one state
// per button with states.
bool childDrawn(const Node& parent, const Node& child);

// Whether the node is drawn at all: it and every ancestor shown, each in its parent's shown
// frame or state.
bool drawnInTree(const Node& node);

// The box of everything the node draws (its subtree, as drawn now) in the units of the top of
// its tree; empty when it draws nothing.
Rect drawnBounds(const Node& node);

// The same for a subtree under a given matrix to the top: the tree walk's own view.
Rect drawnBoundsUnder(const Node& node, const Matrix& toTop);

}  // namespace platform
