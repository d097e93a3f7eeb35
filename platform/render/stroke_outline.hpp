// A stroke's outline made once in pixels, as a fill's is: the pieces a pen leaves along the path
// (a quad for each line, a wedge at each join, a cap at each open end), all turning the same
// way, so that the non-zero rule fills their union once and a see-through stroke does not darken
// where it crosses itself. Bands then take only the pieces that cross their rows.
#pragma once

#include "platform/render/band_outline.hpp"

namespace platform {

// The outline of `stroke` along `path` under the linear part of `m` (its translation left out),
// every curve and round part within `tolerance` pixels. The pen is round in the path's own
// units, so a squashed or skewed map draws it as the ellipse it becomes. Every piece is a closed
// contour.
FlatOutline strokeOutline(const PathData& path, const Matrix& m, const Stroke& stroke,
                          double tolerance = kFlatTolerance);

}  // namespace platform
