// Tap storms: tens of thousands of seeded taps and clicks per rig variant, every kind of button
// pressed many times, the invariants checked after each one. DRESSUP_STORM_TAPS raises the count
// for long runs; the default keeps CI within a minute under the sanitizers too.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/house/house_sdk.hpp"
#include "tests/reliability/game_harness.hpp"
#include "tests/reliability/invariants.hpp"
#include "tests/reliability/storm.hpp"

namespace rel {
namespace {

struct StormCase {
  const char* launcher;
  dressup::Variant variant;
  std::uint64_t seed;
};

class TapStorm : public ::testing::TestWithParam<StormCase> {};

TEST_P(TapStorm, InvariantsHoldAfterEveryTap) {
  const StormCase& c = GetParam();
  const long taps = envCount("DRESSUP_STORM_TAPS", 20000);
  Game game(c.seed);
  game.start();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  game.run();
  ASSERT_TRUE(game.launch(c.launcher));
  game.run();
  ASSERT_NE(game.vanity(), nullptr);
  ASSERT_EQ(game.vanity()->variant(), c.variant);
  // Exact fit over a window of other proportions, so taps go through an uneven mapping.
  game.stage.setWindowSize(1024, 768);
  game.tick();

  Storm storm(game, c.seed, c.launcher);
  for (long i = 0; i < taps; ++i) {
    const std::string what = storm.step();
    ASSERT_TRUE(storm.clean()) << "tap " << i << " (" << what << "): a handler threw";
    const std::string broken = brokenInvariant(game);
    ASSERT_EQ(broken, "") << "after tap " << i << " (" << what << ")";
  }
  // The storm reached every kind of button, many times.
  for (int k = 0; k < kKindCount; ++k) {
    const Kind kind = static_cast<Kind>(k);
    EXPECT_GE(storm.pressed(kind), Storm::chosen(kind, taps) / 10) << kindName(kind);
  }
  RecordProperty("taps", static_cast<int>(game.taps + game.clicks));
  std::string kinds;
  for (int k = 0; k < kKindCount; ++k) {
    kinds += std::string(k ? ", " : "") + kindName(static_cast<Kind>(k)) + " " +
             std::to_string(storm.pressed(static_cast<Kind>(k)));
  }
  std::printf(
      "[ storm    ] %s: %ld steps, %ld window taps, %ld clicks delivered, %ld scene "
      "switches; pressed: %s\n",
      c.launcher, taps, game.taps, game.clicks, game.switches, kinds.c_str());
}

// The same with the house advert, which comes up full-screen over the game every few seconds of
// the clock and takes every tap until its close button is hit.
TEST(TapStormWithHouseAdvert, InvariantsHoldAndEveryAdvertCloses) {
  const long taps = envCount("DRESSUP_STORM_TAPS", 20000) / 2;
  platform::HouseSdk* house = nullptr;
  Game game(44, [&](platform::Services& g) {
    auto made = std::make_unique<platform::HouseSdk>(g, platform::HouseSdk::Options{300, 3000, 0});
    house = made.get();
    return made;
  });
  game.start();
  ASSERT_FALSE(HasFatalFailure());
  game.run();
  ASSERT_TRUE(game.launch("reel1f"));
  game.run();
  Storm storm(game, 44, "reel1f");
  storm.clockMs = 20;
  long modalSteps = 0;
  for (long i = 0; i < taps; ++i) {
    const std::string what = storm.step();
    ASSERT_TRUE(storm.clean()) << "tap " << i << " (" << what << "): a handler threw";
    ASSERT_EQ(brokenInvariant(game), "") << "after tap " << i << " (" << what << ")";
    // The advert is up only while it is the stage's modal node and its top child.
    if (platform::Node* shown = house->shown()) {
      ++modalSteps;
      ASSERT_EQ(game.stage.modal(), shown);
    } else {
      ASSERT_EQ(game.stage.modal(), nullptr);
    }
  }
  EXPECT_GT(house->showCount(), 10);
  // Random taps closed all but the last; its close button takes that one down too.
  if (platform::Node* shown = house->shown()) {
    EXPECT_TRUE(game.click(*shown->find("close")));
    game.run();
  }
  EXPECT_EQ(house->shown(), nullptr);
  EXPECT_EQ(game.stage.modal(), nullptr);
  expectGameGoesOn(game);
  std::printf("[ storm    ] house advert: %ld steps, %d adverts shown, %ld steps under one\n", taps,
              house->showCount(), modalSteps);
}

INSTANTIATE_TEST_SUITE_P(Variants, TapStorm,
                         ::testing::Values(StormCase{"reel1f", dressup::Variant::A, 11},
                                           StormCase{"reel4f", dressup::Variant::B, 22},
                                           StormCase{"reel7f", dressup::Variant::C, 33}),
                         [](const auto& info) { return std::string(info.param.launcher); });

}  // namespace
}  // namespace rel
