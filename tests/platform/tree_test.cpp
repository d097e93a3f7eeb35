// The display tree: own visibility, frames, Tint replacement, children order, path look-up and
// change reporting.
#include <gtest/gtest.h>

#include "platform/node.hpp"
#include "platform/stage.hpp"

namespace platform {
namespace {

std::unique_ptr<Node> clip(std::string name) {
  return std::make_unique<Node>(NodeKind::Clip, std::move(name));
}

std::unique_ptr<Node> framed(std::string name, int frames) {
  auto c = clip(std::move(name));
  // Frames count from 1 but children from 0, so children()[1] is frame 2 in the tests below.
  for (int i = 1; i <= frames; ++i) {
    auto f = clip("frame" + std::to_string(i));
    f->setFrameRole(i);
    c->addChild(std::move(f));
  }
  c->updateFrameCount();
  return c;
}

// A node remembered across events (a press) is found by its identity: one freed and another made
// in its place, perhaps at the same address, is not it.
TEST(Tree, AnIdentityIsNeverGivenTwice) {
  auto root = clip("root");
  Node& lips = root->addChild(framed("lips", 3));
  Node& mouth = lips.children()[1]->addChild(clip("mouth"));
  EXPECT_EQ(root->findId(mouth.id()), &mouth) << "found inside frame groups too";
  EXPECT_EQ(root->findId(root->id()), root.get());
  // The id is copied now because the next line drops the owning pointer that removeChild returns.
  // That frees the node and leaves the reference dangling.
  const Node::Id gone = mouth.id();
  lips.children()[1]->removeChild(mouth);
  Node& again = lips.children()[1]->addChild(clip("mouth"));
  EXPECT_NE(again.id(), gone);
  EXPECT_EQ(root->findId(gone), nullptr);
}

TEST(Tree, PathLookUpTellsRepeatedNamesApartAndSeesThroughFrames) {
  auto root = clip("root");
  Node& body = root->addChild(clip("body"));
  Node& inner = body.addChild(clip("body"));
  Node& lips = body.addChild(framed("lips", 5));
  // The clip sits in frame 3 while frame 1 is showing, so look-up must search the frames that are
  // not shown too.
  Node& mouth = lips.children()[2]->addChild(clip("mouth"));

  EXPECT_EQ(root->find("body"), &body);
  EXPECT_EQ(root->find("body/body"), &inner);
  EXPECT_EQ(root->find("body/lips/mouth"), &mouth);
  EXPECT_EQ(root->find("body/nothing"), nullptr);
  // An empty step between two slashes matches nothing; it is not skipped.
  EXPECT_EQ(root->find("body//lips"), nullptr);
  EXPECT_EQ(root->find("body/lips/frame3"), nullptr) << "frame groups are no nodes to the game";
  // The reverse of find(): the names from below the root down to the node, with the frame group
  // left out.
  EXPECT_EQ(pathFrom(*root, mouth), "body/lips/mouth");
}

TEST(Tree, VisibilityIsTheNodesOwnFlag) {
  auto root = clip("root");
  Node& a = root->addChild(clip("a"));
  Node& b = a.addChild(clip("b"));
  a.setVisible(false);
  // Hiding a parent leaves the child's own flag alone. Only shownInTree() looks at the ancestors,
  // so showing the parent again brings the child back with nothing to restore.
  EXPECT_TRUE(b.visible());
  EXPECT_FALSE(b.shownInTree());
  a.setVisible(true);
  EXPECT_TRUE(b.shownInTree());
}

TEST(Tree, FramesShowAndStopWithinRange) {
  auto lips = framed("lips", 5);
  EXPECT_EQ(lips->frameCount(), 5);
  EXPECT_EQ(lips->currentFrame(), 1);
  lips->gotoAndStop(4);
  EXPECT_EQ(lips->currentFrame(), 4);
  // Out-of-range frames go to the nearest end, 9 to 5 and 0 to 1. Frame 0 is only reported by a
  // clip without frames.
  lips->gotoAndStop(9);
  EXPECT_EQ(lips->currentFrame(), 5);
  lips->gotoAndStop(0);
  EXPECT_EQ(lips->currentFrame(), 1);
  EXPECT_EQ(clip("plain")->currentFrame(), 0);

  lips->setPlaying(true);
  lips->gotoAndStop(5);
  EXPECT_FALSE(lips->playing()) << "showing a frame stops the clip";
  // Playing has to be switched on again, since gotoAndStop(5) turned it off. From the last frame
  // advanceFrame() wraps to 1 where gotoAndStop would clamp.
  lips->setPlaying(true);
  lips->advanceFrame();
  EXPECT_EQ(lips->currentFrame(), 1) << "a playing clip loops";
}

TEST(Tree, SettingATintReplacesIt) {
  auto n = clip("top");
  n->setTint({255, 0, 0});
  n->setTint({0, 0, 255});
  // Had the second tint been added to the first, this would be (255, 0, 255).
  EXPECT_EQ(n->tint(), (Tint{0, 0, 255}));
  Tint source{10, 20, 30};
  n->setTint(source);
  source.r = 99;
  EXPECT_EQ(n->tint(), (Tint{10, 20, 30})) << "the node holds a copy";
}

TEST(Tree, TintChannelsClampWhenDrawn) {
  struct Case {
    int value, offset, drawn;
  } cases[] = {{40, 255, 255}, {40, -180, 0}, {40, 100, 140}, {255, 0, 255}, {0, -1, 0}};
  for (const auto& c : cases) EXPECT_EQ(tintChannel(c.value, c.offset), c.drawn) << c.offset;
  // Sums are not clamped: 10 - 30 stays -20, so a further offset can still raise it. Only
  // tintChannel() limits the result to 0..255, as in 40 + 255 = 295, drawn as 255.
  EXPECT_EQ((Tint{10, -20, 5} + Tint{-30, 40, 0}), (Tint{-20, 20, 5})) << "nested offsets add";
}

TEST(Tree, ChildrenAddOnTopAndRemove) {
  auto root = clip("root");
  root->addChild(clip("a"));
  Node& b = root->addChild(clip("b"));
  Node& c = root->addChild(clip("c"));
  EXPECT_EQ(root->children().back().get(), &c);
  // Ownership passes to the caller, so b stays alive and can be added again. It then goes on top
  // and not back to its old place.
  auto removed = root->removeChild(b);
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->parent(), nullptr);
  EXPECT_EQ(root->children().size(), 2u);
  root->addChild(std::move(removed));
  EXPECT_EQ(root->children().back()->name(), "b");
  Node stranger(NodeKind::Clip, "x");
  EXPECT_EQ(root->removeChild(stranger), nullptr);
}

TEST(Tree, TransformScalesAboutTheOwnOriginOnTopOfTheFixedMatrix) {
  auto n = clip("body");
  // The fixed matrix acts first, then the scale, then the position: (1,0) turns to (0,1), scales
  // to (0,3) and lands on (100,53). With the scale first, scaleX would apply instead and y would
  // be 52.
  n->setFixedMatrix(Matrix::rotate(90));
  n->setX(100);
  n->setY(50);
  n->setScaleX(2);
  n->setScaleY(3);
  const Point origin = n->localMatrix().apply(Point{0, 0});
  EXPECT_EQ(origin, (Point{100, 50}));
  const Point p = n->localMatrix().apply(Point{1, 0});  // rotated onto +y, then scaled by 3
  EXPECT_NEAR(p.x, 100, 1e-12);
  EXPECT_NEAR(p.y, 53, 1e-12);
}

TEST(Tree, OnlyRealChangesMakeTheStageDirty) {
  Stage stage;
  Node& n = stage.addChild(clip("n"));
  // Clears the mark so that only the calls after it count. The four setters that follow repeat
  // values the node already has.
  stage.markDrawn();
  n.setVisible(true);
  n.setTint({});
  n.setX(0);
  n.gotoAndStop(1);
  EXPECT_FALSE(stage.dirty());
  n.setTint({1, 0, 0});
  EXPECT_TRUE(stage.dirty());
  stage.markDrawn();
  // The returned pointer keeps the node alive, so it can still be changed once it is off the
  // stage.
  auto gone = stage.removeChild(n);
  EXPECT_TRUE(stage.dirty());
  stage.markDrawn();
  gone->setVisible(false);
  EXPECT_FALSE(stage.dirty()) << "a node off the stage reports to nobody";
}

TEST(Tree, AHandlerIsSubscribedOncePerIdentity) {
  auto n = clip("n");
  int owner = 0;
  EXPECT_TRUE(n->onClick({&owner, "h"}, [](const ClickEvent&) {}));
  // The identity is the owner's address and the name together. This lambda is a new object, so the
  // handler itself plays no part in the match.
  EXPECT_FALSE(n->onClick({&owner, "h"}, [](const ClickEvent&) {}));
  EXPECT_TRUE(n->onClick({&owner, "other"}, [](const ClickEvent&) {}));
  EXPECT_EQ(n->clickHandlers().size(), 2u);
}

}  // namespace
}  // namespace platform
