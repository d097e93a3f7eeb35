// Redrawing only the damage must give the picture a full redraw gives: the whole game headless,
// seeded random presses and clicks on shown buttons of each variant's scene, and after each
// step the damaged boxes drawn into a kept image compared with a fresh full redraw, both
// straight from the tree (the browser) and composited from kept layers (the window).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "platform/click_dispatch.hpp"
#include "platform/drawn_bounds.hpp"
#include "platform/render/cairo/cairo_canvas.hpp"
#include "platform/render/draw_tree.hpp"
#include "platform/render/layered_frame.hpp"
#include "render_fixture.hpp"
#include "tests/support/started_game.hpp"

namespace {

using render_test::collectButtons;
using render_test::largestDifference;
using render_test::largestDifferenceFromEither;

constexpr int kWidth = 480, kHeight = 300;

struct Variant {
  const char* scene;
  std::uint64_t seed;
};

class DamageRedraw : public testing::TestWithParam<Variant> {};

TEST_P(DamageRedraw, MatchesAFullRedrawAfterEveryStep) {
  const Variant v = GetParam();
  app::AppOptions options;
  options.scenes = DRESSUP_SCENES;
  options.ads = "house";  // its overlay comes and goes: children change too
  options.seed = v.seed;
  options.houseAdDelayMs = 500;
  options.houseAdIntervalMs = 4000;
  options.houseAdGraceMs = 0;
  app::App game(options);
  ASSERT_TRUE(game.start()) << game.startError();
  game.loop().runPending();
  platform::Node* launcher = game.outerRoot()->childNamed(v.scene);
  ASSERT_NE(launcher, nullptr);
  platform::dispatchClick(game.loop(), *launcher);
  game.loop().runPending();
  ASSERT_EQ(game.sceneName(), v.scene);

  platform::Stage& stage = game.stage();
  stage.setWindowSize(kWidth, kHeight);
  game.loop().deliver([&] { stage.tick(); });  // the shell stretches the stage on a tick
  platform::CairoCanvas kept(kWidth, kHeight), keptLayered(kWidth, kHeight);
  platform::LayeredFrame layers;
  platform::drawDamage(kept, stage, {255, 255, 255}, true);
  layers.draw(keptLayered, stage, {255, 255, 255}, true);
  stage.markDrawn();
  layers.finishPendingWork(stage);

  std::mt19937_64 rng(v.seed);
  long steps = 200, partial = 0, full = 0;
  if (const char* n = std::getenv("DRESSUP_REDRAW_STEPS")) steps = std::max(1L, std::atol(n));
  std::vector<platform::Node*> buttons;
  for (long step = 0; step < steps; ++step) {
    buttons.clear();
    collectButtons(stage.modal() ? *stage.modal() : *game.sceneRoot(), buttons);
    ASSERT_FALSE(buttons.empty());
    platform::Node* target = buttons[rng() % buttons.size()];
    // A press shows the down state, a release the up state and clicks: both are drawn.
    const bool press = rng() % 3 == 0;
    game.loop().deliver([&] {
      if (press) {
        target->setPressed(!target->pressed());
      } else {
        target->setPressed(false);
        platform::dispatchClick(game.loop(), *target, &game.mixer());
      }
    });
    game.loop().advance(100);
    if (rng() % 8 == 0) game.loop().deliver([&] { stage.tick(); });
    game.loop().runPending();

    if (!stage.dirty()) continue;
    (stage.fullRedraw() ? full : partial) += 1;
    platform::drawDamage(kept, stage);
    layers.draw(keptLayered, stage);
    stage.markDrawn();
    // The window draws its layers when idle, which a quick next tap may come before.
    if (rng() % 2 == 0) layers.finishPendingWork(stage);
    platform::CairoCanvas fresh(kWidth, kHeight), freshLayered(kWidth, kHeight);
    platform::drawStage(fresh, stage);
    platform::LayeredFrame composited;
    composited.draw(freshLayered, stage, {255, 255, 255}, true);  // from the tree: no layers yet
    composited.finishPendingWork(stage);
    composited.draw(freshLayered, stage, {255, 255, 255}, true);  // every pixel from layers
    stage.markDrawn();
    auto where = [&](int x, int y) {
      return std::string(v.scene) + " step " + std::to_string(step) + " on " +
             pathFrom(stage, *target) + (press ? " (press)" : " (click)") + ": pixel " +
             std::to_string(x) + "," + std::to_string(y);
    };
    int x = 0, y = 0;
    ASSERT_LE(largestDifference(kept, fresh, x, y), 1) << "tree, " << where(x, y);
    // Layers composited round once more than shapes drawn over each other: one level more,
    // two where see-through art (shine, shading) lies over an antialiased edge in a layer.
    ASSERT_LE(largestDifference(freshLayered, fresh, x, y), 3) << "layers, " << where(x, y);
    ASSERT_LE(largestDifferenceFromEither(keptLayered, fresh, freshLayered, x, y), 1)
        << "kept layers, " << where(x, y);
  }
  // Most steps change a little: they must not all turn into full redraws.
  EXPECT_GT(partial, full) << v.scene;
}

INSTANTIATE_TEST_SUITE_P(Variants, DamageRedraw,
                         testing::Values(Variant{"reel1f", 11}, Variant{"reel4f", 12},
                                         Variant{"reel7f", 13}),
                         [](const testing::TestParamInfo<Variant>& info) {
                           return std::string(info.param.scene);
                         });

// A garment tinted again and again is redrawn over a kept image of the doll under it: whatever
// changes next, under it, in it, above it or around it, the frame is still the full redraw's.
TEST(DamageRedraw, AGarmentRetintedOverWhatLiesUnderItFollowsEveryChange) {
  const std::unique_ptr<app::App> started = test::startedGame();
  ASSERT_NE(started, nullptr);
  app::App& game = *started;
  auto click = [&](platform::Node& n) {
    platform::dispatchClick(game.loop(), n, &game.mixer());
    game.loop().runPending();
  };
  click(*game.outerRoot()->childNamed("reel7f"));
  ASSERT_EQ(game.sceneName(), "reel7f");
  platform::Stage& stage = game.stage();
  stage.setWindowSize(kWidth, kHeight);
  game.loop().deliver([&] { stage.tick(); });
  platform::Node& scene = *game.sceneRoot();
  auto node = [&](const char* path) -> platform::Node& {
    platform::Node* n = scene.find(path);
    if (!n) throw std::runtime_error(std::string("no node ") + path);
    return *n;
  };
  platform::CairoCanvas kept(kWidth, kHeight);
  platform::LayeredFrame layers;
  auto draw = [&] {
    layers.draw(kept, stage);
    stage.markDrawn();
  };
  layers.draw(kept, stage, {255, 255, 255}, true);
  stage.markDrawn();
  layers.finishPendingWork(stage);
  click(node("btns/dress_1"));
  click(node("brder/dress_1_3"));
  draw();
  layers.finishPendingWork(stage);

  int turn = 0;
  auto swatch = [&] { click(node(turn++ % 2 ? "brder/c_22" : "brder/c_12")); };
  // A tap, and the doll under the garment kept while idle: the next taps redraw over it.
  swatch();
  draw();
  layers.finishPendingWork(stage);

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"the garment again", [] {}},
      {"the hair under it",
       [&] {
         node("body/hair").setTint({40, -20, 0});
       }},
      {"a strand under it hidden", [&] { node("body/hair/hair_1").setVisible(false); }},
      {"a frame under it", [&] { node("body/lips").gotoAndStop(3); }},
      {"the garment itself swapped", [&] { click(node("brder/dress_1_5")); }},
      {"the doll moved", [&] { node("body").setX(node("body").x() + 7); }},
      {"the doll tinted",
       [&] {
         node("body").setTint({0, 10, 20});
       }},
      {"above the doll",
       [&] {
         node("brder").setTint({5, 5, 5});
       }},
      {"the whole scene moved", [&] { scene.setY(scene.y() + 3); }},
  };
  for (const Case& c : cases) {
    // The change and a tap in one frame, then a tap alone, with and without the idle work.
    for (int idle = 0; idle < 2; ++idle) {
      game.loop().deliver(c.change);
      swatch();
      draw();
      if (idle) layers.finishPendingWork(stage);
      swatch();
      draw();
      platform::CairoCanvas fresh(kWidth, kHeight), freshLayered(kWidth, kHeight);
      platform::drawStage(fresh, stage);
      platform::LayeredFrame composited;
      composited.draw(freshLayered, stage, {255, 255, 255}, true);
      composited.finishPendingWork(stage);
      composited.draw(freshLayered, stage, {255, 255, 255}, true);
      stage.markDrawn();
      int x = 0, y = 0;
      EXPECT_LE(largestDifferenceFromEither(kept, fresh, freshLayered, x, y), 1)
          << c.what << (idle ? ", idle between" : "") << ": pixel " << x << "," << y;
      layers.finishPendingWork(stage);
    }
  }
}

