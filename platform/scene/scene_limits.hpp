// Everything one scene file may ask of the runtime, in one table: the reader refuses a file past
// any of these, so that every accepted file reads and draws in bounded time and memory.
// docs/scene-format.md ("Limits") gives the same values to authors.
#pragma once

#include <cstddef>

namespace platform {

struct SceneLimits {
  // Reading.
  std::size_t maxBytes = 8u << 20;
  int maxDepth = 64;
  std::size_t maxElements = 200000;
  double minDesignSide = 1;  // the design size, each side, in user units (as a window's)
  double maxDesignSide = 16384;

  // Gradients: a gradient reaches its stops and coordinates through at most this many `href`s.
  int maxGradientReferences = 16;
  std::size_t maxStopsPerGradient = 256;

  // Drawing, measured when the file is read on its tree as built, stretched over the reference
  // canvas below by exact fit. The work is that of the costliest frame: every node shown, the
  // costliest frame of each clip and state of each button.
  double referenceWidth = 2560, referenceHeight = 1600;
  // Every shape, its stroke included, stays inside the design area grown by this many times its
  // width and height on each side: far beyond it is never seen, and Cairo's fixed-point
  // coordinates stay exact there.
  double extentMargin = 4;
  // A gradient keeps at least this many reference pixels to one of its units in every direction,
  // and every shape it paints lies within this many of its units of its origin: finer or farther
  // than that, Cairo's fixed-point gradients cannot represent it at some window size.
  double minGradientScale = 1.0 / 512;
  double maxGradientReach = 8192;
  double maxSegments = 600000;   // outline segments once curves are flattened (and strokes widened)
  double maxEdgeRows = 2.4e6;    // pixel rows crossed, summed over every edge
  double maxEdgesPerRow = 256;   // edges of one shape on one pixel row
  double maxDraws = 8000;        // fills and strokes
  double maxCanvases = 20;       // area covered, in design areas (each shape by its box)
  double maxStopsDrawn = 20000;  // gradient stops, over every shape painted with a gradient
};

}  // namespace platform
