// The browser's advert SDK under the real trigger, on a recording stand-in of the page's ad
// placement API: what the script is loaded with, when a break is placed, the silence and pause
// around an advert, every status a break can end with, and an API that is missing or refuses.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ads/web/web_sdk.hpp"
#include "shell_harness.hpp"

namespace shelltest {
namespace {

using platform::AdPlacementApi;
using platform::WebSdk;

constexpr std::int64_t kGrace = 120000, kInterval = 180000, kRetry = 30000;

class RecordingPlacement : public AdPlacementApi {
 public:
  void listen(Listener* l) override { listener = l; }
  Script loadScript(const ScriptTag& tag) override {
    tags.push_back(tag);
    return script;
  }
  void configure(bool preload, bool soundOn) override { configs.push_back({preload, soundOn}); }
  void placeBreak(int breakId, std::string_view name) override {
    if (refuse) throw std::runtime_error("adBreak is not a function");
    breaks.push_back({breakId, std::string(name)});
  }

  int lastBreak() const { return breaks.empty() ? 0 : breaks.back().first; }

  Listener* listener = nullptr;
  Script script = Script::Loading;
  bool refuse = false;
  std::vector<ScriptTag> tags;
  std::vector<std::pair<bool, bool>> configs;  // preload, sound
  std::vector<std::pair<int, std::string>> breaks;
};

struct Web {
  // A null placement: a page without the API.
  explicit Web(bool withApi = true)
      : shell([this, withApi](platform::Services& services) {
          auto api = withApi ? std::make_unique<RecordingPlacement>() : nullptr;
          page = api.get();
          return std::make_unique<WebSdk>(services.loop, services.mixer(), std::move(api),
                                          WebSdk::Options{kGrace, kInterval, kRetry});
        }) {
    shell.start();
    shell.loop.runPending();
  }

  WebSdk& sdk() { return static_cast<WebSdk&>(shell.ads); }
  void click() {
    shell.click(shell.inScene("btn"));
    shell.loop.runPending();
  }
  // The first launcher tap, the API ready, and the grace over: the next click places a break.
  void playPastTheGrace() {
    shell.clickLauncher("reel2f");
    shell.loop.runPending();
    page->listener->apiReady();
    shell.loop.advance(kGrace);
  }

  RecordingPlacement* page = nullptr;
  Shell shell;
};

TEST(WebAdvert, TheScriptAsksForChildDirectedAdvertsAndTheSoundAsThePlayerSetIt) {
  Web w;
  EXPECT_TRUE(w.page->tags.empty());  // nothing before the first launcher tap
  w.shell.clickLauncher("reel2f");
  w.shell.loop.runPending();
  ASSERT_EQ(w.page->tags.size(), 1u);
  const AdPlacementApi::ScriptTag& tag = w.page->tags[0];
  EXPECT_EQ(tag.publisherId, "test-app-id");
  EXPECT_TRUE(tag.childDirected);
  EXPECT_TRUE(tag.nonPersonalised);
  EXPECT_GE(tag.frequencyHintSeconds * 1000, kInterval);
  EXPECT_EQ(w.page->configs, (std::vector<std::pair<bool, bool>>{{true, true}}));

  w.click();
  EXPECT_EQ(w.page->configs.size(), 1u);  // nothing changed: nothing said
  w.shell.mixer.setMasterVolume(0);       // the player's mute
  w.click();
  w.shell.mixer.setMasterVolume(1);
  w.click();
  EXPECT_EQ(w.page->configs,
            (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}, {false, true}}));
}

TEST(WebAdvert, ABreakIsPlacedOnlyOnceTheApiIsReadyAndTheGraceIsOver) {
  Web w;
  w.shell.clickLauncher("reel2f");  // the first request, at 0
  w.shell.loop.runPending();
  w.shell.loop.advance(kGrace);
  w.click();
  EXPECT_TRUE(w.page->breaks.empty()) << "the API has not said it is ready";

  w.page->listener->apiReady();
  w.shell.loop.advance(1000);
  EXPECT_FALSE(w.sdk().isLoaded()) << "loaded only once a request finds it ready";
  w.click();
  ASSERT_EQ(w.page->breaks.size(), 1u);
  EXPECT_EQ(w.page->breaks[0].second, "test-unit-id");
  EXPECT_FALSE(w.sdk().isLoaded());  // placed: used up

  // Within the grace the API's readiness is not enough.
  Web early;
  early.shell.clickLauncher("reel2f");
  early.shell.loop.runPending();
  early.page->listener->apiReady();
  early.shell.loop.advance(kGrace - 1);
  early.click();
  EXPECT_TRUE(early.page->breaks.empty());
}

