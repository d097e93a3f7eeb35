// What a child hides: the box its opaque fills paint over together (a plain rectangle, bands of
// a sky and the ground under them). The box never holds a pixel that is not opaque, and what it
// hides is not drawn; anything less leaves the children below it drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "platform/render/cairo/cairo_canvas.hpp"
#include "platform/render/canvas.hpp"
#include "platform/render/draw_tree.hpp"
#include "platform/render/opaque_cover.hpp"
#include "platform/scene/scene_reader.hpp"
#include "platform/stage.hpp"

namespace {

using platform::Node;
using platform::Rect;

// A 100x100 design whose one group `cover` holds `shapes`.
platform::SceneDocument coverScene(const std::string& shapes) {
  platform::SceneDocument doc = platform::readScene(
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:inkscape='http://www.inkscape.org/"
      "namespaces/inkscape' xmlns:dressup='urn:dressup:scene:1' dressup:class='HouseAd' "
      "width='100' height='100'><defs>"
      "<linearGradient id='solid'><stop offset='0' stop-color='#102030'/>"
      "<stop offset='1' stop-color='#405060'/></linearGradient>"
      "<linearGradient id='fading'><stop offset='0' stop-color='#102030'/>"
      "<stop offset='1' stop-color='#405060' stop-opacity='0.5'/></linearGradient></defs>"
      "<g inkscape:label='cover'>" +
      shapes + "</g></svg>");
  EXPECT_TRUE(doc.ok()) << shapes;
  return doc;
}

std::unique_ptr<Node> square(double l, double t, double r, double b) {
  auto shape = std::make_shared<platform::Shape>();
  shape->path.moveTo({l, t});
  shape->path.lineTo({r, t});
  shape->path.lineTo({r, b});
  shape->path.lineTo({l, b});
  shape->path.close();
  shape->bounds = shape->path.controlBounds();
  shape->fill.kind = platform::Paint::Kind::Solid;
  auto node = std::make_unique<Node>(platform::NodeKind::Shape);
  node->setShape(shape);
  return node;
}

bool drawn(const platform::NullCanvas& canvas, const Node& node) {
  for (const auto& call : canvas.calls()) {
    if (call.path == &node.shape()->path) return true;
  }
  return false;
}

struct CoverCase {
  const char* what;
  const char* shapes;
  bool hidesAll;  // at 100x100 pixels
  bool atEverySize = true;
};

// Every case, with whether it paints all of the 100x100 design without transparency.
const CoverCase kCases[] = {
    {"one opaque rectangle", "<rect width='100' height='100' fill='#123'/>", true},
    {"a gradient without transparency", "<rect width='100' height='100' fill='url(#solid)'/>",
     true},
    {"a stop partly transparent", "<rect width='100' height='100' fill='url(#fading)'/>", false},
    {"half opacity on the group",
     "<g opacity='0.5'><rect width='100' height='100' fill='#123'/></g>", false},
    {"no fill", "<rect width='100' height='100' fill='none' stroke='#000'/>", false},
    {"short of the edge", "<rect x='5' width='95' height='100' fill='#123'/>", false},
    {"hidden", "<rect width='100' height='100' fill='#123' style='display:none'/>", false},
    {"a corner cut off", "<path d='M0,0 L100,0 L90,100 L0,100 Z' fill='#123'/>", false},
    {"a shape drawn over its own background",
     "<rect width='100' height='100' fill='#123'/>"
     "<rect x='40' y='40' width='20' height='20' fill='#fff' fill-opacity='0.3'/>",
     true},
    {"bands overlapping",
     "<rect width='100' height='40' fill='#111'/><rect y='37' width='100' height='30' "
     "fill='#222'/><rect y='64' width='100' height='36' fill='#333'/>",
     true},
    {"bands meeting on a pixel line",
     "<rect width='100' height='50' fill='#111'/><rect y='50' width='100' height='50' "
     "fill='#222'/>",
     true, false},
    {"bands meeting inside a pixel row",
     "<rect width='100' height='50.5' fill='#111'/><rect y='50.5' width='100' height='49.5' "
     "fill='#222'/>",
     false},
    {"a gap between bands",
     "<rect width='100' height='50' fill='#111'/><rect y='51' width='100' height='49' "
     "fill='#222'/>",
     false},
    {"a see-through band between",
     "<rect width='100' height='40' fill='#111'/><rect y='38' width='100' height='24' "
     "fill='#222' fill-opacity='0.9'/><rect y='60' width='100' height='40' fill='#333'/>",
     false},
    {"ground with a curved top under the sky",
     "<rect width='100' height='60' fill='#111'/>"
     "<path d='M0,57 Q50,45 100,57 L100,100 L0,100 Z' fill='#222'/>",
     true},
    {"ground whose curve dips below the sky",
     "<rect width='100' height='60' fill='#111'/>"
     "<path d='M0,55 Q50,75 100,55 L100,100 L0,100 Z' fill='#222'/>",
     false},
    {"ground with curved sides past the edges",
     "<rect width='100' height='60' fill='#111'/>"
     "<path d='M-2,100 C-2,100 -6,70 -2,55 C30,50 70,58 102,55 C106,70 102,100 102,100 Z' "
     "fill='#222'/>",
     true},
    {"the ground as an open path, closed by its fill",
     "<rect width='100' height='60' fill='#111'/>"
     "<path d='M0,57 Q50,45 100,57 L100,100 L0,100' fill='#222'/>",
     true},
    {"turned", "<rect width='100' height='100' fill='#123' transform='rotate(90 50 50)'/>", false},
    {"mirrored", "<rect width='100' height='100' fill='#123' transform='matrix(-1 0 0 1 100 0)'/>",
     true},
    {"a hole", "<path d='M0,0 H100 V100 H0 Z M40,40 H60 V60 H40 Z' fill='#123'/>", false},
    {"a hole by the even-odd rule of one outline drawn twice",
     "<path d='M0,0 H100 V100 H0 Z M0,0 H100 V100 H0 Z' fill='#123' fill-rule='evenodd'/>", false},
};

TEST(OpaqueCover, WhatTheFillsPaintTogetherHidesWhatIsBelow) {
  for (const CoverCase& c : kCases) {
    platform::SceneDocument doc = coverScene(c.shapes);
    if (!doc.root) continue;
    platform::Stage stage;
    stage.setDesignSize(100, 100);
    stage.setWindowSize(100, 100);
    Node& below = stage.addChild(square(0, 0, 100, 100));
    stage.addChild(std::move(doc.root));

    platform::NullCanvas canvas(100, 100);
    platform::drawStage(canvas, stage);
    EXPECT_EQ(drawn(canvas, below), !c.hidesAll) << c.what;
  }
}

// A shape wholly under the cover of a child drawn later is left out; one that shows past it, or
// that lies under a cover of its own child (painted after it), is drawn.
TEST(OpaqueCover, ShapesWhollyUnderALaterCoverAreLeftOut) {
  platform::Stage stage;
  stage.setDesignSize(100, 100);
  stage.setWindowSize(100, 100);
  auto first = std::make_unique<Node>(platform::NodeKind::Clip);
  const Node& inside = first->addChild(square(50, 20, 60, 30));
  const Node& across = first->addChild(square(35, 20, 45, 30));
  const Node& outside = first->addChild(square(5, 20, 15, 30));
  stage.addChild(std::move(first));
  auto second = std::make_unique<Node>(platform::NodeKind::Clip);
  const Node& sameChild = second->addChild(square(70, 20, 80, 30));
  second->addChild(square(40, 0, 100, 100));  // the cover
  stage.addChild(std::move(second));

  platform::NullCanvas canvas(100, 100);
  platform::drawStage(canvas, stage);
  EXPECT_FALSE(drawn(canvas, inside));
  EXPECT_TRUE(drawn(canvas, across));
  EXPECT_TRUE(drawn(canvas, outside));
  EXPECT_TRUE(drawn(canvas, sameChild));
}

// Each case alone in a transparent image at sizes that put its edges between pixel lines: every
// pixel its cover claims is opaque, and a case that hides everything claims nearly everything.
TEST(OpaqueCover, ClaimsOnlyOpaquePixels) {
  const struct {
    int width, height;
    double x, y;  // where the design's origin lands, in pixels
  } sizes[] = {{100, 100, 0, 0}, {137, 91, 0.3, 0.6}, {250, 160, -0.45, 0.2}, {61, 203, 0, 0}};
  for (const CoverCase& c : kCases) {
    for (const auto& size : sizes) {
      platform::SceneDocument doc = coverScene(c.shapes);
      if (!doc.root) continue;
      const platform::Matrix m = platform::Matrix::translate(size.x, size.y) *
                                 platform::Matrix::scale(size.width / 100.0, size.height / 100.0);
      platform::CairoCanvas image(size.width, size.height);
      platform::drawNode(image, *doc.root, m);
      const std::string where = std::string(c.what) + " at " + std::to_string(size.width) + "x" +
                                std::to_string(size.height);
      const std::optional<Rect> cover = platform::opaqueCover(*doc.root, m);
      if (!cover) {
        EXPECT_FALSE(c.hidesAll) << where;
        continue;
      }
      EXPECT_EQ(cover->left, std::floor(cover->left)) << where;
      EXPECT_EQ(cover->bottom, std::floor(cover->bottom)) << where;
      const Rect inside = cover->intersection(Rect::of(0, 0, size.width, size.height));
      for (int y = static_cast<int>(inside.top); y < inside.bottom; ++y) {
        for (int x = static_cast<int>(inside.left); x < inside.right; ++x) {
          ASSERT_EQ(image.pixel(x, y).a, 255) << where << ": pixel " << x << "," << y;
        }
      }
      if (c.hidesAll && c.atEverySize) {
        // Whole pixels only: an edge between pixel lines gives up its row or column.
        EXPECT_GE(inside.width(), size.width - 2) << where;
        EXPECT_GE(inside.height(), size.height - 2) << where;
      }
    }
  }
}

// The shipped doll scenes: their background hides the whole stage, so the layers behind a doll
// scene (the menu's backdrop) keep no image.
TEST(OpaqueCover, EveryDollSceneBackgroundHidesTheStage) {
  for (int n = 1; n <= 10; ++n) {
    const std::string scene = "reel" + std::to_string(n) + "f";
    std::ifstream in(std::string(DRESSUP_SCENES) + "/" + scene + ".svg", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    platform::SceneDocument doc = platform::readScene(bytes.str());
    ASSERT_TRUE(doc.ok() && doc.root) << scene;
    const Node* backs = doc.root->childNamed("backs");
    ASSERT_NE(backs, nullptr) << scene;
    for (const auto& [w, h] :
         {std::pair{2560, 1600}, std::pair{2532, 1170}, std::pair{1600, 1200}}) {
      const platform::Matrix m =
          platform::Matrix::scale(w / doc.info.width, h / doc.info.height) * backs->localMatrix();
      const std::optional<Rect> cover = platform::opaqueCover(*backs, m);
      ASSERT_TRUE(cover) << scene;
      EXPECT_TRUE(cover->left <= 0 && cover->top <= 0 && cover->right >= w && cover->bottom >= h)
          << scene << " at " << w << "x" << h << ": " << cover->left << "," << cover->top << " "
          << cover->right << "," << cover->bottom;
    }
  }
}

}  // namespace
