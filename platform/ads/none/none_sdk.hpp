// The advert SDK of a device that has none: every call raises, so every run of the advert
// trigger ends at its first step. It must never show anything or hold a handler.
#pragma once

#include <memory>

#include "platform/ads/ad_sdks.hpp"
#include "platform/ads/interstitial_sdk.hpp"

namespace platform {

std::unique_ptr<InterstitialSdk> makeNoneSdk(AdSdkContext& context);

class NoneSdk : public InterstitialSdk {
 public:
  void initialise(Stage& stage, std::string_view applicationId) override;
  void setUpInterstitial(std::string_view unitId) override;
  void subscribeAdLoaded(HandlerId id, AdLoadedHandler handler) override;
  AdRequest createRequest() override;
  void load(const AdRequest& request) override;
  bool isLoaded() override;
  void show() override;
};

}  // namespace platform
