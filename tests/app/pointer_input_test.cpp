// Presses from a mouse or a finger on the running game: a launcher shows its press while the
// pointer is over it, and only a release over it opens its scene.
#include "app/pointer_input.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "platform/drawn_bounds.hpp"
#include "platform/stage.hpp"
#include "tests/support/started_game.hpp"

namespace {

enum class Step { Down, Move, Up, Cancel };
enum class Where { On, Off };

struct Gesture {
  const char* name;
  std::vector<std::pair<Step, Where>> steps;
  std::vector<bool> pressedAfter;  // the launcher's press after each step
  bool opens;                      // its scene is on the stage at the end
};

class PointerGestures : public testing::TestWithParam<Gesture> {};

TEST_P(PointerGestures, PressShowsAndReleaseClicks) {
  const Gesture& g = GetParam();
  const std::unique_ptr<app::App> started = test::startedGame();
  ASSERT_NE(started, nullptr);
  app::App& game = *started;
  platform::Stage& stage = game.stage();
  stage.setWindowSize(1280, 800);
  game.loop().deliver([&] { stage.tick(); });
  const std::string start = game.sceneName();
  ASSERT_NE(start, "reel7f");

  platform::Node* launcher = game.outerRoot()->childNamed("reel7f");
  ASSERT_NE(launcher, nullptr);
  const platform::Rect box = stage.designToWindow().apply(platform::drawnBounds(*launcher));
  const platform::Point on{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  const platform::Point off{on.x, box.bottom + 200};
  ASSERT_EQ(stage.targetAt(on), launcher);

  app::PointerInput pointer(game);
  for (std::size_t i = 0; i < g.steps.size(); ++i) {
    const platform::Point at = g.steps[i].second == Where::On ? on : off;
    switch (g.steps[i].first) {
      case Step::Down:
        pointer.down(at);
        break;
      case Step::Move:
        pointer.move(at);
        break;
      case Step::Up:
        pointer.up(at);
        break;
      case Step::Cancel:
        pointer.cancel();
        break;
    }
    EXPECT_EQ(launcher->pressed(), g.pressedAfter[i]) << "after step " << i;
  }
  game.loop().runPending();
  EXPECT_EQ(game.sceneName(), g.opens ? "reel7f" : start);
}

using S = Step;
using W = Where;
INSTANTIATE_TEST_SUITE_P(
    Launcher, PointerGestures,
    testing::Values(Gesture{"Tap", {{S::Down, W::On}, {S::Up, W::On}}, {true, false}, true},
                    Gesture{"DraggedOffAndBack",
                            {{S::Down, W::On},
                             {S::Move, W::Off},
                             {S::Move, W::Off},
                             {S::Move, W::On},
                             {S::Move, W::On},
                             {S::Up, W::On}},
                            {true, false, false, true, true, false},
                            true},
                    Gesture{"ReleasedOff",
                            {{S::Down, W::On}, {S::Move, W::Off}, {S::Up, W::Off}},
                            {true, false, false},
                            false},
                    Gesture{"ReleasedOffWithoutAMove",
                            {{S::Down, W::On}, {S::Up, W::Off}},
                            {true, false},
                            false},
                    Gesture{"PressedOffThenMovedOn",
                            {{S::Down, W::Off}, {S::Move, W::On}, {S::Up, W::On}},
                            {false, false, false},
                            false},
                    Gesture{"Cancelled",
                            {{S::Down, W::On}, {S::Cancel, W::On}, {S::Up, W::On}},
                            {true, false, false},
                            false}),
    [](const testing::TestParamInfo<Gesture>& info) { return std::string(info.param.name); });

}  // namespace
