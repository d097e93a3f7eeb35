// Damage tracking on the stage: a change damages the drawn box of the changed node before and
// after it, nodes that draw nothing add nothing, and wide damage turns into a full redraw.
#include <gtest/gtest.h>

#include <functional>

#include "platform/drawn_bounds.hpp"
#include "platform/node.hpp"
#include "platform/stage.hpp"

namespace platform {
namespace {

// A filled square leaf at (x, y) with side `size`, in its parent's units.
std::unique_ptr<Node> square(std::string name, double x, double y, double size) {
  auto shape = std::make_shared<Shape>();
  shape->path.moveTo({0, 0});
  shape->path.lineTo({size, 0});
  shape->path.lineTo({size, size});
  shape->path.lineTo({0, size});
  shape->path.close();
  shape->bounds = shape->path.controlBounds();
  shape->fill.kind = Paint::Kind::Solid;
  auto n = std::make_unique<Node>(NodeKind::Shape, std::move(name));
  n->setShape(std::move(shape));
  n->setX(x);
  n->setY(y);
  return n;
}

std::unique_ptr<Node> group(std::string name, NodeKind kind = NodeKind::Clip) {
  return std::make_unique<Node>(kind, std::move(name));
}

// A stage of 1000 x 1000 design units holding:
//   a: a clip at (100, 100) with a 10-unit square at its origin
//   hidden: a hidden clip with a square at (500, 500)
//   lips: a clip at (300, 300) with two frames, a 10-unit square at (0, 0) and one at (50, 0)
//   btn: a button at (700, 100) with an up state (10 units) and a down state (30 units)
struct Scene {
  Stage stage;
  Node* a = nullptr;
  Node* hidden = nullptr;
  Node* hiddenLeaf = nullptr;
  Node* lips = nullptr;
  Node* secondFrameLeaf = nullptr;
  Node* btn = nullptr;

