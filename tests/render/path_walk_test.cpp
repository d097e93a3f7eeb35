// The one walk over a path: the segments it gives, paths cut short ending at their last whole
// segment, and the readers built on it (bounds, flattening, the drawing budget) agreeing with it.
#include <gtest/gtest.h>

#include <string>

#include "platform/node.hpp"
#include "platform/path_walk.hpp"
#include "platform/render/canvas.hpp"
#include "platform/scene/scene_budget.hpp"

namespace {

using platform::PathData;
using platform::PathVerb;
using platform::Point;

// Reads small hand-written paths in four ways and checks each against a table: the visitor calls
// of the walk as text, the bounds, the number of flattened polygons and the segments the drawing
// budget counts. One loop builds a path from each row and asks for all four. The rows whose points
// run out matter most, since every reader has to stop at the same segment there.
std::string walked(const PathData& path) {
  struct Recorder {
    std::string out;
    static std::string at(Point p) {
      // The cast drops fractions, so the text tells points apart only at whole coordinates, as in
      // the table.
      return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
    void moveTo(Point to) { out += "M" + at(to) + " "; }
    void lineTo(Point from, Point to) { out += "L" + at(from) + ">" + at(to) + " "; }
    // Controls are left out of the text; the bounds check is what notices a wrong one.
    void cubicTo(Point from, Point, Point, Point to) { out += "C" + at(from) + ">" + at(to) + " "; }
    void close(Point from, Point start) { out += "Z" + at(from) + ">" + at(start) + " "; }
  } r;
  platform::walkPath(path, r);
  return r.out;
}

// The segments the drawing budget counts for the path filled on a 100x100 design.
double budgetSegments(const PathData& path) {
  // Measuring takes a tree, so the path becomes the only shape under a clip, with its bounds and a
  // solid fill set by hand.
  auto shape = std::make_shared<platform::Shape>();
  shape->path = path;
  shape->bounds = platform::pathBounds(path);
  shape->fill.kind = platform::Paint::Kind::Solid;
  platform::Node root(platform::NodeKind::Clip);
  root.addChild(std::make_unique<platform::Node>(platform::NodeKind::Shape)).setShape(shape);
  platform::SceneInfo info;
  info.width = info.height = 100;
  return platform::measureDrawing(root, info, platform::SceneLimits{}).work.segments;
}

struct WalkCase {
  const char* what;
  std::vector<PathVerb> verbs;
  std::vector<Point> points;
  const char* segments;
  platform::Rect bounds;
  std::size_t polygons;   // from flatten()
  double budgetSegments;  // what drawing walks, and a close for each subpath a fill closes
};

TEST(PathWalk, SegmentsBoundsAndFlatteningAgree) {
  using V = PathVerb;
  // The curve's height is 300t(1-t), which peaks at 75 when t is 0.5, though its controls lie at
  // 100. Its budget of 152 includes one close for the fill. In the rows cut short, a cubic needs
  // three points and finds two; the line after it must not take up those leftovers.
  const WalkCase cases[] = {
      {"a closed triangle",
       {V::MoveTo, V::LineTo, V::LineTo, V::Close},
       {{0, 0}, {10, 0}, {0, 10}},
       "M0,0 L0,0>10,0 L10,0>0,10 Z0,10>0,0 ",
       {0, 0, 10, 10},
       1,
       3},
      {"a line after a close starts at the subpath's start",
       {V::MoveTo, V::LineTo, V::Close, V::LineTo},
       {{5, 5}, {9, 5}, {5, 9}},
       "M5,5 L5,5>9,5 Z9,5>5,5 L5,5>5,9 ",
       {5, 5, 9, 9},
       2,
       4},
      {"a curve's bounds reach its extreme, not its controls",
       {V::MoveTo, V::CubicTo},
       {{0, 0}, {0, 100}, {100, 100}, {100, 0}},
       "M0,0 C0,0>100,0 ",
       {0, 0, 100, 75},
       1,
       152},
      {"a line with no point left ends the walk",
       {V::MoveTo, V::LineTo, V::LineTo},
       {{1, 1}, {4, 1}},
       "M1,1 L1,1>4,1 ",
       {1, 1, 4, 1},
       1,
       2},
      {"a curve short of its end point ends the walk",
       {V::MoveTo, V::LineTo, V::CubicTo},
       {{0, 0}, {3, 0}, {9, 9}, {9, 9}},
       "M0,0 L0,0>3,0 ",
       {0, 0, 3, 0},
       1,
       2},
      {"points after a curve cut short are never drawn",
       {V::MoveTo, V::LineTo, V::CubicTo, V::LineTo},
       {{0, 0}, {3, 0}, {9, 9}, {9, 9}},
       "M0,0 L0,0>3,0 ",
       {0, 0, 3, 0},
       1,
       2},
      {"a move with no point draws nothing", {V::MoveTo}, {}, "", {}, 0, 0},
  };
  for (const WalkCase& c : cases) {
    PathData path;
    path.verbs = c.verbs;
    path.points = c.points;
    EXPECT_EQ(walked(path), c.segments) << c.what;
    const platform::Rect box = platform::pathBounds(path);
    // Only emptiness is compared here, so the row does not fix which edges an empty box carries.
    if (c.bounds.empty()) {
      EXPECT_TRUE(box.empty()) << c.what;
    } else {
      EXPECT_NEAR(box.left, c.bounds.left, 1e-9) << c.what;
      EXPECT_NEAR(box.top, c.bounds.top, 1e-9) << c.what;
      EXPECT_NEAR(box.right, c.bounds.right, 1e-9) << c.what;
      EXPECT_NEAR(box.bottom, c.bounds.bottom, 1e-9) << c.what;
    }
    EXPECT_EQ(path.flatten().size(), c.polygons) << c.what;
    // Exact comparison works on these doubles because they hold small whole counts.
    EXPECT_EQ(budgetSegments(path), c.budgetSegments) << c.what;
  }
}

}  // namespace
