// Clips that move on their own and clips that show a press: a playing clip may hold each frame
// for several ticks, and a clip with state groups draws its down state while pressed yet stays
// one click target, as the menu's clip launchers need.
#include <gtest/gtest.h>

#include <string>

#include "platform/drawn_bounds.hpp"
#include "platform/hit_test.hpp"
#include "platform/scene/scene_reader.hpp"
#include "platform/stage.hpp"

namespace platform {
namespace {

std::string scene(const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:dressup=\"urn:dressup:scene:1\" "
         "viewBox=\"0 0 100 100\" dressup:class=\"Test\">\n" +
         body + "\n</svg>";
}

const char* kThreeFrames =
    "<g dressup:frame=\"1\"><rect width=\"10\" height=\"10\"/></g>"
    "<g dressup:frame=\"2\"><rect width=\"20\" height=\"10\"/></g>"
    "<g dressup:frame=\"3\"><rect width=\"30\" height=\"10\"/></g>";

TEST(ClipLife, AHeldClipAdvancesEveryNthTickAndDrawsNothingBetween) {
  SceneDocument doc = readScene(scene(std::string("<g id=\"wave\" dressup:playing=\"true\" "
                                                  "dressup:hold=\"3\">") +
                                      kThreeFrames + "</g>"));
  ASSERT_TRUE(doc.ok());
  Stage stage;
  stage.setDesignSize(100, 100);
  stage.setWindowSize(100, 100);
  Node* clip = stage.addChild(std::move(doc.root)).find("wave");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->hold(), 3);
  stage.markDrawn();
  const int expected[] = {1, 1, 2, 2, 2, 3, 3, 3, 1};
  for (int i = 0; i < 9; ++i) {
    stage.tick();
    EXPECT_EQ(clip->currentFrame(), expected[i]) << "after tick " << i + 1;
    const bool changed = i == 2 || i == 5 || i == 8;
    EXPECT_EQ(stage.dirty(), changed) << "after tick " << i + 1;
    stage.markDrawn();
  }
}

TEST(ClipLife, HoldIsReadOnlyOnAPlayingClip) {
  struct Row {
    const char* group;
    const char* message;
  } rows[] = {
      {"<g dressup:hold=\"2\">", "dressup:hold on a group that does not play"},
      {"<g dressup:playing=\"true\" dressup:hold=\"0\">", "malformed dressup:hold \"0\""},
      {"<g dressup:playing=\"true\" dressup:hold=\"1.5\">", "malformed dressup:hold \"1.5\""},
      {"<g dressup:playing=\"true\" dressup:hold=\"1001\">", "malformed dressup:hold \"1001\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.group);
    SceneDocument doc = readScene(scene(std::string(row.group) + kThreeFrames + "</g>"));
    EXPECT_FALSE(doc.ok());
    ASSERT_FALSE(doc.problems.empty());
    EXPECT_NE(doc.problems[0].message.find(row.message), std::string::npos)
        << doc.problems[0].message;
  }
}

TEST(ClipLife, AClipWithStatesShowsItsPressAndStaysOneTarget) {
  SceneDocument doc = readScene(
      scene("<g id=\"launcher\">"
            "<rect id=\"card\" width=\"50\" height=\"50\"/>"
            "<g dressup:state=\"up\"><rect width=\"40\" height=\"40\" fill=\"#ffffff\"/></g>"
            "<g dressup:state=\"down\"><rect width=\"90\" height=\"90\" fill=\"#ffd04a\"/></g>"
            "</g>"));
  ASSERT_TRUE(doc.ok());
  Node& launcher = *doc.root->find("launcher");
  ASSERT_EQ(launcher.kind(), NodeKind::Clip);
  const Node& up = *launcher.children()[1];
  const Node& down = *launcher.children()[2];
  EXPECT_TRUE(childDrawn(launcher, up));
  EXPECT_FALSE(childDrawn(launcher, down));
  EXPECT_EQ(drawnBounds(launcher).right, 50);
  launcher.setPressed(true);
  EXPECT_FALSE(childDrawn(launcher, up));
  EXPECT_TRUE(childDrawn(launcher, down));
  EXPECT_EQ(drawnBounds(launcher).right, 90);
  launcher.setPressed(false);
  // A click anywhere on it has the clip as target; the pressed look takes no taps of its own.
  EXPECT_EQ(hitTest(*doc.root, {20, 20}), &launcher);
  EXPECT_EQ(hitTest(*doc.root, {45, 45}), &launcher);
  EXPECT_EQ(hitTest(*doc.root, {70, 70}), nullptr);
}

}  // namespace
}  // namespace platform