// Paused and silent from before the advert until after it, whatever the player's mute was.
TEST(WebAdvert, AnAdvertSilencesTheGameAndGivesThePlayersVolumeBack) {
  for (double volume : {1.0, 0.0}) {
    SCOPED_TRACE(volume);
    Web w;
    w.shell.mixer.setMasterVolume(volume);
    w.playPastTheGrace();
    w.click();
    ASSERT_EQ(w.page->breaks.size(), 1u);
    EXPECT_FALSE(w.sdk().onShow());

    w.page->listener->beforeAd(w.page->lastBreak());
    EXPECT_EQ(w.shell.mixer.masterVolume(), 0);
    EXPECT_TRUE(w.sdk().onShow());
    w.page->listener->afterAd(w.page->lastBreak());
    EXPECT_EQ(w.shell.mixer.masterVolume(), volume);
    EXPECT_FALSE(w.sdk().onShow());
    w.page->listener->breakDone(w.page->lastBreak(), "viewed");
    EXPECT_EQ(w.shell.mixer.masterVolume(), volume);
    EXPECT_EQ(w.page->configs.size(), 1u) << "the advert's silence is not the player's";
  }
}

// Every status the API may end a break with: the game plays on with its own volume, and the
// next break waits the interval after an advert seen (from its end), or a shorter while after a
// break that showed none.
TEST(WebAdvert, EveryBreakStatusLeavesTheGamePlaying) {
  constexpr std::int64_t kAdvert = 10000;  // how long an advert that came stays up
  struct Row {
    const char* status;
    bool advertCame;    // before came
    bool afterCame;     // false: the done alone ends the advert
    std::int64_t wait;  // from the done until the next break
  };
  const Row rows[] = {
      {"viewed", true, true, kInterval},
      {"dismissed", true, true, kInterval},
      {"viewed", true, false, kInterval},
      {"error", true, true, kInterval - kAdvert},  // the interval from the advert's start
      {"notReady", false, false, kRetry},
      {"timeout", false, false, kRetry},
      {"error", false, false, kRetry},
      {"noAdPreloaded", false, false, kRetry},
      {"frequencyCapped", false, false, kRetry},
      {"ignored", false, false, kRetry},
      {"other", false, false, kRetry},
      {"invalid", false, false, kRetry},
      {"", false, false, kRetry},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.status) + (row.advertCame ? " after an advert" : ""));
    Web w;
    w.playPastTheGrace();
    w.click();
    ASSERT_EQ(w.page->breaks.size(), 1u);
    const int id = w.page->lastBreak();
    if (row.advertCame) {
      w.page->listener->beforeAd(id);
      w.shell.loop.advance(kAdvert);
    }
    if (row.afterCame) w.page->listener->afterAd(id);
    w.page->listener->breakDone(id, row.status);
    EXPECT_EQ(w.sdk().lastStatus(), row.status);
    EXPECT_FALSE(w.sdk().onShow());
    EXPECT_EQ(w.shell.mixer.masterVolume(), 1);

    w.shell.inScene("shirt").setVisible(true);
    w.click();
    EXPECT_FALSE(w.shell.inScene("shirt").visible()) << "the screen's button still works";
    w.shell.loop.advance(row.wait - 1);
    w.click();
    EXPECT_EQ(w.page->breaks.size(), 1u);
    w.shell.loop.advance(1);
    w.click();
    EXPECT_EQ(w.page->breaks.size(), 2u);
  }
}

// No API on the page, a script that did not load, an API that throws: absorbed, no advert, and
// the game as it was.
TEST(WebAdvert, AMissingOrFailingApiIsAbsorbed) {
  Web none(false);
  none.shell.clickLauncher("reel2f");
  none.shell.loop.runPending();
  none.shell.loop.advance(kGrace);
  none.click();
  EXPECT_EQ(none.shell.absorbed, std::vector<std::string>{});
  EXPECT_FALSE(none.sdk().isLoaded());
  EXPECT_FALSE(none.shell.inScene("shirt").visible());

  Web failed;
  failed.page->script = AdPlacementApi::Script::Failed;
  failed.playPastTheGrace();
  failed.click();
  EXPECT_EQ(failed.page->tags.size(), 2u);    // asked on every run
  EXPECT_TRUE(failed.page->configs.empty());  // the run ended at the first step
  EXPECT_TRUE(failed.page->breaks.empty());

  Web refusing;
  refusing.page->refuse = true;
  refusing.playPastTheGrace();
  refusing.click();  // the show's error is the loop's to absorb
  EXPECT_EQ(refusing.shell.absorbed, std::vector<std::string>{"adBreak is not a function"});
  EXPECT_EQ(refusing.sdk().lastStatus(), "refused");
  refusing.page->refuse = false;
  refusing.shell.loop.advance(kRetry);
  refusing.click();
  EXPECT_EQ(refusing.page->breaks.size(), 1u);
}

// What the API says of a break that is over, or of none, changes nothing.
TEST(WebAdvert, CallsForAnotherBreakAreIgnored) {
  Web w;
  w.playPastTheGrace();
  w.click();
  const int id = w.page->lastBreak();
  w.page->listener->beforeAd(id + 1);
  EXPECT_EQ(w.shell.mixer.masterVolume(), 1);
  w.page->listener->breakDone(id, "noAdPreloaded");
  w.page->listener->beforeAd(id);  // too late: its break is done
  w.page->listener->breakDone(id, "viewed");
  EXPECT_EQ(w.shell.mixer.masterVolume(), 1);
  EXPECT_FALSE(w.sdk().onShow());
  EXPECT_EQ(w.sdk().lastStatus(), "noAdPreloaded");
}

}  // namespace
}  // namespace shelltest
