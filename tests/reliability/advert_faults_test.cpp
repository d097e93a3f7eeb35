// Advert faults: each step of the trigger refused in turn, an SDK that raises inside ad-loaded,
// and storms of ad-loaded events. Whatever the network does, the game goes on in full and an
// advert never shows twice for one load.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "platform/ads/fake/fake_sdk.hpp"
#include "platform/ads/interstitial_sdk.hpp"
#include "tests/reliability/game_harness.hpp"
#include "tests/reliability/invariants.hpp"
#include "tests/reliability/storm.hpp"

namespace rel {
namespace {

using Step = platform::FakeSdk::Step;

// A launcher click, then clicks inside the scene: each one runs the trigger once.
int playSome(Game& game) {
  EXPECT_TRUE(game.launch("reel1f"));
  game.run();
  EXPECT_NE(game.vanity(), nullptr);
  if (!game.vanity()) return 1;
  for (const char* path : {"btns/dress_3", "brder/dress_3_2", "brder/c_7", "btns/plus"}) {
    EXPECT_TRUE(game.click(game.node(path))) << path;
    game.run();
  }
  return 5;
}

class FailingStep : public ::testing::TestWithParam<Step> {};

TEST_P(FailingStep, EndsTheRunThereAndTheGameGoesOn) {
  const Step failing = GetParam();
  Game game;
  platform::FakeSdk& ads = *game.fakeAds();
  ads.failStep(failing);
  game.start();
  ASSERT_FALSE(HasFatalFailure());
  game.run();
  const int runs = playSome(game);

  // Every step up to the refused one was made on every run, none after it.
  for (int s = 0; s < static_cast<int>(Step::Count); ++s) {
    EXPECT_EQ(ads.calls(static_cast<Step>(s)), s <= static_cast<int>(failing) ? runs : 0)
        << "step " << s;
  }
  EXPECT_EQ(brokenInvariant(game), "");
  // A handler was subscribed only when its step passed; only then can an advert show.
  ads.fill();
  game.run();
  EXPECT_EQ(ads.shows(), failing > Step::Subscribe ? 1 : 0);
  expectGameGoesOn(game);
}

INSTANTIATE_TEST_SUITE_P(EachStep, FailingStep,
                         ::testing::Values(Step::Init, Step::Setup, Step::Subscribe, Step::Request,
                                           Step::Load));

// An SDK whose ad-loaded path raises: is-loaded or show throws, and it may call ad-loaded from
// inside load itself (inside the trigger's guard) or later, from the loop (outside it).
class RaisingSdk : public platform::InterstitialSdk {
 public:
  enum class Raise { IsLoaded, Show };
  RaisingSdk(platform::EventLoop& loop, Raise raise, bool insideLoad)
      : loop_(loop), raise_(raise), insideLoad_(insideLoad) {}

  void initialise(platform::Stage&, std::string_view) override {}
  void setUpInterstitial(std::string_view) override {}
  void subscribeAdLoaded(platform::HandlerId id, platform::AdLoadedHandler handler) override {
    for (const auto& h : handlers_) {
      if (h.first == id) return;
    }
    handlers_.emplace_back(std::move(id), std::move(handler));
  }
  platform::AdRequest createRequest() override { return {}; }
  void load(const platform::AdRequest&) override {
    ++loads;
    for (const auto& h : handlers_) {
      if (insideLoad_) {
        h.second({platform::AdType::Interstitial});
      } else {
        loop_.post([handler = h.second] { handler({platform::AdType::Interstitial}); });
      }
    }
  }
  bool isLoaded() override {
    if (raise_ == Raise::IsLoaded) throw std::runtime_error("is-loaded failed");
    return true;
  }
  void show() override {
    ++shows;
    if (raise_ == Raise::Show) throw std::logic_error("show failed");
  }

  int loads = 0, shows = 0;

 private:
  platform::EventLoop& loop_;
  Raise raise_;
  bool insideLoad_;
  std::vector<std::pair<platform::HandlerId, platform::AdLoadedHandler>> handlers_;
};

struct RaiseCase {
  RaisingSdk::Raise raise;
  bool insideLoad;
};

class RaisingAdLoaded : public ::testing::TestWithParam<RaiseCase> {};

TEST_P(RaisingAdLoaded, IsAbsorbedAndTheGameGoesOn) {
  const RaiseCase c = GetParam();
  RaisingSdk* sdk = nullptr;
  Game game(3, [&](platform::Services& g) {
    auto made = std::make_unique<RaisingSdk>(g.loop, c.raise, c.insideLoad);
    sdk = made.get();
    return made;
  });
  game.start();
  ASSERT_FALSE(HasFatalFailure());
  game.run();
  const int runs = playSome(game);
  EXPECT_EQ(sdk->loads, runs);
  // Each run subscribes before it loads, so every load reached the raising call.
  EXPECT_EQ(sdk->shows, c.raise == RaisingSdk::Raise::Show ? runs : 0);
  EXPECT_EQ(brokenInvariant(game), "");
  expectGameGoesOn(game);
}

INSTANTIATE_TEST_SUITE_P(Cases, RaisingAdLoaded,
                         ::testing::Values(RaiseCase{RaisingSdk::Raise::IsLoaded, false},
                                           RaiseCase{RaisingSdk::Raise::IsLoaded, true},
                                           RaiseCase{RaisingSdk::Raise::Show, false},
                                           RaiseCase{RaisingSdk::Raise::Show, true}));

TEST(AdLoadedStorm, ShowsOncePerLoadedAdvertAndTheGameGoesOn) {
  const long events = envCount("DRESSUP_AD_EVENTS", 5000);
  Game game(9);
  platform::FakeSdk& ads = *game.fakeAds();
  game.start();
  ASSERT_FALSE(HasFatalFailure());
  game.run();
  // Before the first launcher click nothing is subscribed: a storm shows nothing.
  for (int i = 0; i < 100; ++i) ads.fill();
  game.run();
  EXPECT_EQ(ads.shows(), 0);

  // The advert loaded then is still ready: the first interstitial event after the subscription
  // shows it.
  const int ready = ads.loaded() ? 1 : 0;
  playSome(game);
  std::mt19937_64 rng(9);
  Storm storm(game, 9, "reel1f");
  storm.fillAds = false;
  long fills = 0;
  for (long i = 0; i < events; ++i) {
    switch (rng() % 4) {
      case 0:
        ads.fill();
        ++fills;
        break;
      case 1:
        ads.fireEvent(platform::AdType::Interstitial);
        break;
      case 2:
        ads.fireEvent(static_cast<platform::AdType>(1 + rng() % 3));
        break;
      default:
        storm.step();  // clicks go on between the events, each one a new request
    }
    game.run();
    ASSERT_EQ(brokenInvariant(game), "") << "after event " << i;
  }
  EXPECT_TRUE(storm.clean());
  // One handler however many runs subscribed it; each loaded advert shows once.
  EXPECT_EQ(ads.shows(), fills + ready);

  // Events queued up without the loop running in between: the first shows, the rest find the
  // advert used up.
  const int before = ads.shows();
  for (int i = 0; i < 1000; ++i) ads.fill();
  game.run();
  EXPECT_EQ(ads.shows(), before + 1);
  std::printf("[ adverts  ] %ld ad-loaded events, %d shows\n", events + 1100, ads.shows());
  expectGameGoesOn(game);
}

}  // namespace
}  // namespace rel
