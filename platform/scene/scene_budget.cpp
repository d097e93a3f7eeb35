// Measuring the drawing budget: one walk over the tree as read, with the matrices the file gives.
// Curves are counted as a rasteriser flattens them over the reference canvas (to a tenth of a
// pixel), strokes as the outlines a stroker makes of them, areas by the shapes' boxes.
#include "platform/scene/scene_budget.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "platform/path_walk.hpp"
#include "platform/scene/svg_lexer.hpp"

namespace platform {

namespace {

constexpr double kTolerance = 0.1;  // reference pixels, as Cairo flattens

struct Work {
  double segments = 0, edgeRows = 0, draws = 0, canvases = 0, stopsDrawn = 0;
  void add(const Work& o) {
    segments += o.segments;
    edgeRows += o.edgeRows;
    draws += o.draws;
    canvases += o.canvases;
    stopsDrawn += o.stopsDrawn;
  }
  void keepLarger(const Work& o) {
    segments = std::max(segments, o.segments);
    edgeRows = std::max(edgeRows, o.edgeRows);
    draws = std::max(draws, o.draws);
    canvases = std::max(canvases, o.canvases);
    stopsDrawn = std::max(stopsDrawn, o.stopsDrawn);
  }
};

// Pieces a flattener cuts a cubic into (Wang's bound), in the units of its points.
double cubicPieces(Point p0, Point p1, Point p2, Point p3) {
  const double ax = p0.x - 2 * p1.x + p2.x, ay = p0.y - 2 * p1.y + p2.y;
  const double bx = p1.x - 2 * p2.x + p3.x, by = p1.y - 2 * p2.y + p3.y;
  const double d2 = std::max(ax * ax + ay * ay, bx * bx + by * by);
  const double n = std::ceil(std::sqrt(0.75 / kTolerance) * std::sqrt(std::sqrt(d2)));
  return n >= 1 ? n : 1;
}

// The vertices of the polygon a round join or cap of this radius is drawn with.
double penVertices(double radius) {
  if (!(radius > kTolerance)) return 4;
  return std::max(4.0, std::ceil(2 * M_PI / std::acos(1 - kTolerance / radius)));
}

double largestScale(const Matrix& m) {
  const double f = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
  const double det = m.determinant();
  return std::sqrt((f + std::sqrt(std::max(0.0, f * f - 4 * det * det))) / 2);
}

double smallestScale(const Matrix& m) {
  const double largest = largestScale(m);
  return largest > 0 ? std::fabs(m.determinant()) / largest : 0;
}

bool drawable(const Matrix& m) {
  const double det = m.determinant();
  return std::isfinite(det) && det != 0;
}

class Measure {
 public:
  Measure(const SceneInfo& info, const SceneLimits& limits)
      : limits_(limits),
        width_(info.width),
        height_(info.height),
        toReference_(Matrix::scale(limits.referenceWidth / info.width,
                                   limits.referenceHeight / info.height)) {}

  DrawingBudget run(const Node& root) {
    DrawingBudget out;
    rootLine_ = root.sourceLine();
    const Work w = walk(root, root.localMatrix());
    out.work = {w.segments, w.edgeRows, w.draws, w.canvases, w.stopsDrawn};
    out.crowdedRow = crowdest_.value;
    out.farthestReach = farthest_;
    out.gradientHeadroom = gradientHeadroom_;
    if (farthestLine_ >= 0 && farthest_ > limits_.extentMargin) {
      out.problems.push_back({farthestLine_,
                              "the shape reaches " + svg::formatNumber(farthest_) +
                                  " design sizes beyond the design area (" +
                                  svg::formatNumber(limits_.extentMargin) + " at most)",
                              true});
    }
    if (gradientLine_ >= 0 && gradientHeadroom_ < 1) {
      out.problems.push_back({gradientLine_, gradientWhy_, true});
    }
    if (crowdest_.value > limits_.maxEdgesPerRow) {
      out.problems.push_back({crowdest_.line,
                              "the shape crosses one pixel row with " +
                                  svg::formatNumber(crowdest_.value) + " edges (" +
                                  svg::formatNumber(limits_.maxEdgesPerRow) + " at most)",
                              true});
    }
    over(out, w.segments, limits_.maxSegments, largest_.segments, "outline segments");
    over(out, w.draws, limits_.maxDraws, largest_.draws, "fills and strokes");
    over(out, w.canvases, limits_.maxCanvases, largest_.canvases,
         "design areas of shapes (by their boxes)");
    over(out, w.edgeRows, limits_.maxEdgeRows, largest_.edgeRows, "pixel rows crossed by edges");
    over(out, w.stopsDrawn, limits_.maxStopsDrawn, largest_.stopsDrawn, "gradient stops");
    // One line is clearer than several: the first limit passed, placement before amounts.
    if (out.problems.size() > 1) out.problems.resize(1);
    return out;
  }

