// The house advert: a local, child-safe interstitial drawn from the scene file `ads/house.svg`,
// shown over the app with a large close button and capped in how often it shows. It never opens
// a browser, never leaves the app and never reaches the network. The file's root class is the
// advert's own (`HouseAd`): nothing else, no shell and no screen, may start from it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_sdks.hpp"
#include "platform/ads/interstitial_sdk.hpp"
#include "platform/event_loop.hpp"
#include "platform/random.hpp"
#include "platform/root_class.hpp"
#include "platform/runtime.hpp"

namespace platform {

class FileSource;
class Mixer;
class Node;
class Services;

// Child-safe pacing: nothing in the first minutes of play, then at most one advert every few.
using HouseSdkOptions = AdPacing;

// The table's maker: the game's pacing.
std::unique_ptr<InterstitialSdk> makeHouseSdk(AdSdkContext& context);
// `HouseAd`, for the registries that check the advert's file (`dressup check`).
void registerHouseAdClass(RootClassRegistry& registry);

class HouseSdk : public InterstitialSdk {
 public:
  using Options = HouseSdkOptions;
  static constexpr const char* kSceneFile = "ads/house.svg";
  static constexpr const char* kSceneClass = "HouseAd";

  explicit HouseSdk(Services& services, Options options = {});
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
  // Read and not shown yet: while its delay runs, and loaded.
  Node* waiting() const { return coming_ ? coming_.get() : loaded_.get(); }
  Node* shown() const { return shown_; }
  int showCount() const { return showCount_; }

 private:
  void read(const std::string& bytes);
  void finishLoad();
  bool insideCap() const;
  // The stage's arriving node is ours from the load until the advert goes (closed, or we do).
  void forgetArriving();

  EventLoop& loop_;
  Stage& stage_;
  FileSource& files_;
  Mixer& mixer_;
  Options options_;
  // What the advert scene's root class runs on: the game's services, but only the advert's own
  // class, and draws of its own, so that showing an advert changes no draw of the game.
  RootClassRegistry classes_;
  SeededRandom random_{0};
  Runtime runtime_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  std::vector<std::pair<HandlerId, AdLoadedHandler>> handlers_;
  bool loading_ = false;
  EventLoop::TimerId timer_ = 0;
  std::unique_ptr<Node> coming_;  // read, its delay running
  std::unique_ptr<Node> loaded_;  // loaded and not yet shown
  std::string music_;
  Node* shown_ = nullptr;  // on the stage
  std::optional<std::int64_t> firstRequestAt_;
  std::optional<std::int64_t> lastShowAt_;
  int showCount_ = 0;
};

}  // namespace platform
