// The advert trigger on the recording SDK and on a device without one: when it runs, in which
// order against the screen, what a failing step leaves, and what an ad-loaded event shows.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ads/none/none_sdk.hpp"
#include "shell_harness.hpp"

namespace shelltest {
namespace {

using Step = platform::FakeSdk::Step;
constexpr Step kSteps[] = {Step::Init, Step::Setup, Step::Subscribe, Step::Request, Step::Load};

std::vector<int> counts(const platform::FakeSdk& fake) {
  std::vector<int> c;
  for (Step step : kSteps) c.push_back(fake.calls(step));
  return c;
}

TEST(AdvertTrigger, NoRequestBeforeTheFirstLauncherClick) {
  Shell s;
  s.start();
  s.loop.runPending();
  s.click(s.inScene("btn"));
  s.click(s.inScene("shirt"));
  s.click(*s.outer->childNamed("bg"));  // the shell's own artwork
  s.click(s.stage);
  EXPECT_EQ(counts(*s.fake), (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(s.dolls.events, (std::vector<std::string>{"btn"}));
}

TEST(AdvertTrigger, OneRunPerClickThatReachesTheShellAfterTheScreen) {
  Shell s;
  s.start();
  s.loop.runPending();

  s.clickLauncher("reel2f");  // subscribes the trigger and already runs it
  EXPECT_EQ(counts(*s.fake), (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_EQ(s.fake->lastApplicationId(), "test-app-id");
  EXPECT_EQ(s.fake->lastUnitId(), "test-unit-id");
  s.loop.runPending();

  // The screen's own handler runs first, the trigger after it.
  std::vector<int> seenByScreen;
  s.dolls.onButton = [&] { seenByScreen.push_back(s.fake->calls(Step::Load)); };
  s.click(s.inScene("btn"));
  EXPECT_EQ(seenByScreen, (std::vector<int>{1}));
  EXPECT_EQ(counts(*s.fake), (std::vector<int>{2, 2, 2, 2, 2}));

  s.click(s.inScene("shirt"));          // the doll itself
  s.click(*s.outer->childNamed("bg"));  // the shell's artwork
  s.clickLauncher("reel2f");            // subscribing again changes nothing
  EXPECT_EQ(counts(*s.fake), (std::vector<int>{5, 5, 5, 5, 5}));
  s.click(s.stage);  // above the shell: not its click
  EXPECT_EQ(counts(*s.fake), (std::vector<int>{5, 5, 5, 5, 5}));
}

// A failure at any step ends that run there; earlier steps stand, the game goes on.
TEST(AdvertTrigger, EachFailingStepIsAbsorbed) {
  for (std::size_t failing = 0; failing < std::size(kSteps); ++failing) {
    SCOPED_TRACE(static_cast<int>(failing));
    Shell s;
    s.start();
    s.loop.runPending();
    s.fake->failStep(kSteps[failing]);

    s.clickLauncher("reel6f");
    s.loop.runPending();
    EXPECT_EQ(s.load().contentName(), "reel6f");
    s.click(s.inScene("btn"));
    EXPECT_FALSE(s.inScene("shirt").visible());
    EXPECT_EQ(s.absorbed, std::vector<std::string>{}) << "the trigger absorbs it, not the loop";

    std::vector<int> expected;
    for (std::size_t i = 0; i < std::size(kSteps); ++i) expected.push_back(i <= failing ? 2 : 0);
    EXPECT_EQ(counts(*s.fake), expected);
  }
}

TEST(AdvertLoaded, ShowsOnlyALoadedInterstitial) {
  Shell s;
  s.start();
  s.loop.runPending();
  s.clickLauncher("reel1f");
  s.loop.runPending();

  for (auto type : {platform::AdType::Banner, platform::AdType::Rewarded, platform::AdType::Native,
                    platform::AdType::Interstitial}) {
    s.fake->fireEvent(type);  // nothing is loaded
    s.loop.runPending();
  }
  EXPECT_EQ(s.fake->shows(), 0);

  s.fake->fill();
  s.fake->fireEvent(platform::AdType::Banner);  // loaded, but another kind of advert
  s.loop.runPending();
  EXPECT_EQ(s.fake->shows(), 1);  // the fill's own event
  EXPECT_FALSE(s.fake->loaded());
}

TEST(AdvertLoaded, OneSubscriptionServesEveryRun) {
  Shell s;
  s.start();
  s.loop.runPending();
  for (int i = 0; i < 4; ++i) s.clickLauncher(launchers()[i]);
  s.loop.runPending();
  for (int i = 0; i < 3; ++i) s.click(s.inScene("btn"));
  ASSERT_EQ(s.fake->calls(Step::Subscribe), 7);

  s.fake->fill();
  EXPECT_EQ(s.loop.runPending(), 1);  // one handler to deliver to
  EXPECT_EQ(s.fake->shows(), 1);
}

// An SDK whose show fails: the error escapes the handler and the loop takes it.
class FailingShowSdk : public platform::FakeSdk {
 public:
  using FakeSdk::FakeSdk;
  void show() override {
    FakeSdk::show();
    throw std::runtime_error("show refused");
  }
};

TEST(AdvertLoaded, AnErrorInsideTheHandlerIsTheLoopsToAbsorb) {
  Shell s(
      [](platform::Services& services) { return std::make_unique<FailingShowSdk>(services.loop); });
  s.start();
  s.loop.runPending();
  s.clickLauncher("reel8f");
  s.fake->fill();
  EXPECT_NO_THROW(s.loop.runPending());
  EXPECT_EQ(s.absorbed, std::vector<std::string>{"show refused"});
  EXPECT_EQ(s.fake->shows(), 1);
  EXPECT_EQ(s.load().contentName(), "reel8f");

  s.clickLauncher("reel9f");
  s.loop.runPending();
  EXPECT_EQ(s.load().contentName(), "reel9f");
  EXPECT_EQ(s.fake->calls(Step::Load), 2);
}

TEST(AdvertNone, TheGameWorksInFullWithoutAnSdk) {
  Shell s([](platform::Services&) { return std::make_unique<platform::NoneSdk>(); });
  s.start();
  s.loop.runPending();
  for (const std::string& name : launchers()) {
    SCOPED_TRACE(name);
    s.clickLauncher(name);
    s.loop.runPending();
    ASSERT_NE(s.scene(), nullptr);
    EXPECT_EQ(s.load().contentName(), name);
    s.click(s.inScene("btn"));
    EXPECT_FALSE(s.inScene("shirt").visible());
  }
  EXPECT_TRUE(s.outer->hasClickHandler({&s.reel(), "addedToStages"}));
  EXPECT_EQ(s.stage.children().size(), 1u);  // nothing shown over the app
  EXPECT_EQ(s.absorbed, std::vector<std::string>{});
}

TEST(AdvertNone, EveryCallRaises) {
  platform::NoneSdk none;
  platform::Stage stage;
  EXPECT_ANY_THROW(none.initialise(stage, "x"));
  EXPECT_ANY_THROW(none.setUpInterstitial("x"));
  EXPECT_ANY_THROW(none.subscribeAdLoaded({}, [](const platform::AdLoadedEvent&) {}));
  EXPECT_ANY_THROW(none.createRequest());
  EXPECT_ANY_THROW(none.load({}));
  EXPECT_ANY_THROW(none.isLoaded());
  EXPECT_ANY_THROW(none.show());
}

}  // namespace
}  // namespace shelltest