 private:
  struct Largest {
    double value = 0;
    int line = 0;
  };
  struct LargestWork {
    Largest segments, edgeRows, draws, canvases, stopsDrawn;
  };

  // A total past its limit, at the shape that holds a large share of it when one does.
  void over(DrawingBudget& out, double total, double limit, const Largest& largest,
            const char* what) {
    if (total <= limit) return;
    std::string message = "the costliest frame draws " + svg::formatNumber(total) + " " + what +
                          " (" + svg::formatNumber(limit) + " at most)";
    int line = rootLine_;
    if (largest.value * 10 >= total) {
      line = largest.line;
      message += "; this shape alone " + svg::formatNumber(largest.value);
    }
    out.problems.push_back({line, std::move(message), true});
  }

  static void note(Largest& l, double value, int line) {
    if (value > l.value) l = {value, line};
  }

  Work walk(const Node& node, const Matrix& m) {
    Work w;
    if (!drawable(m)) return w;  // drawn nowhere and hit nowhere
    if (const Shape* shape = node.shape()) w = shapeWork(*shape, m, node.sourceLine());
    Work frames, states;
    for (const auto& child : node.children()) {
      const Work c = walk(*child, m * child->localMatrix());
      if (child->role() == Role::Frame && node.frameCount() > 0) {
        frames.keepLarger(c);
      } else if (child->role() == Role::State && node.kind() == NodeKind::Button) {
        states.keepLarger(c);
      } else {
        w.add(c);
      }
    }
    w.add(frames);
    w.add(states);
    return w;
  }

  Work shapeWork(const Shape& s, const Matrix& m, int line) {
    Work w;
    const bool fills = s.fill.visible();
    const bool strokes = s.stroke.paint.visible() && s.stroke.width > 0;
    if (s.path.empty() || (!fills && !strokes)) return w;
    const Rect box = m.apply(s.bounds);
    checkReach(box, line);
    const Rect inside = box.intersection(Rect::of(0, 0, width_, height_));
    w.canvases = inside.empty() ? 0 : inside.width() * inside.height() / (width_ * height_);
    const Matrix toReference = toReference_ * m;
    const double radius = strokes ? s.stroke.width / 2 * largestScale(toReference) : 0;
    const Outlines o = outline(s.path, toReference, fills, strokes, radius);
    if (fills) {
      w.draws += 1;
      w.segments += o.segments + o.closes;
      w.edgeRows += o.fillRows;
      w.stopsDrawn += paintStops(s.fill, s, toReference, box, line);
    }
    if (strokes) {
      w.draws += 1;
      w.segments += strokeSegments(s, radius, o.segments);
      w.edgeRows += o.strokeRows;
      w.stopsDrawn += paintStops(s.stroke.paint, s, toReference, box, line);
    }
    if (o.crowding > crowdest_.value) crowdest_ = {o.crowding, line};
    note(largest_.segments, w.segments, line);
    note(largest_.edgeRows, w.edgeRows, line);
    note(largest_.draws, w.draws, line);
    note(largest_.canvases, w.canvases, line);
    note(largest_.stopsDrawn, w.stopsDrawn, line);
    return w;
  }

