// View controls: zoom between the scales 1 and 4 in double steps of 0.1, the done view and its
// way back, and the sound buttons, whose master volume outlives the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/support/rig_fixture.hpp"

namespace {

using dressup::Variant;
using test::DollRuntime;
using test::shownItems;

void clickAll(DollRuntime& rt, const std::vector<std::string>& paths) {
  for (const auto& p : paths) ASSERT_TRUE(rt.click(p)) << p;
}

// The 31 scales that 0 to 30 additions of 0.1 to 1 give, in double arithmetic.
std::vector<double> zoomLevels() {
  std::vector<double> levels{1.0};
  // Added up step by step, because 1 + i * 0.1 rounds differently and the tests compare doubles
  // for exact equality.
  for (int i = 0; i < 30; ++i) levels.push_back(levels.back() + 0.1);
  return levels;
}

TEST(Zoom, StepsBetweenOneAndFourExactly) {
  const auto levels = zoomLevels();
  // The rounding errors add up to a last level slightly above 4. The tests rely on it: the
  // thirtieth plus still works and the next one does nothing.
  ASSERT_GT(levels.back(), 4.0);
  DollRuntime rt;
  ASSERT_TRUE(rt.load(Variant::A));
  platform::Node& body = rt.node("body");
  clickAll(rt, {"btns/minus"});
  EXPECT_EQ(body.scaleX(), 1.0);
  for (int i = 1; i <= 30; ++i) {
    clickAll(rt, {"btns/plus"});
    ASSERT_EQ(body.scaleX(), levels[static_cast<std::size_t>(i)]);
    ASSERT_EQ(body.scaleY(), levels[static_cast<std::size_t>(i)]);
  }
  clickAll(rt, {"btns/plus"});
  EXPECT_EQ(body.scaleX(), levels.back());
  // Subtracting 0.1 from a double need not undo adding it, so the exact return to 1.0 is worth its
  // own check.
  for (int i = 0; i < 30; ++i) clickAll(rt, {"btns/minus"});
  EXPECT_EQ(body.scaleX(), 1.0);
  EXPECT_EQ(body.scaleY(), 1.0);
  EXPECT_EQ(body.x(), 0.0);
}

TEST(Zoom, AnySequenceStaysOnTheLevels) {
  const auto levels = zoomLevels();
  DollRuntime rt;
  ASSERT_TRUE(rt.load(Variant::B));
  // A fixed seed, used without a distribution, gives the same clicks on every standard library, so
  // a failure can be repeated.
  std::mt19937 pick(99);
  for (int i = 0; i < 2000; ++i) {
    clickAll(rt, {pick() % 2 ? "btns/plus" : "btns/minus"});
    const double s = rt.node("body").scaleX();
    ASSERT_NE(std::find(levels.begin(), levels.end(), s), levels.end()) << s;
    ASSERT_EQ(rt.node("body").scaleY(), s);
  }
}

TEST(Zoom, OnlyTheHorizontalScaleIsTested) {
  DollRuntime rt;
  ASSERT_TRUE(rt.load(Variant::A));
  platform::Node& body = rt.node("body");
  // Laid out small: no zoom out until plus has raised it above 1.
  body.setScaleX(0.8);
  // A vertical scale already above 4 must not stop plus, nor let minus through while the
  // horizontal one is below 1.
  body.setScaleY(5.0);
  clickAll(rt, {"btns/minus"});
  EXPECT_EQ(body.scaleX(), 0.8);
  clickAll(rt, {"btns/plus"});
  EXPECT_EQ(body.scaleX(), 0.8 + 0.1);
  EXPECT_EQ(body.scaleY(), 5.0 + 0.1);
  clickAll(rt, {"btns/minus"});
  // After one plus the scale is about 0.9, still not above 1, so minus changes nothing.
  EXPECT_EQ(body.scaleX(), 0.8 + 0.1);
}

TEST(DoneView, HidesTheEditorAndComesBackTheSame) {
  DollRuntime rt;
  ASSERT_TRUE(rt.load(Variant::C));
  // A position other than the done view's 250 shows that the way back restores the old value
  // instead of a fixed one.
  rt.node("body").setX(40);
  clickAll(rt, {"btns/shoes", "btns/plus", "btns/ok"});
  EXPECT_FALSE(rt.node("brder").visible());
  // `btns` itself stays visible because it holds the way back; its other buttons are hidden one by
  // one.
  EXPECT_TRUE(rt.node("btns").visible());
  EXPECT_TRUE(rt.node("btns/for_back").visible());
  EXPECT_EQ(rt.node("body").x(), 250);
  for (const char* b :
       {"btns/hair_1", "btns/hair_2", "btns/eye_1", "btns/eye_2", "btns/lips", "btns/dress_1",
        "btns/dress_2", "btns/dress_3", "btns/shoes", "btns/socks", "btns/accs", "btns/skins",
        "btns/backs", "btns/minus", "btns/plus", "btns/shuffle", "btns/ok", "btns/del"}) {
    EXPECT_FALSE(rt.node(b).visible()) << b;
    // A click on a hidden node reports false, and so does one on a node whose parent is hidden, as
    // with `brder` below.
    EXPECT_FALSE(rt.click(b)) << b;
  }
  EXPECT_FALSE(rt.click("brder/c_3"));
  EXPECT_FALSE(rt.click("brder/shoes_2"));
  // Worn items still come off, and the sound buttons still work.
  clickAll(rt, {"body/shoes/shoes_1", "_on"});
  EXPECT_EQ(shownItems(rt, "body/shoes/shoes_", 6), std::vector<int>{});
  EXPECT_EQ(rt.mixer.masterVolume(), 0);

  clickAll(rt, {"btns/for_back"});
  EXPECT_TRUE(rt.node("brder").visible());
  EXPECT_FALSE(rt.node("btns/for_back").visible());
  EXPECT_EQ(rt.node("body").x(), 40);
  EXPECT_EQ(rt.node("body").scaleX(), 1.0 + 0.1);
  for (const char* b : {"btns/hair_1", "btns/backs", "btns/ok", "btns/del", "btns/shuffle"}) {
    EXPECT_TRUE(rt.node(b).visible()) << b;
  }
  // Shoes was the open category before the done view, so its items return and those of the hair
  // stay hidden.
  EXPECT_TRUE(rt.node("brder/shoes_1").visible());
  EXPECT_FALSE(rt.node("brder/bang01").visible());
}

// The done view as values, for a front end that draws it ahead: the very state `ok` then gives.
TEST(DoneView, ItsValuesAreWhatTheTapSets) {
  DollRuntime rt;
  ASSERT_TRUE(rt.load(Variant::A));
  clickAll(rt, {"btns/plus"});
  EXPECT_FALSE(rt.vanity().doneViewShown());
  // Taken before the tap, so that the loop below compares a forecast with the state that `ok`
  // really sets.
  const dressup::ViewValues view = rt.vanity().doneView();
  // The number agrees with the 18 buttons the test above finds hidden, plus `brder` and
  // `btns/for_back`.
  EXPECT_EQ(view.shown.size(), 20u);
  EXPECT_EQ(view.moved, &rt.node("body"));
  clickAll(rt, {"btns/ok"});
  EXPECT_TRUE(rt.vanity().doneViewShown());
  for (const auto& [node, shown] : view.shown) EXPECT_EQ(node->visible(), shown) << node->name();
  EXPECT_EQ(rt.node("body").x(), view.x);
  clickAll(rt, {"btns/for_back"});
  EXPECT_FALSE(rt.vanity().doneViewShown());
}

TEST(Sound, MutingOutlivesTheSceneButTheButtonsStartOver) {
  DollRuntime rt;
  ASSERT_TRUE(rt.load(Variant::A));
  clickAll(rt, {"_on"});
  EXPECT_EQ(rt.mixer.masterVolume(), 0);
  EXPECT_TRUE(rt.node("_stop").visible());
  EXPECT_FALSE(rt.node("_on").visible());

  // The next scene starts with `_on` shown and stays silent.
  rt.mixer.stopAll();
  // The same runtime is loaded again, so the mixer and its volume carry over while the nodes start
  // afresh.
  ASSERT_TRUE(rt.load(Variant::B));
  EXPECT_TRUE(rt.node("_on").visible());
  EXPECT_FALSE(rt.node("_stop").visible());
  EXPECT_EQ(rt.mixer.masterVolume(), 0);
  // `_on` mutes and `_stop` restores the sound. Muting when already silent keeps 0 but swaps the
  // buttons, after which `_stop` can be clicked.
  clickAll(rt, {"_on"});
  EXPECT_EQ(rt.mixer.masterVolume(), 0);
  EXPECT_TRUE(rt.node("_stop").visible());
  clickAll(rt, {"_stop"});
  EXPECT_EQ(rt.mixer.masterVolume(), 1);
  EXPECT_TRUE(rt.node("_on").visible());
  EXPECT_FALSE(rt.node("_stop").visible());
}

}  // namespace