// A tint on one small node damages little more than that node.
TEST(DamageRedraw, ATintDamagesOnlyAroundTheNode) {
  const std::unique_ptr<app::App> started = test::startedGame();
  ASSERT_NE(started, nullptr);
  app::App& game = *started;
  platform::Stage& stage = game.stage();
  stage.markDrawn();
  platform::Node* scene = game.sceneRoot();
  ASSERT_NE(scene, nullptr);
  platform::Node* swatch = scene->find("brder/c_12");
  ASSERT_NE(swatch, nullptr);
  const platform::Rect box = platform::drawnBounds(*swatch);
  ASSERT_FALSE(box.empty());
  swatch->setTint({40, 0, 0});
  ASSERT_TRUE(stage.dirty());
  EXPECT_FALSE(stage.fullRedraw());
  const platform::Rect d = stage.damage();
  EXPECT_EQ(d.left, box.left);
  EXPECT_EQ(d.top, box.top);
  EXPECT_EQ(d.right, box.right);
  EXPECT_EQ(d.bottom, box.bottom);
  const auto pixels = platform::damagePixelRects(stage);
  ASSERT_EQ(pixels.size(), 1u);
  const double share =
      pixels[0].width() * pixels[0].height() / (double(stage.windowWidth()) * stage.windowHeight());
  EXPECT_LT(share, 0.02);
}

}  // namespace
