// Finding what a layer hides: the box of surface pixels that a subtree's opaque fills paint over
// together, bands of a sky and the ground under them as much as one rectangle. Nothing drawn
// later can make a painted pixel see-through again (every paint goes over what is there), so
// shapes in between only add. Anything in doubt counts as not covering.
#pragma once

#include <optional>

#include "platform/geometry.hpp"
#include "platform/shape.hpp"

namespace platform {

class Node;

// Whole surface pixels that the subtree of `node` paints without any transparency, as drawn now,
// under `toSurface` (the node's own units to surface pixels): one box where its opaque fills
// meet or overlap; nullopt when there is none.
std::optional<Rect> opaqueCover(const Node& node, const Matrix& toSurface);

// The same cover found shape by shape: each shape the subtree draws, in drawing order, under its
// matrix to surface pixels.
class OpaqueCover {
 public:
  void add(const Shape& shape, const Matrix& toSurface);
  std::optional<Rect> box() const;

 private:
  Rect cover_;  // whole surface pixels
};

}  // namespace platform
