// An advert SDK for tests and the headless driver: counts every call and raises on the steps it
// is told to fail. Nothing is ever shown.
#pragma once

#include <array>
#include <vector>

#include "platform/ads/ad_sdks.hpp"
#include "platform/ads/interstitial_sdk.hpp"

namespace platform {

class EventLoop;

std::unique_ptr<InterstitialSdk> makeFakeSdk(AdSdkContext& context);

class FakeSdk : public InterstitialSdk {
 public:
  enum class Step { Init, Setup, Subscribe, Request, Load, Count };

  explicit FakeSdk(EventLoop& loop);

  void initialise(Stage& stage, std::string_view applicationId) override;
  void setUpInterstitial(std::string_view unitId) override;
  void subscribeAdLoaded(HandlerId id, AdLoadedHandler handler) override;
  AdRequest createRequest() override;
  void load(const AdRequest& request) override;
  bool isLoaded() override;
  void show() override;

  // An interstitial is now loaded; ad-loaded fires (posted to the loop) with the interstitial
  // type.
  void fill();
  // Ad-loaded fires with that type; the loaded state stays as it is.
  void fireEvent(AdType type);
  // That step raises from now on.
  void failStep(Step step);

  int calls(Step step) const { return calls_[static_cast<int>(step)]; }
  int shows() const { return shows_; }
  bool loaded() const { return loaded_; }
  const std::string& lastApplicationId() const { return applicationId_; }
  const std::string& lastUnitId() const { return unitId_; }

 private:
  void step(Step step);

  EventLoop& loop_;
  std::array<int, static_cast<int>(Step::Count)> calls_{};
  std::array<bool, static_cast<int>(Step::Count)> failing_{};
  int shows_ = 0;
  bool loaded_ = false;
  std::string applicationId_, unitId_;
  struct Subscription {
    HandlerId id;
    AdLoadedHandler handler;
  };
  std::vector<Subscription> handlers_;
};

}  // namespace platform
