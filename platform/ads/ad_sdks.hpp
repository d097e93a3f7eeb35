// The advert SDKs a game can run on, chosen by name from one table (ad_sdks.cpp): each SDK is a
// folder and a target of its own under platform/ads/, and a row of the table. A front end offers
// the rows meant for it, and its usage line names them from here.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/ads/interstitial_sdk.hpp"

namespace platform {

class AdPlacementApi;
class RootClassRegistry;
class Services;

// The game's pacing, which every SDK keeps (or makes slower): none early in play, then at most
// one advert every few minutes.
struct AdPacing {
  std::int64_t loadDelayMs = 1500;      // from a load request to ad-loaded (the house advert)
  std::int64_t minIntervalMs = 180000;  // at most one show per interval, from the last show
  std::int64_t graceMs = 120000;        // no advert this long after the first request
};

// What an SDK is made from.
struct AdSdkContext {
  Services& services;
  AdPacing pacing;
  std::unique_ptr<AdPlacementApi> placement;  // the page's ad placement API; null: none
};

// Where an SDK may be picked: `dressup play`, `dressup script`, the page of the browser build.
enum AdFrontEnd : std::uint8_t {
  kAdsInWindow = 1,
  kAdsInScript = 2,
  kAdsInPage = 4,
  kAdsAnywhere = kAdsInWindow | kAdsInScript | kAdsInPage
};

struct AdSdkType {
  std::string_view name;
  std::uint8_t frontEnds;  // AdFrontEnd bits
  std::unique_ptr<InterstitialSdk> (*make)(AdSdkContext& context);
  // The root classes of the scenes the SDK shows (`dressup check` knows them too); may be null.
  void (*registerClasses)(RootClassRegistry& registry) = nullptr;
  // The scene file it shows from the scenes folder, and the root class that file names; empty
  // for an SDK that shows none of ours.
  std::string_view sceneFile = {};
  std::string_view sceneClass = {};
};

std::span<const AdSdkType> adSdks();
// The SDK of that name offered in one of those front ends, or nullptr.
const AdSdkType* findAdSdk(std::string_view name, std::uint8_t frontEnds = kAdsAnywhere);
// The names a front end offers, as its usage line writes them: `house|none`.
std::string adSdkNames(AdFrontEnd frontEnd);

}  // namespace platform
