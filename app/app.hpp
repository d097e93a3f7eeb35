// One running game: the runtime's services, the outer scene on the stage and its shell. The
// desktop window, the web module and the headless driver all run this; only the mixer, the file
// source and the drawing differ.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/interstitial_sdk.hpp"
#include "platform/ads/web/ad_placement_api.hpp"
#include "platform/services.hpp"

namespace platform {
class FakeSdk;
class Loader;
}  // namespace platform

namespace app {

struct AppOptions {
  std::string scenes = "scenes";  // the scenes folder
  std::string ads = "house";      // the advert SDK, by its name in platform/ads/ad_sdks.cpp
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
  // null placement API, a page without one. Raises for an advert SDK of no known name.
  explicit App(const AppOptions& options, std::unique_ptr<platform::Mixer> mixer = nullptr,
               std::unique_ptr<platform::FileSource> files = nullptr,
               std::unique_ptr<platform::AdPlacementApi> placement = nullptr);

  // Reads the outer scene `menu`, puts it on the stage and constructs its root class, whose
  // start-up requests the start scene. False when the outer scene cannot be created.
  bool start();
  // The same with the outer scene's bytes already fetched (the browser fetches them itself).
  bool startWith(const std::string& menuBytes);
  const std::string& startError() const { return startError_; }

  platform::Services& services() { return services_; }
  platform::EventLoop& loop() { return services_.loop; }
  platform::Stage& stage() { return services_.stage; }
  platform::Mixer& mixer() { return services_.mixer(); }
  platform::ScriptedRandom& random() { return services_.random(); }
  platform::InterstitialSdk& ads() { return services_.ads(); }
  platform::FakeSdk* fakeAds() { return fakeAds_; }
  platform::Runtime& runtime() { return services_.runtime(); }
  platform::FileSource& files() { return services_.files(); }
  double fps() const { return fps_; }

  platform::Node* outerRoot() const { return outerRoot_; }
  // The doll scene on show: the loader's content, and its scene name ("" when none).
  platform::Node* sceneRoot() const;
  std::string sceneName() const;
  // Whether a requested scene is still being fetched or read.
  bool sceneLoading() const;

 private:
  platform::Loader* loader() const;

  platform::Services services_;
  platform::FakeSdk* fakeAds_ = nullptr;
  platform::Node* outerRoot_ = nullptr;
  double fps_ = 24;
  std::string startError_;
};

}  // namespace app
