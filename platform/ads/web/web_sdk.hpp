// The advert SDK of the browser build: our operations mapped onto the page's ad placement API.
// The API has no is-loaded query, so a break counts as loaded once the API said it is ready and
// the game's own pacing allows one. Child-directed treatment and no personalised advertising are
// always asked for. While an advert covers the page the game is paused and its master volume is
// 0; after it, the volume is what it was, the player's mute included.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_sdks.hpp"
#include "platform/ads/interstitial_sdk.hpp"
#include "platform/ads/web/ad_placement_api.hpp"

namespace platform {

class EventLoop;
class Mixer;

// The table's maker: the page's API from the context, never more often than the game's pacing.
std::unique_ptr<InterstitialSdk> makeWebSdk(AdSdkContext& context);

// The same pacing as the house advert's: none early in play, then at most one every few minutes.
struct WebSdkOptions {
  std::int64_t graceMs = 120000;        // no break this long after the first request
  std::int64_t minIntervalMs = 180000;  // at most one advert per interval
  std::int64_t retryMs = 30000;         // after a break that showed nothing
};

class WebSdk : public InterstitialSdk, private AdPlacementApi::Listener {
 public:
  using Options = WebSdkOptions;

  // A null `api` is a page without one.
  WebSdk(EventLoop& loop, Mixer& mixer, std::unique_ptr<AdPlacementApi> api, Options options = {});
  ~WebSdk() override;

  // Loads the API's script with the publisher identifier on the first call; raises while the
  // page has no API or the script could not load (missing, blocked, offline).
  void initialise(Stage& stage, std::string_view applicationId) override;
  // The unit identifier names the breaks.
  void setUpInterstitial(std::string_view unitId) override;
  void subscribeAdLoaded(HandlerId id, AdLoadedHandler handler) override;
  AdRequest createRequest() override;
  // Announces a ready break (ad-loaded, posted) when the API and the pacing allow one.
  void load(const AdRequest& request) override;
  bool isLoaded() override;
  // Places the break; raises when none is loaded or the API refuses the call.
  void show() override;

  // An advert covers the page: the front end pauses the game.
  bool onShow() const { return onShow_; }
  const std::string& lastStatus() const { return lastStatus_; }
  int frequencyHintSeconds() const;

 private:
  void apiReady() override;
  void beforeAd(int breakId) override;
  void afterAd(int breakId) override;
  void breakDone(int breakId, std::string_view status) override;

  bool paced() const;  // the pacing allows a break now
  bool playerSoundOn() const;
  void restoreSound();

  EventLoop& loop_;
  Mixer& mixer_;
  std::unique_ptr<AdPlacementApi> api_;
  Options options_;
  std::vector<std::pair<HandlerId, AdLoadedHandler>> handlers_;
  std::string unitId_;
  std::optional<bool> soundSent_;  // the sound state the API was last told
  bool apiReady_ = false;
  bool announced_ = false;  // ad-loaded raised, break not placed yet
  int breakId_ = 0;         // the break placed last
  bool placing_ = false;    // placed, its done not come yet
  bool onShow_ = false;
  std::optional<double> volumeBefore_;  // while we hold the game silent
  std::optional<std::int64_t> firstRequestAt_, lastShowAt_, lastFailureAt_;
  std::string lastStatus_;
};

}  // namespace platform
