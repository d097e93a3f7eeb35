// What a full-screen child hides is not drawn: only a plain opaque rectangle over the whole
// area proves it, and anything less leaves the children below it drawn.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/render/canvas.hpp"
#include "platform/render/draw_tree.hpp"
#include "platform/stage.hpp"

namespace {

using platform::Node;
using platform::NodeKind;
using platform::Paint;

std::unique_ptr<Node> rectangle(double l, double t, double r, double b) {
  auto shape = std::make_shared<platform::Shape>();
  shape->path.moveTo({l, t});
  shape->path.lineTo({r, t});
  shape->path.lineTo({r, b});
  shape->path.lineTo({l, b});
  shape->path.close();
  shape->bounds = shape->path.controlBounds();
  shape->fill.kind = Paint::Kind::Solid;
  auto node = std::make_unique<Node>(NodeKind::Shape);
  node->setShape(shape);
  return node;
}

platform::Shape& shapeOf(Node& node) {
  return const_cast<platform::Shape&>(*node.shape());
}

struct CoverCase {
  const char* what;
  std::function<void(Node& cover, Node& first)> change;  // `first`: the cover's first shape
  bool hidesBelow;
};

TEST(OpaqueCover, OnlyAPlainOpaqueRectangleOverEverythingHidesWhatIsBelow) {
  const CoverCase cases[] = {
      {"opaque rectangle", [](Node&, Node&) {}, true},
      {"gradient without transparency",
       [](Node&, Node& first) {
         auto g = std::make_shared<platform::Gradient>();
         g->stops = {{0, {1, 2, 3}, 1}, {1, {4, 5, 6}, 1}};
         shapeOf(first).fill = Paint{Paint::Kind::Gradient, {}, g, 1};
       },
       true},
      {"a stop partly transparent",
       [](Node&, Node& first) {
         auto g = std::make_shared<platform::Gradient>();
         g->stops = {{0, {1, 2, 3}, 1}, {1, {4, 5, 6}, 0.5}};
         shapeOf(first).fill = Paint{Paint::Kind::Gradient, {}, g, 1};
       },
       false},
      {"half opacity", [](Node&, Node& first) { shapeOf(first).fill.opacity = 0.5; }, false},
      {"no fill", [](Node&, Node& first) { shapeOf(first).fill.kind = Paint::Kind::None; }, false},
      {"short of the window", [](Node& cover, Node&) { cover.setX(5); }, false},
      {"hidden", [](Node& cover, Node&) { cover.setVisible(false); }, false},
      {"a corner cut off",
       [](Node&, Node& first) {
         shapeOf(first).path.points[2] = {90, 100};
       },
       false},
      {"a curve for an edge",
       [](Node&, Node& first) {
         platform::PathData& path = shapeOf(first).path;
         path.verbs[2] = platform::PathVerb::CubicTo;
         path.points.insert(path.points.begin() + 2, {{100, 0}, {100, 100}});
       },
       false},
  };
  for (const CoverCase& c : cases) {
    platform::Stage stage;
    stage.setDesignSize(100, 100);
    stage.setWindowSize(100, 100);
    Node& below = stage.addChild(rectangle(10, 10, 20, 20));
    auto cover = std::make_unique<Node>(NodeKind::Clip);
    Node& first = cover->addChild(rectangle(0, 0, 100, 100));
    cover->addChild(rectangle(40, 40, 60, 60));  // drawn over its own background
    c.change(*cover, first);
    stage.addChild(std::move(cover));

    platform::NullCanvas canvas(100, 100);
    platform::drawStage(canvas, stage);
    bool belowDrawn = false;
    for (const auto& call : canvas.calls()) {
      belowDrawn = belowDrawn || call.path == &below.shape()->path;
    }
    EXPECT_EQ(belowDrawn, !c.hidesBelow) << c.what;
  }
}

}  // namespace
