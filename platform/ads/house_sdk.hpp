// The house advert: a local, child-safe interstitial drawn from the scene file `ads/house.svg`,
// shown over the app with a large close button and capped in how often it shows. It never opens
// a browser, never leaves the app and never reaches the network.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/interstitial_sdk.hpp"
#include "platform/event_loop.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"

namespace platform {

class FileSource;
class Mixer;
class Node;
class RootClassRegistry;

// Child-safe pacing: nothing in the first minutes of play, then at most one advert every few.
struct HouseSdkOptions {
  std::int64_t loadDelayMs = 1500;      // from a load request to ad-loaded
  std::int64_t minIntervalMs = 180000;  // at most one show per interval, from the last show
  std::int64_t graceMs = 120000;        // no advert this long after the first request
};

class HouseSdk : public InterstitialSdk {
 public:
  using Options = HouseSdkOptions;
  static constexpr const char* kSceneFile = "ads/house.svg";

  HouseSdk(EventLoop& loop, Stage& stage, FileSource& files, Mixer& mixer,
           const RootClassRegistry& classes, Options options = {});
  ~HouseSdk() override;

  // Local: any identifiers do.
  void initialise(Stage& stage, std::string_view applicationId) override;
  void setUpInterstitial(std::string_view unitId) override;
  void subscribeAdLoaded(HandlerId id, AdLoadedHandler handler) override;
  AdRequest createRequest() override;
  // Does nothing while an advert is loading, loaded or on show, or inside the grace or the cap.
  void load(const AdRequest& request) override;
  bool isLoaded() override;
  // Raises when nothing is loaded or the cap forbids it.
  void show() override;

  // Takes the advert on show off the stage (what its close button does).
  void close();

  const Options& options() const { return options_; }
  bool loading() const { return loading_; }
  Node* shown() const { return shown_; }
  int showCount() const { return showCount_; }

 private:
  void finishLoad(const std::optional<std::string>& bytes);
  bool insideCap() const;

  EventLoop& loop_;
  Stage& stage_;
  FileSource& files_;
  Mixer& mixer_;
  Options options_;
  SeededRandom random_{0};
  Runtime runtime_;  // what the advert scene's root class runs on
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  std::vector<std::pair<HandlerId, AdLoadedHandler>> handlers_;
  bool loading_ = false;
  EventLoop::TimerId timer_ = 0;
  std::unique_ptr<Node> loaded_;  // loaded and not yet shown
  std::string music_;
  Node* shown_ = nullptr;  // on the stage
  std::optional<std::int64_t> firstRequestAt_;
  std::optional<std::int64_t> lastShowAt_;
  int showCount_ = 0;
};

}  // namespace platform
