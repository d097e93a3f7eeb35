// One running game: the runtime's services, the outer scene on the stage and its shell. The
// desktop window, the web module and the headless driver all run this; only the mixer, the file
// source and the drawing differ.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/ad_placement_api.hpp"
#include "platform/ads/interstitial_sdk.hpp"
#include "platform/event_loop.hpp"
#include "platform/file_source.hpp"
#include "platform/mixer.hpp"
#include "platform/random.hpp"
#include "platform/root_class.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"

namespace platform {
class FakeSdk;
class Loader;
}  // namespace platform

namespace app {

// Web: the page's ad placement API (the browser build).
enum class AdsKind { Fake, House, None, Web };

struct AppOptions {
  std::string scenes = "scenes";  // the scenes folder
  AdsKind ads = AdsKind::House;
  std::uint64_t seed = 0;
  std::int64_t houseAdDelayMs = 1500;       // from a request to the advert being loaded
  std::int64_t houseAdIntervalMs = 180000;  // at most one show per interval
  std::int64_t houseAdGraceMs = 120000;     // none this long after the first request
  // The identifiers, when a front end has them from elsewhere than the build (the page).
  std::optional<platform::AdSettings> adSettings;
};

// A seed for a player's game, so that every session shuffles differently (scripts and tests pass
// their own, fixed one).
std::uint64_t freshSeed();

class App {
 public:
  // A null mixer or file source gets the headless one (NullMixer, the scenes folder on disk); a
  // null placement API, a page without one.
  explicit App(const AppOptions& options, std::unique_ptr<platform::Mixer> mixer = nullptr,
               std::unique_ptr<platform::FileSource> files = nullptr,
               std::unique_ptr<platform::AdPlacementApi> placement = nullptr);
  ~App();

  // Reads the outer scene `menu`, puts it on the stage and constructs its root class, whose
  // start-up requests the start scene. False when the outer scene cannot be created.
  bool start();
  // The same with the outer scene's bytes already fetched (the browser fetches them itself).
  bool startWith(const std::string& menuBytes);
  const std::string& startError() const { return startError_; }

  platform::EventLoop& loop() { return loop_; }
  platform::Stage& stage() { return *stage_; }
  platform::Mixer& mixer() { return *mixer_; }
  platform::ScriptedRandom& random() { return random_; }
  platform::InterstitialSdk& ads() { return *ads_; }
  platform::FakeSdk* fakeAds() { return fakeAds_; }
  platform::Runtime& runtime() { return *runtime_; }
  platform::FileSource& files() { return *files_; }
  double fps() const { return fps_; }

  platform::Node* outerRoot() const { return outerRoot_; }
  // The doll scene on show: the loader's content, and its scene name ("" when none).
  platform::Node* sceneRoot() const;
  std::string sceneName() const;
  // Whether a requested scene is still being fetched or read.
  bool sceneLoading() const;

 private:
  platform::Loader* findLoader() const;

  AppOptions options_;
  platform::EventLoop loop_;
  std::unique_ptr<platform::Stage> stage_;
  std::unique_ptr<platform::FileSource> files_;
  std::unique_ptr<platform::Mixer> mixer_;
  platform::SeededRandom seeded_;
  platform::ScriptedRandom random_;
  std::unique_ptr<platform::InterstitialSdk> ads_;
  platform::FakeSdk* fakeAds_ = nullptr;
  platform::RootClassRegistry classes_;
  std::unique_ptr<platform::Runtime> runtime_;
  platform::Node* outerRoot_ = nullptr;
  double fps_ = 24;
  std::string startError_;
};

}  // namespace app
