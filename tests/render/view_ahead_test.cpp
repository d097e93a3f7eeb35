// The done view drawn ahead (the web module's): whatever comes between its pieces and the tap
// (garments, tints, zoom, clips playing, the done view and its way back again), the frame shown
// on the tap, with the changes since drawn over it, is the frame a full redraw gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/web/view_ahead.hpp"
#include "dressup/vanity.hpp"
#include "platform/click_dispatch.hpp"
#include "platform/drawn_bounds.hpp"
#include "platform/render/cairo/cairo_canvas.hpp"
#include "platform/render/draw_tree.hpp"
#include "render_fixture.hpp"

namespace {

using render_test::collectButtons;
using render_test::largestDifference;

constexpr int kWidth = 480, kHeight = 300;

// The page's two canvases: the pieces go to the back one, shown by a copy of all of it.
struct TwoCanvases : app::BackSurface {
  platform::CairoCanvas page{kWidth, kHeight}, back{kWidth, kHeight};
  platform::Canvas& beginBack() override { return back; }
  void endBack() override {}
  void showBack() override {
    page.composite(back, 0, 0, platform::Rect::of(0, 0, kWidth, kHeight), true);
  }
};

struct Game {
  explicit Game(const char* scene, std::uint64_t seed) {
    options.scenes = DRESSUP_SCENES;
    options.ads = "none";
    options.seed = seed;
    app = std::make_unique<app::App>(options);
    ahead = std::make_unique<app::ViewAhead>(app->stage(), canvases);
    EXPECT_TRUE(app->start()) << app->startError();
    app->loop().runPending();
    platform::Node* launcher = app->outerRoot()->childNamed(scene);
    EXPECT_NE(launcher, nullptr);
    if (!launcher) return;
    platform::dispatchClick(app->loop(), *launcher);
    app->loop().runPending();
    stage().setWindowSize(kWidth, kHeight);
    app->loop().deliver([&] { stage().tick(); });  // the shell stretches the stage on a tick
    platform::drawDamage(canvases.page, stage(), {255, 255, 255}, true);
    stage().markDrawn();
  }
  platform::Stage& stage() { return app->stage(); }
  dressup::Vanity& vanity() {
    return *dynamic_cast<dressup::Vanity*>(app->sceneRoot()->rootClass());
  }
  platform::Node& node(const char* path) { return *app->sceneRoot()->find(path); }
  void click(platform::Node& target) {
    app->loop().deliver([&] { platform::dispatchClick(app->loop(), target, &app->mixer()); });
    app->loop().runPending();
  }
  void tick() {
    app->loop().deliver([&] { stage().tick(); });
    app->loop().runPending();
  }

  // One frame as the page draws it: what changed, through the frame drawn ahead where it can;
  // else, while idle and editing, a piece of the done view. True when the frame drawn ahead was
  // shown.
  bool frame() {
    if (stage().dirty()) {
      const int before = ahead->shownCount();
      if (!(stage().fullRedraw() && ahead->show(canvases.page))) {
        platform::drawDamage(canvases.page, stage());
      }
      stage().markDrawn();
      return ahead->shownCount() > before;
    }
    if (!vanity().doneViewShown()) {
      ahead->aim(vanity().doneView());
      ahead->drawPiece();
    }
    return false;
  }
  // Frames until the done view's frame is whole.
  void prepare() {
    for (int i = 0; i < 200 && !ahead->ready(); ++i) frame();
    ASSERT_TRUE(ahead->ready());
  }
  int worstAgainstFullRedraw(int& x, int& y) {
    platform::CairoCanvas fresh(kWidth, kHeight);
    platform::drawStage(fresh, stage());
    return largestDifference(canvases.page, fresh, x, y);
  }