  void checkReach(const Rect& box, int line) {
    const double reach = std::max({-box.left / width_, box.right / width_ - 1, -box.top / height_,
                                   box.bottom / height_ - 1, 0.0});
    const double r = std::isnan(reach) ? INFINITY : reach;
    if (farthestLine_ < 0 || r > farthest_) {
      farthest_ = r;
      farthestLine_ = line;
    }
  }

  // One pass over a path in reference pixels for its fill and its stroke: the segments it
  // flattens into, and the pixel rows its edges cross. A fill has an edge per leg and closes
  // every subpath, as a rasteriser does; a stroke has both sides of each leg, over the leg's rows
  // grown by half its width. Curves count by their control polygon, which no curve crosses a
  // row more often than. The most edges on one row is counted for the stroke when there is one
  // (it has more), else for the fill.
  struct Outlines {
    double segments = 0, fillRows = 0, strokeRows = 0, crowding = 0;
    double closes = 0;  // subpaths a fill closes itself
  };
  Outlines outline(const PathData& path, const Matrix& m, bool fill, bool stroke, double widen) {
    Outlines out;
    const int rows = static_cast<int>(limits_.referenceHeight);
    if (rowEdges_.size() != static_cast<std::size_t>(rows) + 1) rowEdges_.assign(rows + 1, 0);
    int first = rows, last = 0;
    const int crowdEdges = stroke ? 2 : 1;
    // No row holds more edges than the path has legs: only a path with many needs the rows.
    const double mostEdges = (3.0 * static_cast<double>(path.verbs.size()) + 1) * crowdEdges;
    const bool countRows = mostEdges > limits_.maxEdgesPerRow / 4;
    if (!countRows) out.crowding = mostEdges;
    const double bottomRow = rows;
    // The rows [top, bottom) a leg's edges cross when grown by `grow`; false when none.
    auto span = [&](double y0, double y1, double grow, int& top, int& bottom) {
      const double lo = std::max(std::min(y0, y1) - grow, 0.0);
      const double hi = std::min(std::max(y0, y1) + grow, bottomRow);
      if (!(lo <= hi)) return false;  // above or below the canvas (NaN included)
      top = std::min(static_cast<int>(lo), rows - 1);
      bottom = std::max(static_cast<int>(std::ceil(hi)), top + 1);
      return true;
    };
    auto crowd = [&](int top, int bottom) {
      if (!countRows) return;
      rowEdges_[top] += crowdEdges;
      rowEdges_[bottom] -= crowdEdges;
      first = std::min(first, top);
      last = std::max(last, bottom);
    };
    auto leg = [&](Point a, Point b, bool closing) {
      int top = 0, bottom = 0;
      if (fill && span(a.y, b.y, 0, top, bottom)) {
        out.fillRows += bottom - top;
        if (!stroke) crowd(top, bottom);
      }
      if (stroke && !closing && span(a.y, b.y, widen, top, bottom)) {
        out.strokeRows += 2.0 * (bottom - top);
        crowd(top, bottom);
      }
    };
    // The segments drawing walks: a path cut short ends where the walk stops, as it does for
    // the backends.
    struct Legs {
      const Matrix& m;
      decltype(leg)& legOf;
      Outlines& out;
      bool fills;
      Point current, start;
      bool open = false;
      void moveTo(Point to) {
        closeOpen();
        open = false;
        current = start = m.apply(to);
      }
      void lineTo(Point, Point to) {
        const Point next = m.apply(to);
        legOf(current, next, false);
        current = next;
        out.segments += 1;
        open = true;
      }
      void cubicTo(Point, Point c1, Point c2, Point to) {
        const Point a = m.apply(c1), b = m.apply(c2), end = m.apply(to);
        legOf(current, a, false);
        legOf(a, b, false);
        legOf(b, end, false);
        out.segments += cubicPieces(current, a, b, end);
        current = end;
        open = true;
      }
      void close(Point, Point) {
        legOf(current, start, false);
        current = start;
        out.segments += 1;
        open = false;
      }
      // A fill closes every subpath itself.
      void closeOpen() {
        if (!fills || !open) return;
        legOf(current, start, true);
        out.closes += 1;
      }
    } legs{m, leg, out, fill, {}, {}};
    walkPath(path, legs);
    legs.closeOpen();
    int crossing = 0;
    for (int row = first; row < last; ++row) {
      crossing += rowEdges_[row];
      out.crowding = std::max(out.crowding, static_cast<double>(crossing));
    }
    if (first < last) std::fill(rowEdges_.begin() + first, rowEdges_.begin() + last + 1, 0);
    return out;
  }

