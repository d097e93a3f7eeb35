// The layers of a frame: the children of the scenes that host another scene (the menu around
// the doll scene, the doll scene itself), in drawing order, each with the matrix and offsets it
// is drawn under. Drawn in turn they draw the whole stage; the kept layers and a direct draw's
// skipping of what a layer hides both stand on this one plan. Reads the tree, never changes it.
#pragma once

#include <vector>

#include "platform/geometry.hpp"
#include "platform/render/draw_tree.hpp"

namespace platform {

class Node;
class Stage;

struct PlannedLayer {
  DrawRoot root;
};

struct LayerPlan {
  // The stage, and from a scene down to every scene it hosts, each node on the way and the
  // hosted scene's root: the nodes whose drawn children are the layers.
  std::vector<const Node*> parents;
  std::vector<PlannedLayer> layers;
};

// Nothing when the stage is hidden.
LayerPlan planLayers(const Stage& stage);

}  // namespace platform
