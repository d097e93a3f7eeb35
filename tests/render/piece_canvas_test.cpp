// A frame drawn a piece at a time in paint order (the web module's first frame of a scene): the
// pieces together are the one walk's draws, in order, whatever their size, and a piece finds
// its place again when the tree changed before it.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "app/web/piece_canvas.hpp"
#include "platform/render/draw_tree.hpp"
#include "platform/scene/scene_reader.hpp"

namespace app {
namespace {

using platform::NullCanvas;

// Fills and strokes (one path each), and a clip whose second frame has more shapes.
constexpr const char* kScene = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100"
    height="100"><rect width="100" height="100" fill="#fff"/>
  <g id="clip"><g dressup:frame="1" xmlns:dressup="urn:dressup:scene:1"><rect width="5" height="5"/></g>
    <g dressup:frame="2" xmlns:dressup="urn:dressup:scene:1"><rect width="6" height="6"/>
      <rect x="6" width="6" height="6"/><rect x="12" width="6" height="6"/></g></g>
  <rect x="20" width="10" height="10" fill="#0f0" stroke="#000"/>
  <circle cx="50" cy="50" r="9" fill="#00f" stroke="#f0f"/>
  <rect y="60" width="10" height="10" stroke="#000" fill="none"/>
  <rect x="70" y="70" width="9" height="9"/></svg>)";

using Draws = std::vector<std::pair<NullCanvas::Op, const platform::PathData*>>;

Draws drawsOf(const NullCanvas& canvas) {
  Draws out;
  for (const auto& c : canvas.calls()) {
    if (c.op == NullCanvas::Op::Fill || c.op == NullCanvas::Op::Stroke)
      out.emplace_back(c.op, c.path);
  }
  return out;
}

Draws walk(const platform::Node& root) {
  NullCanvas canvas;
  platform::drawNode(canvas, root, platform::Matrix{});
  return drawsOf(canvas);
}

// Every piece of `budget` in turn into one canvas, how many there were; `between` runs after
// each but the last.
Draws inPieces(const platform::Node& root, double budget, const std::function<void()>& between = {},
               double areaWeight = 0, int* pieces = nullptr) {
  NullCanvas out;
  std::optional<DrawMark> from;
  if (pieces) *pieces = 0;
  do {
    PieceCanvas piece(out, from, budget, areaWeight);
    if (pieces) ++*pieces;
    platform::drawNode(piece, root, platform::Matrix{});
    EXPECT_TRUE(piece.found());
    from = piece.next();
    if (from && between) between();
  } while (from);
  return drawsOf(out);
}

struct PieceCanvasTest : ::testing::Test {
  platform::SceneDocument doc = platform::readScene(kScene);
  platform::Node& clip() { return *doc.root->find("clip"); }
};

TEST_F(PieceCanvasTest, ThePiecesTogetherAreTheWalkInOrder) {
  ASSERT_TRUE(doc.root);
  const Draws whole = walk(*doc.root);
  ASSERT_EQ(whole.size(), 8u);
  for (int count : {1, 2, 3, 7, 8, 100}) EXPECT_EQ(inPieces(*doc.root, count), whole) << count;

  // Weighed by the canvas they may cover: the background over all of it is a piece of its own,
  // the small shapes after it share one.
  int pieces = 0;
  EXPECT_EQ(inPieces(*doc.root, 10, {}, 20, &pieces), whole);
  EXPECT_EQ(pieces, 2);

  // Only the first piece clears.
  for (const auto& [from, clears] : {std::pair{std::optional<DrawMark>{}, 1},
                                     std::pair{std::optional<DrawMark>{DrawMark{}}, 0}}) {
    NullCanvas out;
    PieceCanvas(out, from, 1).clear({1, 2, 3});
    EXPECT_EQ(static_cast<int>(out.calls().size()), clears);
  }
}

TEST_F(PieceCanvasTest, APieceGoesOnFromItsDrawWhenTheTreeChangedBeforeIt) {
  ASSERT_TRUE(doc.root);
  // Pieces of three: the clip's frame changes after the first, which drew its one shape.
  const Draws before = walk(*doc.root);
  const Draws drawn = inPieces(*doc.root, 3, [&] { clip().gotoAndStop(2); });
  ASSERT_EQ(clip().currentFrame(), 2);
  const Draws after = walk(*doc.root);
  Draws expected(before.begin(), before.begin() + 3);  // up to the green rectangle's fill
  expected.insert(expected.end(), after.begin() + 5, after.end());  // from its stroke on
  EXPECT_EQ(drawn, expected);

  // A piece that began inside the frame that is gone says so.
  clip().gotoAndStop(2);
  NullCanvas out;
  PieceCanvas first(out, std::nullopt, 2);  // the background and the frame's first shape
  platform::drawNode(first, *doc.root, platform::Matrix{});
  ASSERT_TRUE(first.next());
  clip().gotoAndStop(1);
  PieceCanvas second(out, first.next(), 2);
  platform::drawNode(second, *doc.root, platform::Matrix{});
  EXPECT_FALSE(second.found());
}

}  // namespace
}  // namespace app