  Scene() {
    stage.setDesignSize(1000, 1000);
    stage.setWindowSize(1000, 1000);
    auto ga = group("a");
    ga->setX(100);
    ga->setY(100);
    ga->addChild(square("s", 0, 0, 10));
    a = &stage.addChild(std::move(ga));

    auto gh = group("hidden");
    gh->setVisible(false);
    hiddenLeaf = &gh->addChild(square("s", 500, 500, 10));
    hidden = &stage.addChild(std::move(gh));

    auto gl = group("lips");
    gl->setX(300);
    gl->setY(300);
    for (int f = 1; f <= 2; ++f) {
      auto frame = group("frame");
      frame->setFrameRole(f);
      Node& leaf = frame->addChild(square("s", (f - 1) * 50.0, 0, 10));
      if (f == 2) secondFrameLeaf = &leaf;
      gl->addChild(std::move(frame));
    }
    gl->updateFrameCount();
    lips = &stage.addChild(std::move(gl));

    auto gb = group("btn", NodeKind::Button);
    gb->setX(700);
    gb->setY(100);
    auto up = group("up");
    up->setStateRole(ButtonState::Up);
    up->addChild(square("s", 0, 0, 10));
    auto down = group("down");
    down->setStateRole(ButtonState::Down);
    down->addChild(square("s", 0, 0, 30));
    gb->addChild(std::move(up));
    gb->addChild(std::move(down));
    btn = &stage.addChild(std::move(gb));
    stage.markDrawn();
  }
};

TEST(Damage, DrawnBoundsFollowVisibilityFramesAndStates) {
  Scene s;
  EXPECT_TRUE(drawnInTree(*s.a));
  EXPECT_FALSE(drawnInTree(*s.hiddenLeaf)) << "inside a hidden clip";
  EXPECT_FALSE(drawnInTree(*s.secondFrameLeaf)) << "in a frame not shown";
  EXPECT_TRUE(drawnBounds(*s.hiddenLeaf).empty());
  const Rect a = drawnBounds(*s.a);
  EXPECT_EQ(a.left, 100);
  EXPECT_EQ(a.bottom, 110);
  EXPECT_EQ(drawnBounds(*s.btn).right, 710) << "up state only";
  s.btn->setPressed(true);
  EXPECT_EQ(drawnBounds(*s.btn).right, 730) << "down state only";
}

struct NoDamageCase {
  const char* what;
  std::function<void(Scene&)> change;
};

TEST(Damage, ChangesThatDrawNothingAddNoDamage) {
  const NoDamageCase cases[] = {
      {"tint inside a hidden clip",
       [](Scene& s) {
         s.hiddenLeaf->setTint({50, 0, 0});
       }},
      {"move inside a hidden clip", [](Scene& s) { s.hiddenLeaf->setX(10); }},
      {"show inside a hidden clip",
       [](Scene& s) {
         s.hiddenLeaf->setVisible(false);
         s.hiddenLeaf->setVisible(true);
       }},
      {"a frame not shown",
       [](Scene& s) {
         s.secondFrameLeaf->setTint({0, 9, 0});
       }},
      {"a removed hidden clip", [](Scene& s) { s.stage.removeChild(*s.hidden); }},
      {"an empty clip added", [](Scene& s) { s.stage.addChild(group("empty")); }},
  };
  for (const auto& c : cases) {
    Scene s;
    c.change(s);
    EXPECT_TRUE(s.stage.damage().empty()) << c.what;
    EXPECT_TRUE(s.stage.damageRects().empty()) << c.what;
    EXPECT_FALSE(s.stage.fullRedraw()) << c.what;
  }
}

struct DamageCase {
  const char* what;
  std::function<void(Scene&)> change;
  Rect expected;  // the union of the damage, before padding
};

TEST(Damage, AChangeDamagesItsNodeBeforeAndAfter) {
  const DamageCase cases[] = {
      {"tint",
       [](Scene& s) {
         s.a->setTint({10, -20, 30});
       },
       Rect::of(100, 100, 110, 110)},
      {"hide", [](Scene& s) { s.a->setVisible(false); }, Rect::of(100, 100, 110, 110)},
      {"move", [](Scene& s) { s.a->setX(150); }, Rect::of(100, 100, 160, 110)},
      {"scale", [](Scene& s) { s.a->setScaleY(3); }, Rect::of(100, 100, 110, 130)},
      {"frame", [](Scene& s) { s.lips->gotoAndStop(2); }, Rect::of(300, 300, 360, 310)},
      {"pressed", [](Scene& s) { s.btn->setPressed(true); }, Rect::of(700, 100, 730, 130)},
      {"shown clip", [](Scene& s) { s.hidden->setVisible(true); }, Rect::of(500, 500, 510, 510)},
      {"removed", [](Scene& s) { s.stage.removeChild(*s.a); }, Rect::of(100, 100, 110, 110)},
      {"added", [](Scene& s) { s.stage.addChild(square("n", 40, 50, 5)); },
       Rect::of(40, 50, 45, 55)},
  };
  for (const auto& c : cases) {
    Scene s;
    c.change(s);
    EXPECT_TRUE(s.stage.dirty()) << c.what;
    EXPECT_FALSE(s.stage.fullRedraw()) << c.what;
    const Rect d = s.stage.damage();
    EXPECT_EQ(d.left, c.expected.left) << c.what;
    EXPECT_EQ(d.top, c.expected.top) << c.what;
    EXPECT_EQ(d.right, c.expected.right) << c.what;
    EXPECT_EQ(d.bottom, c.expected.bottom) << c.what;
  }
}

TEST(Damage, FarApartChangesStaySeparateBoxes) {
  Scene s;
  s.a->setTint({1, 1, 1});
  s.btn->setPressed(true);
  ASSERT_EQ(s.stage.damageRects().size(), 2u);
  double area = 0;
  for (const Rect& r : s.stage.damageRects()) area += r.width() * r.height();
  EXPECT_EQ(area, 10 * 10 + 30 * 30);
  s.stage.markDrawn();
  EXPECT_FALSE(s.stage.dirty());
  EXPECT_TRUE(s.stage.damageRects().empty());
}

TEST(Damage, ManySmallChangesStayAFewBoxes) {
  Scene s;
  for (int i = 0; i < 40; ++i) s.stage.addChild(square("n", (i % 8) * 120.0, (i / 8) * 150.0, 4));
  EXPECT_LE(s.stage.damageRects().size(), 6u);
  EXPECT_FALSE(s.stage.fullRedraw());
}

TEST(Damage, ChangesAreToldApartByTheLayerTheyFallIn) {
  using Nodes = std::vector<const Node*>;
  struct LayerCase {
    const char* what;
    std::function<void(Scene&)> change;
    std::function<const Node*(Scene&)> layer;  // null: every layer
    bool itself;                               // the layer's node changed, not only inside it
    std::function<Nodes(Scene&)> parts;        // the layer's children the changes lie in
  };
  const auto none = [](Scene&) { return Nodes{}; };
  const LayerCase cases[] = {
      {"a layer's frame", [](Scene& s) { s.lips->gotoAndStop(2); },
       [](Scene& s) -> const Node* { return s.lips; }, true, none},
      {"a layer itself",
       [](Scene& s) {
         s.a->setTint({1, 2, 3});
       },
       [](Scene& s) -> const Node* { return s.a; }, true, none},
      {"a leaf deep in a layer", [](Scene& s) { s.a->children().front()->setX(5); },
       [](Scene& s) -> const Node* { return s.a; }, false,
       [](Scene& s) { return Nodes{s.a->children().front().get()}; }},
      {"a leaf in a frame of a layer",
       [](Scene& s) { s.lips->children()[0]->children()[0]->setX(5); },
       [](Scene& s) -> const Node* { return s.lips; }, false,
       [](Scene& s) { return Nodes{s.lips->children()[0].get()}; }},
      {"two children of a layer, one twice",
       [](Scene& s) {
         s.a->addChild(square("t", 0, 20, 10));
         s.a->children().front()->setX(5);
         s.a->children().back()->setX(5);
       },
       [](Scene& s) -> const Node* { return s.a; }, false,
       [](Scene& s) {
         return Nodes{s.a->children().back().get(), s.a->children().front().get()};
       }},
      {"a layer added", [](Scene& s) { s.stage.addChild(square("n", 40, 50, 5)); },
       [](Scene& s) -> const Node* { return s.stage.children().back().get(); }, true, none},
  };
  for (const LayerCase& c : cases) {
    Scene s;
    s.stage.setLayerParents({&s.stage});
    c.change(s);
    ASSERT_EQ(s.stage.layerChanges().size(), 1u) << c.what;
    const Stage::LayerChange& change = s.stage.layerChanges()[0];
    EXPECT_EQ(change.layer, c.layer(s)) << c.what;
    EXPECT_EQ(change.itself, c.itself) << c.what;
    std::vector<Node::Id> ids;
    for (const Node* n : c.parts(s)) ids.push_back(n->id());
    EXPECT_EQ(change.parts, ids) << c.what;
    s.stage.markDrawn();
    EXPECT_TRUE(s.stage.layerChanges().empty()) << c.what;
  }

  // Wide damage draws everything, but each layer's changes are still known; a new mapping
  // leaves nothing kept.
  Scene s;
  s.stage.setLayerParents({&s.stage});
  s.stage.addChild(square("wide", 0, 0, 900));
  s.a->setTint({1, 1, 1});
  EXPECT_TRUE(s.stage.fullRedraw());
  EXPECT_FALSE(s.stage.everythingChanged());
  EXPECT_EQ(s.stage.layerChanges().size(), 2u);
  s.stage.setWindowSize(400, 400);
  EXPECT_TRUE(s.stage.everythingChanged());
}

TEST(Damage, WideDamageAndANewMappingRedrawEverything) {
  Scene s;
  s.stage.addChild(square("wide", 0, 0, 900));
  EXPECT_TRUE(s.stage.fullRedraw());
  s.stage.markDrawn();
  EXPECT_FALSE(s.stage.fullRedraw());
  s.stage.setWindowSize(500, 500);
  EXPECT_TRUE(s.stage.fullRedraw());
  s.stage.markDrawn();
  s.stage.setTint({1, 0, 0});
  EXPECT_TRUE(s.stage.fullRedraw()) << "the stage's own tint reaches everything";
}

}  // namespace
}  // namespace platform
