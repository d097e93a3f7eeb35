// The table of advert SDKs: one row each, in the order usage lines name them.
#include "platform/ads/ad_sdks.hpp"

#include "platform/ads/fake/fake_sdk.hpp"
#include "platform/ads/house/house_sdk.hpp"
#include "platform/ads/none/none_sdk.hpp"
#include "platform/ads/web/web_sdk.hpp"

namespace platform {

namespace {

// Row order is also the order of the names in adSdkNames. Rows that stop at the fourth value leave
// the scene file and class empty.
constexpr AdSdkType kSdks[] = {
    {"fake", kAdsInScript, makeFakeSdk, nullptr},
    {"house", kAdsAnywhere, makeHouseSdk, registerHouseAdClass, HouseSdk::kSceneFile,
     HouseSdk::kSceneClass},
    {"none", kAdsAnywhere, makeNoneSdk, nullptr},
    {"web", kAdsInPage, makeWebSdk, nullptr},
};

}  // namespace

std::span<const AdSdkType> adSdks() {
  return kSdks;
}

const AdSdkType* findAdSdk(std::string_view name, std::uint8_t frontEnds) {
  // Name and front end must both match: "fake" asked for with kAdsInPage gives nullptr, though the
  // row exists.
  for (const AdSdkType& sdk : kSdks) {
    if (sdk.name == name && (sdk.frontEnds & frontEnds)) return &sdk;
  }
  return nullptr;
}

std::string adSdkNames(AdFrontEnd frontEnd) {
  std::string names;
  for (const AdSdkType& sdk : kSdks) {
    if (!(sdk.frontEnds & frontEnd)) continue;
    // The separator goes in only once a name is present, so skipped rows leave no stray bar:
    // kAdsInScript yields "fake|house|none".
    if (!names.empty()) names += '|';
    names += sdk.name;
  }
  return names;
}

}  // namespace platform
