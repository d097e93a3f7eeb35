// The one walk over a path's verbs and points: every reader of an outline (bounds, flattening,
// the drawing backends) sees the same segments, and none reads a point past the end: a path cut
// short ends at its last whole segment.
#pragma once

#include "platform/shape.hpp"

namespace platform {

// Calls, in order: v.moveTo(to), v.lineTo(from, to), v.cubicTo(from, c1, c2, to) and
// v.close(from, start), where `from` is the current point and `start` the subpath's first one.
// After a close the current point is the subpath's start.
template <class Visitor>
void walkPath(const PathData& path, Visitor&& v) {
  const std::size_t count = path.points.size();
  const Point* points = path.points.data();
  std::size_t p = 0;
  Point current, start;
  for (const PathVerb verb : path.verbs) {
    switch (verb) {
      case PathVerb::MoveTo:
        if (p >= count) return;
        current = start = points[p++];
        v.moveTo(current);
        break;
      case PathVerb::LineTo:
        if (p >= count) return;
        v.lineTo(current, points[p]);
        current = points[p++];
        break;
      case PathVerb::CubicTo:
        if (p + 3 > count) return;
        v.cubicTo(current, points[p], points[p + 1], points[p + 2]);
        current = points[p + 2];
        p += 3;
        break;
      case PathVerb::Close:
        v.close(current, start);
        current = start;
        break;
    }
  }
}

}  // namespace platform
