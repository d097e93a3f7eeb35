// What an idle game redraws: with the shipped animations running, only the boxes of the clips
// that play, a few times a second; with none playing, nothing at all. The front ends draw the
// stage's damage, so this is what an idle window costs.
#include <gtest/gtest.h>

#include <vector>

#include "game_harness.hpp"
#include "platform/drawn_bounds.hpp"

namespace rel {
namespace {

using platform::Node;
using platform::Rect;

void playingClips(Node& node, std::vector<Node*>& out) {
  if (!node.visible()) return;
  if (node.playing()) out.push_back(&node);
  for (const auto& c : node.children()) playingClips(*c, out);
}

bool meetsAny(const Rect& r, const std::vector<Rect>& boxes) {
  for (const Rect& b : boxes) {
    if (r.intersects(b.outset(2))) return true;
  }
  return false;
}

double area(const Rect& r) {
  return r.width() * r.height();
}

// Ticks for a second of the design frame rate; returns on how many ticks something changed.
// Every change meets a playing clip, and all of them together damage a small part of the stage.
int idleSecond(Game& game, double maxShare) {
  std::vector<Node*> clips;
  playingClips(game.stage, clips);
  std::vector<Rect> boxes;
  for (Node* c : clips) {
    Rect all;  // all frames of a clip: its box on any tick
    for (const auto& child : c->children()) {
      all.add(platform::drawnBoundsUnder(*child, c->matrixToTop() * child->localMatrix()));
    }
    boxes.push_back(all);
  }
  const double stageArea = game.stage.designWidth() * game.stage.designHeight();
  game.stage.markDrawn();
  int changed = 0;
  for (int i = 0; i < 24; ++i) {
    game.tick();
    if (!game.stage.dirty()) continue;
    ++changed;
    EXPECT_FALSE(game.stage.fullRedraw()) << "tick " << i;
    double damaged = 0;
    for (const Rect& r : game.stage.damageRects()) {
      damaged += area(r);
      EXPECT_TRUE(meetsAny(r, boxes))
          << "tick " << i << ": damage " << r.left << "," << r.top << " - " << r.right << ","
          << r.bottom << " meets no playing clip";
    }
    EXPECT_LE(damaged / stageArea, maxShare) << "tick " << i;
    game.stage.markDrawn();
  }
  return changed;
}

class IdleLife : public testing::Test {
 protected:
  void SetUp() override {
    game.start();
    ASSERT_FALSE(HasFatalFailure());
    game.run();
    game.stage.setWindowSize(1280, 800);
    game.tick();
    ASSERT_NE(game.vanity(), nullptr);
  }
  Game game;
};

TEST_F(IdleLife, OnlyThePlayingClipsRedrawAFewTimesASecond) {
  std::vector<Node*> clips;
  playingClips(game.stage, clips);
  EXPECT_GE(clips.size(), 3u) << "the backdrop's two animations and the menu's";
  // Four frames a second, the clips stepping together.
  EXPECT_EQ(idleSecond(game, 0.03), 4);
  // The done view's confetti joins them on the same ticks.
  ASSERT_TRUE(game.click(game.node("btns/ok")));
  EXPECT_EQ(idleSecond(game, 0.3), 4);
}

TEST_F(IdleLife, WithNothingPlayingAnIdleGameDrawsNothing) {
  std::vector<Node*> clips;
  playingClips(game.stage, clips);
  for (Node* c : clips) c->setPlaying(false);
  EXPECT_EQ(idleSecond(game, 0), 0);
}

}  // namespace
}  // namespace rel
