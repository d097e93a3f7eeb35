// The house advert under the real trigger: the delay after a request, the modal full-screen
// show, the close button, the grace after the first request and the frequency cap, and advert
// files it must refuse.
#include <gtest/gtest.h>

#include "platform/ads/house/house_sdk.hpp"
#include "platform/hit_test.hpp"
#include "shell_harness.hpp"

namespace shelltest {
namespace {

using platform::HouseSdk;
using platform::Node;

SdkMaker houseSdk(HouseSdk::Options options = {}) {
  return [options](platform::Services& services) {
    return std::make_unique<HouseSdk>(services, options);
  };
}

HouseSdk& house(Shell& s) {
  return dynamic_cast<HouseSdk&>(s.ads);
}

// The stage's child that a node belongs to.
Node* stageChildOf(Node* node, Node& stage) {
  while (node && node->parent() != &stage) node = node->parent();
  return node;
}

TEST(HouseAdvert, ShowsAfterTheDelayModalUntilClosed) {
  Shell s(houseSdk({.graceMs = 0}));
  s.start();
  s.loop.runPending();
  s.clickLauncher("reel3f");  // at t=0
  s.loop.runPending();
  EXPECT_TRUE(house(s).loading());

  s.loop.advance(1499);
  EXPECT_FALSE(house(s).isLoaded());
  EXPECT_EQ(house(s).shown(), nullptr);
  s.loop.advance(1);
  Node* ad = house(s).shown();
  ASSERT_NE(ad, nullptr);
  EXPECT_FALSE(house(s).isLoaded());  // used up by the show
  EXPECT_EQ(s.stage.children().back().get(), ad);
  EXPECT_EQ(s.stage.modal(), ad);
  EXPECT_TRUE(ad->shownInTree());
  // Where a launcher is, the advert is on top.
  Node* hit = platform::hitTest(s.stage, {50, 35});
  EXPECT_EQ(stageChildOf(hit, s.stage), ad);

  Node* close = ad->childNamed("close");
  ASSERT_NE(close, nullptr);
  s.click(*close);
  EXPECT_EQ(house(s).shown(), nullptr);
  EXPECT_EQ(s.stage.modal(), nullptr);
  ASSERT_EQ(s.stage.children().size(), 1u);
  EXPECT_EQ(s.stage.children().back().get(), s.outer);
  EXPECT_FALSE(house(s).loading());  // closing is no click of the game's

  // The game is where it was.
  EXPECT_EQ(s.load().contentName(), "reel3f");
  s.click(s.inScene("btn"));
  EXPECT_FALSE(s.inScene("shirt").visible());
}

// The shipped pacing: none in the first two minutes after the first launcher tap, then at
// most one every three minutes, while every click still asks.
TEST(HouseAdvert, GraceFirstThenAtMostOneShowPerInterval) {
  Shell s(houseSdk());
  ASSERT_EQ(house(s).options().graceMs, 120000);
  ASSERT_EQ(house(s).options().minIntervalMs, 180000);
  s.start();
  s.loop.runPending();
  int adLoaded = 0;
  house(s).subscribeAdLoaded({&s, "probe"}, [&](const platform::AdLoadedEvent&) { ++adLoaded; });
  const std::int64_t start = s.loop.now();
  auto at = [&](std::int64_t t) {
    s.loop.advance(start + t - s.loop.now());
    s.loop.runPending();
  };

  // Inside the grace, launcher taps and game clicks ask and nothing loads.
  s.clickLauncher("reel1f");  // t=0: the first request
  for (std::int64_t t = 10000; t < 120000; t += 10000) {
    at(t);
    s.click(s.inScene("btn"));
    if (t == 60000) s.clickLauncher("reel2f");
    EXPECT_FALSE(house(s).loading()) << t;
  }
  at(121500);
  EXPECT_EQ(house(s).showCount(), 0);
  EXPECT_EQ(adLoaded, 0);

  // The first click after it loads; requests while loading or on show start nothing more.
  s.click(s.inScene("btn"));  // t=121500
  EXPECT_TRUE(house(s).loading());
  at(122000);
  s.click(s.inScene("btn"));
  at(123000);  // shown 1500 after its request
  ASSERT_NE(house(s).shown(), nullptr);
  EXPECT_EQ(adLoaded, 1);
  s.clickLauncher("reel4f");
  EXPECT_FALSE(house(s).loading());
  at(130000);
  s.click(*house(s).shown()->childNamed("close"));

  // Every click asks, but for three minutes from that show nothing loads.
  for (std::int64_t t = 140000; t < 303000; t += 20000) {
    at(t);
    s.click(s.inScene("btn"));
    EXPECT_FALSE(house(s).loading()) << t;
  }
  at(303000);
  s.click(s.inScene("btn"));
  EXPECT_TRUE(house(s).loading());
  at(304500);
  EXPECT_NE(house(s).shown(), nullptr);
  EXPECT_EQ(house(s).showCount(), 2);
  EXPECT_EQ(adLoaded, 2);
}

// Ten minutes of a click every two seconds: at most three adverts, the first after two minutes.
TEST(HouseAdvert, TenMinutesOfClicksShowFewAdverts) {
  Shell s(houseSdk());
  s.start();
  s.loop.runPending();
  s.clickLauncher("reel3f");
  std::int64_t firstShow = -1;
  const std::int64_t start = s.loop.now();
  for (int i = 0; i < 300; ++i) {
    s.loop.advance(2000);
    s.loop.runPending();
    if (Node* ad = house(s).shown()) {
      if (firstShow < 0) firstShow = s.loop.now() - start;
      s.click(*ad->childNamed("close"));
    } else {
      s.click(s.inScene("btn"));
    }
  }
  EXPECT_GE(firstShow, 120000);
  EXPECT_LE(house(s).showCount(), 3);
  EXPECT_GE(house(s).showCount(), 2);
}

TEST(HouseAdvert, ShowWithNothingLoadedRaises) {
  Shell s(houseSdk());
  EXPECT_FALSE(house(s).isLoaded());
  EXPECT_ANY_THROW(house(s).show());
  EXPECT_TRUE(s.stage.children().empty());
}

// Stretched over the stage, and tapped where the player sees it: a tap goes through the
// advert's own matrix.
TEST(HouseAdvert, StretchesItsDesignOverTheStage) {
  Shell s(houseSdk({.graceMs = 0}));
  std::string ad = fixture("house.svg");
  const std::string size = "width=\"1280\" height=\"800\" viewBox=\"0 0 1280 800\"";
  ad.replace(ad.find(size), size.size(), "width=\"640\" height=\"200\" viewBox=\"0 0 640 200\"");
  const std::string place = "translate(1100,20)";
  ad.replace(ad.find(place), place.size(), "translate(230,30)");  // centred at 300,100
  s.files.put("ads/house.svg", ad);
  s.start();
  s.loop.runPending();
  s.clickLauncher("reel5f");
  s.loop.advance(2000);
  Node* shown = house(s).shown();
  ASSERT_NE(shown, nullptr);
  EXPECT_DOUBLE_EQ(shown->scaleX(), 2.0);
  EXPECT_DOUBLE_EQ(shown->scaleY(), 4.0);
  EXPECT_EQ(s.stage.targetAt({600, 400}), shown->childNamed("close"));
  EXPECT_EQ(s.stage.targetAt({300, 100}), shown) << "its panel, under the close button unstretched";
  EXPECT_EQ(s.stage.targetAt({50, 35}), shown) << "a launcher under it takes no tap";
}

// The advert on show, at once: a launcher clicked and the load's delay passed.
Node* showAdvert(Shell& s) {
  s.start();
  s.loop.runPending();
  s.clickLauncher("reel3f");
  s.loop.advance(1500);
  return house(s).shown();
}

// Whoever delivers it, a click on the close button takes the advert off the stage while the
// click is still on its way up through the advert's nodes: they live until the click is over.
TEST(HouseAdvert, ClosingThroughDispatchOutsideTheLoopIsSafe) {
  Shell s(houseSdk({.graceMs = 0}));
  Node* ad = showAdvert(s);
  ASSERT_NE(ad, nullptr);
  const std::string adName = ad->name();
  std::vector<std::string> reached;
  ad->onClick({&s, "probe"}, [&](const platform::ClickEvent& e) {
    reached.push_back(e.currentTarget->name() + "<" + e.target->name());
  });
  platform::dispatchClick(s.loop, *ad->childNamed("close"), &s.mixer);  // no loop event around it
  EXPECT_EQ(reached, (std::vector<std::string>{adName + "<close"}));
  EXPECT_EQ(house(s).shown(), nullptr);
  EXPECT_EQ(s.stage.modal(), nullptr);
  EXPECT_EQ(s.stage.children().size(), 1u);
  EXPECT_EQ(s.absorbed, std::vector<std::string>{});
}

// The stage knows the advert about to go on top from the moment it is read, through the delay
// before it is ready and while it shows, until it goes; and a game that ends meanwhile leaves
// no name of it behind (under ASan: nothing freed is touched).
TEST(HouseAdvert, TheStageNamesTheAdvertComingFromItsReadingUntilItGoes) {
  for (const bool endsWhileItWaits : {false, true}) {
    auto s = std::make_unique<Shell>(houseSdk({.graceMs = 0}));
    s->start();
    s->loop.runPending();
    EXPECT_EQ(s->stage.arriving().node(), nullptr);
    s->clickLauncher("reel3f");
    s->loop.runPending();
    s->loop.advance(1000);
    Node* coming = house(*s).waiting();
    ASSERT_NE(coming, nullptr);
    EXPECT_FALSE(house(*s).isLoaded());  // the delay still runs
    EXPECT_EQ(s->stage.arriving().node(), coming);
    if (endsWhileItWaits) {
      s.reset();
      continue;
    }
    s->loop.advance(500);
    ASSERT_EQ(house(*s).shown(), coming);
    EXPECT_EQ(s->stage.arriving().node(), coming);
    s->click(*coming->childNamed("close"));
    EXPECT_EQ(s->stage.arriving().node(), nullptr);
  }
}

// A game may end with the advert up: its services take the advert off first, from a stage that
// still holds it, then the scenes (under ASan: nothing freed is touched).
TEST(HouseAdvert, TheGameEndsSafelyWhileTheAdvertShows) {
  auto s = std::make_unique<Shell>(houseSdk({.graceMs = 0}));
  ASSERT_NE(showAdvert(*s), nullptr);
  s.reset();
}

// An advert file that cannot run is never shown, and the game goes on without it.
TEST(HouseAdvert, RefusesAdvertFilesThatCannotRun) {
  const std::vector<std::pair<const char*, std::function<void(Shell&)>>> cases = {
      {"missing file", [](Shell& s) { s.files.remove("ads/house.svg"); }},
      {"broken file", [](Shell& s) { s.files.put("ads/house.svg", fixture("broken.svg")); }},
      {"no close button",
       [](Shell& s) { s.files.put("ads/house.svg", fixture("house_no_close.svg")); }},
      {"another class",
       [](Shell& s) {
         std::string bytes = fixture("menu.svg");  // a whole shell must not start as an advert
         s.files.put("ads/house.svg", bytes);
       }},
  };
  for (const auto& [name, spoil] : cases) {
    SCOPED_TRACE(name);
    Shell s(houseSdk({.loadDelayMs = 100, .minIntervalMs = 1000, .graceMs = 0}));
    spoil(s);
    s.start();
    s.loop.runPending();
    s.clickLauncher("reel6f");
    s.loop.advance(5000);
    EXPECT_FALSE(house(s).isLoaded());
    EXPECT_EQ(house(s).shown(), nullptr);
    EXPECT_EQ(s.stage.children().size(), 1u);
    EXPECT_EQ(s.stage.modal(), nullptr);
    EXPECT_EQ(s.load().contentName(), "reel6f");
    // A failed load is no show: the next click may try again.
    s.click(s.inScene("btn"));
    EXPECT_TRUE(house(s).loading());
  }
}

}  // namespace
}  // namespace shelltest
