// The drawing budget of a scene: what its costliest frame asks of a rasteriser, measured on the
// tree as read and refused past SceneLimits. Both backends and the hit test read that same tree,
// so this one check at load bounds all three and keeps them in agreement.
#pragma once

#include <vector>

#include "platform/scene/scene_reader.hpp"

namespace platform {

// The work of the costliest frame over the reference canvas, and the largest single share of
// each (with the line of the shape that has it).
struct DrawingWork {
  double segments = 0;  // outline segments, curves flattened and strokes widened
  double edgeRows = 0;  // pixel rows crossed, summed over every edge
  double draws = 0;     // fills and strokes
  double canvases = 0;  // area covered by the shapes' boxes, in design areas
  double stopsDrawn = 0;
};

struct DrawingBudget {
  DrawingWork work;
  // How close the file comes to the two placement limits: the farthest any shape reaches out of
  // the design area, in design sizes (extentMargin is the limit), and the smallest share of its
  // limit any gradient keeps (1 or more is within it).
  double farthestReach = 0;
  double crowdedRow = 0;  // the most edges of one shape on one pixel row
  double gradientHeadroom = 0;
  std::vector<Problem> problems;  // one per limit passed, at the line that passes it most
};

DrawingBudget measureDrawing(const Node& root, const SceneInfo& info, const SceneLimits& limits);

}  // namespace platform
