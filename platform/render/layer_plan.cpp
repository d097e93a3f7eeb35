// Planning the layers: a walk down the scenes that host others, with the tree walk's rules for
// what is drawn (shown, one frame per clip, one state per button, an invertible matrix).
#include "platform/render/layer_plan.hpp"

#include <cmath>

#include "platform/drawn_bounds.hpp"
#include "platform/node.hpp"
#include "platform/stage.hpp"

namespace platform {

namespace {

// A scene root below the node, not the node itself.
bool hostsScene(const Node& node) {
  return node.scenesInside() > (node.rootClass() ? 1 : 0);
}

void plan(const Node& node, const Matrix& m, const Tint& tint, bool insideHost, LayerPlan& out) {
  out.parents.push_back(&node);
  for (const auto& c : node.children()) {
    const Node& child = *c;
    if (!child.visible() || !childDrawn(node, child)) continue;
    const Matrix cm = m * child.localMatrix();
    if (!std::isfinite(cm.determinant()) || cm.determinant() == 0) continue;
    if (hostsScene(child) || (insideHost && child.rootClass())) {
      plan(child, cm, tint + child.tint(), true, out);
    } else {
      out.layers.push_back({{&child, m, tint}});
    }
  }
}

}  // namespace

LayerPlan planLayers(const Stage& stage) {
  LayerPlan out;
  if (stage.visible()) plan(stage, stage.designToWindow(), stage.tint(), false, out);
  return out;
}

}  // namespace platform