  // Both sides of every flattened segment, and the polygons of the joins and caps.
  static double strokeSegments(const Shape& s, double radius, double flattened) {
    double subpaths = 0;
    for (const PathVerb verb : s.path.verbs) subpaths += verb == PathVerb::MoveTo;
    const double vertices = static_cast<double>(s.path.verbs.size());
    const double join = s.stroke.join == LineJoin::Round ? penVertices(radius) / 2 : 2;
    const double cap = s.stroke.cap == LineCap::Round ? penVertices(radius) / 2 : 2;
    return 2 * flattened + vertices * join + 2 * subpaths * cap;
  }

  // The stops a gradient paint draws with, once its placement is checked.
  double paintStops(const Paint& paint, const Shape& s, const Matrix& toReference, const Rect& box,
                    int line) {
    if (paint.kind != Paint::Kind::Gradient || !paint.gradient) return 0;
    const Gradient& g = *paint.gradient;
    Matrix toPath = g.transform;
    if (g.objectBoundingBox) {
      const Rect pathBox = s.path.controlBounds();
      if (!(pathBox.width() > 0 && pathBox.height() > 0)) return 0;  // paints nothing
      toPath = Matrix::translate(pathBox.left, pathBox.top) *
               Matrix::scale(pathBox.width(), pathBox.height()) * g.transform;
    }
    const Matrix toPixels = toReference * toPath;
    const double scale = smallestScale(toPixels);
    // Where the shape's box lies in the gradient's own units.
    const Matrix fromDesign = (toReference_.inverse() * toPixels).inverse();
    const Point centre =
        fromDesign.apply(Point{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    const double reach = std::max(std::fabs(centre.x), std::fabs(centre.y));
    double headroom = std::min(scale / limits_.minGradientScale, limits_.maxGradientReach / reach);
    if (std::isnan(headroom)) headroom = 0;
    if (gradientLine_ < 0 || headroom < gradientHeadroom_) {
      gradientHeadroom_ = headroom;
      gradientLine_ = line;
      gradientWhy_ =
          scale / limits_.minGradientScale < limits_.maxGradientReach / reach || std::isnan(reach)
              ? "the gradient is drawn too fine: " + svg::formatNumber(scale) +
                    " pixels to its unit over " + referenceSize() + " (" +
                    svg::formatNumber(limits_.minGradientScale) + " at least)"
              : "the shape lies " + svg::formatNumber(reach) +
                    " units of its gradient from the gradient's "
                    "origin (" +
                    svg::formatNumber(limits_.maxGradientReach) + " at most)";
    }
    return static_cast<double>(g.stops.size());
  }

  std::string referenceSize() const {
    return svg::formatNumber(limits_.referenceWidth) + "x" +
           svg::formatNumber(limits_.referenceHeight);
  }

  const SceneLimits& limits_;
  double width_, height_;
  int rootLine_ = 0;
  Matrix toReference_;
  LargestWork largest_;
  Largest crowdest_;
  std::vector<int> rowEdges_;  // per reference row: edges starting minus edges ending there
  double farthest_ = 0;
  int farthestLine_ = -1;
  double gradientHeadroom_ = INFINITY;
  int gradientLine_ = -1;
  std::string gradientWhy_;
};

}  // namespace

DrawingBudget measureDrawing(const Node& root, const SceneInfo& info, const SceneLimits& limits) {
  if (!(info.width > 0 && info.height > 0)) return {};
  return Measure(info, limits).run(root);
}

}  // namespace platform
