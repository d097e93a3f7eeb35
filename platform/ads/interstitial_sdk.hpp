// The interstitial advertising SDK as the app uses it. Any call may throw; the caller decides
// what a failure means.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/click.hpp"

namespace platform {

class Stage;

enum class AdType { Interstitial, Banner, Rewarded, Native };

struct AdLoadedEvent {
  AdType type = AdType::Interstitial;
};

struct AdRequest {};  // fresh and empty: no targeting

using AdLoadedHandler = std::function<void(const AdLoadedEvent&)>;

class InterstitialSdk {
 public:
  virtual ~InterstitialSdk() = default;
  virtual void initialise(Stage& stage, std::string_view applicationId) = 0;
  virtual void setUpInterstitial(std::string_view unitId) = 0;
  // Handlers run on the app's event thread; one identity is held once.
  virtual void subscribeAdLoaded(HandlerId id, AdLoadedHandler handler) = 0;
  virtual AdRequest createRequest() = 0;
  virtual void load(const AdRequest& request) = 0;
  virtual bool isLoaded() = 0;
  virtual void show() = 0;
};

// The two identifiers of a build, from the build settings.
struct AdSettings {
  std::string applicationId;
  std::string interstitialUnitId;
};

}  // namespace platform