  app::AppOptions options;
  std::unique_ptr<app::App> app;
  TwoCanvases canvases;
  std::unique_ptr<app::ViewAhead> ahead;
};

struct Variant {
  const char* scene;
  std::uint64_t seed;
};

class ViewAheadGame : public testing::TestWithParam<Variant> {};

// Seeded clicks on shown buttons, the done button often among them, clips ticking, and the
// frames between drawing the done view ahead: every frame as a full redraw gives it.
TEST_P(ViewAheadGame, EveryFrameIsTheFullRedraw) {
  const Variant v = GetParam();
  Game game(v.scene, v.seed);
  ASSERT_EQ(game.app->sceneName(), v.scene);
  platform::Node& ok = game.node("btns/ok");
  std::mt19937_64 rng(v.seed);
  long steps = 150, shown = 0;
  if (const char* n = std::getenv("DRESSUP_REDRAW_STEPS")) steps = std::max(1L, std::atol(n));
  std::vector<platform::Node*> buttons;
  for (long step = 0; step < steps; ++step) {
    buttons.clear();
    collectButtons(*game.app->sceneRoot(), buttons);
    ASSERT_FALSE(buttons.empty());
    platform::Node* target = ok.visible() && rng() % 3 == 0 ? &ok : buttons[rng() % buttons.size()];
    game.click(*target);
    if (rng() % 2 == 0) game.tick();
    shown += game.frame() ? 1 : 0;
    int x = 0, y = 0;
    ASSERT_LE(game.worstAgainstFullRedraw(x, y), 1)
        << v.scene << " step " << step << " on " << pathFrom(game.stage(), *target) << ": pixel "
        << x << "," << y;
    // A few idle frames, the clips playing: pieces of the done view, or none when it is whole.
    for (int idle = static_cast<int>(rng() % 12); idle-- > 0;) {
      if (rng() % 3 == 0) game.tick();
      game.frame();
    }
  }
  // The frame drawn ahead was used, not only ever passed over.
  EXPECT_GT(shown, 3) << v.scene;
}

INSTANTIATE_TEST_SUITE_P(Variants, ViewAheadGame,
                         testing::Values(Variant{"reel1f", 21}, Variant{"reel4f", 22},
                                         Variant{"reel7f", 23}),
                         [](const testing::TestParamInfo<Variant>& info) {
                           return std::string(info.param.scene);
                         });

// What comes between the frame drawn ahead and the tap: the frame is shown where the change is
// drawn again over it, drawn anew where the change is wider than it saves, and right either way.
TEST(ViewAhead, ChangesBeforeTheTap) {
  struct Case {
    const char* what;
    std::vector<const char*> clicks;  // after the frame is whole, before the done tap
    bool shown;
  };
  const Case cases[] = {
      {"nothing", {}, true},
      {"a category and a garment", {"btns/dress_1", "brder/dress_1_2"}, true},
      {"a swatch on the worn garment", {"btns/dress_1", "brder/dress_1_2", "brder/c_22"}, true},
      {"zoom in", {"btns/plus"}, true},
      {"the done view and back", {"btns/ok", "btns/for_back"}, true},
      {"the backdrop tinted", {"btns/backs", "brder/c_5"}, false},
  };
  for (const Case& c : cases) {
    Game game("reel1f", 5);
    game.prepare();
    for (const char* path : c.clicks) {
      game.click(game.node(path));
      game.frame();
    }
    game.click(game.node("btns/ok"));
    EXPECT_EQ(game.frame(), c.shown) << c.what;
    int x = 0, y = 0;
    EXPECT_LE(game.worstAgainstFullRedraw(x, y), 1) << c.what << ": pixel " << x << "," << y;
    // The way back is the usual redraw, and the next done view is drawn ahead again.
    game.click(game.node("btns/for_back"));
    EXPECT_FALSE(game.frame()) << c.what;
    EXPECT_LE(game.worstAgainstFullRedraw(x, y), 1) << c.what << ": pixel " << x << "," << y;
    game.prepare();
    game.click(game.node("btns/ok"));
    EXPECT_TRUE(game.frame()) << c.what;
    EXPECT_LE(game.worstAgainstFullRedraw(x, y), 1) << c.what << ": pixel " << x << "," << y;
  }
}

// A window of another size, or a scene switched: the frame drawn ahead is never shown for it.
TEST(ViewAhead, NotShownForAnotherWindowOrScene) {
  Game game("reel1f", 6);
  game.prepare();
  game.stage().setWindowSize(kWidth, kHeight - 10);
  game.click(game.node("btns/ok"));
  EXPECT_FALSE(game.ahead->show(game.canvases.page));

  Game other("reel1f", 7);
  other.prepare();
  other.click(*other.app->outerRoot()->childNamed("reel4f"));
  other.app->loop().runPending();
  ASSERT_EQ(other.app->sceneName(), "reel4f");
  EXPECT_FALSE(other.ahead->ready());
  other.click(other.node("btns/ok"));
  EXPECT_FALSE(other.frame());
}

}  // namespace
