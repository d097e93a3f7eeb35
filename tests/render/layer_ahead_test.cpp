// An advert loaded is drawn ahead while the game is idle, and the frame it appears in only
// composites that drawing: the frame must still be a full redraw's whatever came between the
// drawing and the showing, and the drawing is used only where it still holds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/app.hpp"
#include "platform/ads/house/house_sdk.hpp"
#include "platform/click_dispatch.hpp"
#include "platform/render/cairo/cairo_canvas.hpp"
#include "platform/render/draw_tree.hpp"
#include "platform/render/layered_frame.hpp"
#include "render_fixture.hpp"
#include "tests/support/started_game.hpp"

namespace {

using platform::HouseSdk;
using render_test::largestDifferenceFromEither;

constexpr int kWidth = 480, kHeight = 300;
const platform::Color kWhite{255, 255, 255};

// The game on a doll scene, drawn in kept layers as the window draws it, with an advert of our
// own that nothing shows but the test.
class AdvertAhead : public testing::Test {
 protected:
  void SetUp() override {
    started_ = test::startedGame();
    ASSERT_NE(started_, nullptr);
    click(*game().outerRoot()->childNamed("reel1f"));
    ASSERT_EQ(game().sceneName(), "reel1f");
    resize(kWidth, kHeight);
    idle();
    sdk_.emplace(game().services(), HouseSdk::Options{0, 0, 0});
  }
  void TearDown() override { sdk_.reset(); }

  app::App& game() { return *started_; }
  platform::Stage& stage() { return game().stage(); }
  HouseSdk& sdk() { return *sdk_; }
  void click(platform::Node& n) {
    platform::dispatchClick(game().loop(), n, &game().mixer());
    game().loop().runPending();
  }
  void resize(int width, int height) {
    stage().setWindowSize(width, height);
    game().loop().deliver([&] { stage().tick(); });  // the shell stretches the stage on a tick
    canvas_ = std::make_unique<platform::CairoCanvas>(width, height);
    layers.draw(*canvas_, stage(), kWhite, true);
    stage().markDrawn();
  }
  void load(HouseSdk& house) {
    house.load(house.createRequest());
    game().loop().advance(1);
    game().loop().runPending();
    ASSERT_TRUE(house.isLoaded());
  }
  void frame() {
    layers.draw(*canvas_, stage());
    stage().markDrawn();
  }
  // What the window does while no input waits: a piece of idle work a turn.
  void idle() {
    for (int piece = 0; piece < 2 && layers.hasPendingWork(stage()); ++piece) {
      layers.finishPendingWork(stage());
    }
  }
  // The largest difference of the kept frame from a full redraw, straight from the tree or
  // composited from fresh layers.
  int fromAFullRedraw(int& x, int& y) {
    const int w = canvas_->width(), h = canvas_->height();
    platform::CairoCanvas fresh(w, h), freshLayered(w, h);
    platform::drawStage(fresh, stage());
    platform::LayeredFrame composited;
    composited.draw(freshLayered, stage(), kWhite, true);
    composited.finishPendingWork(stage());
    composited.draw(freshLayered, stage(), kWhite, true);
    stage().markDrawn();
    return largestDifferenceFromEither(*canvas_, fresh, freshLayered, x, y);
  }

  platform::LayeredFrame layers;

 private:
  std::unique_ptr<app::App> started_;
  std::unique_ptr<platform::CairoCanvas> canvas_;
  std::optional<HouseSdk> sdk_;
};

TEST_F(AdvertAhead, TheFrameItAppearsInIsAFullRedrawWhateverCameBetween) {
  std::optional<HouseSdk> other;
  struct Case {
    const char* what;
    bool idle;                     // idle turns between the load and the showing
    std::function<void()> before;  // between them
    std::function<void()> after;   // after the showing, before its frame
    bool drawnAhead;               // whether its frame composites the drawing made ahead
  };
  auto nothing = [] {};
  auto clip = [&](platform::Node* advert) -> platform::Node& { return *advert->find("ad_g17"); };
  const Case cases[] = {
      {"drawn ahead", true, nothing, nothing, true},
      {"no idle turn before the showing", false, nothing, nothing, false},
      {"a tap on the game under it", true,
       [&] { click(*game().sceneRoot()->find("btns/dress_1")); }, nothing, true},
      {"a clip in it on another frame", true, [&] { clip(sdk().waiting()).gotoAndStop(3); },
       nothing, false},
      {"a part of it tinted", true,
       [&] {
         sdk().waiting()->find("close")->setTint({-60, 40, 0});
       },
       nothing, false},
      {"a new window size", true, [&] { resize(kWidth + 64, kHeight + 40); }, nothing, false},
      {"another advert loaded meanwhile", true,
       [&] {
         other.emplace(game().services(), HouseSdk::Options{0, 0, 0});
         load(*other);
       },
       nothing, false},
      {"a clip in it stepped after the showing", true, nothing,
       [&] { clip(sdk().shown()).gotoAndStop(2); }, false},
      {"closed and shown again", true, nothing, nothing, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(sdk());
    EXPECT_EQ(stage().arriving().node(), sdk().waiting());
    if (c.idle) {
      idle();
      EXPECT_FALSE(layers.hasPendingWork(stage()));  // drawn once, not again
    }
    game().loop().deliver(c.before);
    if (stage().dirty()) frame();
    const std::size_t bytes = layers.layerBytes();
    game().loop().deliver([&] {
      sdk().show();
      c.after();
    });
    frame();
    // A frame that drew the advert straight from the tree leaves its layer to draw.
    EXPECT_EQ(layers.hasPendingWork(stage()), !c.drawnAhead);
    // The drawing made ahead is the advert's layer now, not a copy of it.
    if (c.drawnAhead) {
      EXPECT_EQ(layers.layerBytes(), bytes);
    }
    int x = 0, y = 0;
    EXPECT_LE(fromAFullRedraw(x, y), 1) << "pixel " << x << "," << y;

    game().loop().deliver([&] { sdk().close(); });
    EXPECT_EQ(stage().arriving().node(), other ? other->waiting() : nullptr);
    frame();
    EXPECT_LE(fromAFullRedraw(x, y), 1) << "closed: pixel " << x << "," << y;
    if (stage().windowWidth() != kWidth) resize(kWidth, kHeight);
    other.reset();
    idle();
    game().loop().advance(1);  // the next load is not inside the cap
  }
}

// An advert that goes without showing takes its drawing with it: no image of it stays, and the
// stage no longer names it.
TEST_F(AdvertAhead, GoesWithTheAdvertThatNeverShowed) {
  const std::size_t before = layers.layerBytes();
  std::optional<HouseSdk> passing(std::in_place, game().services(), HouseSdk::Options{0, 0, 0});
  load(*passing);
  idle();
  EXPECT_GE(layers.layerBytes(), before + std::size_t{kWidth} * kHeight * 4);
  passing.reset();
  EXPECT_EQ(stage().arriving().node(), nullptr);
  EXPECT_FALSE(layers.hasPendingWork(stage()));
  frame();
  EXPECT_LE(layers.layerBytes(), before);
  int x = 0, y = 0;
  EXPECT_LE(fromAFullRedraw(x, y), 1) << "pixel " << x << "," << y;
}

}  // namespace
