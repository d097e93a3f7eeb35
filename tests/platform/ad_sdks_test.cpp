// The advert SDKs' table: each row makes its SDK on a game's services, registers the class its
// scene file names, and is found by its name only in the front ends that offer it.
#include <gtest/gtest.h>

#include "platform/ads/ad_sdks.hpp"
#include "platform/ads/web/ad_placement_api.hpp"
#include "platform/root_class.hpp"
#include "platform/services.hpp"

namespace {

TEST(AdSdks, EveryRowMakesItsSdkAndKnowsItsSceneClass) {
  for (const platform::AdSdkType& sdk : platform::adSdks()) {
    SCOPED_TRACE(std::string(sdk.name));
    platform::ServiceParts parts;
    parts.ads = [&](platform::Services& services) {
      platform::AdSdkContext context{services, {}, nullptr};
      return sdk.make(context);
    };
    EXPECT_NO_THROW(platform::Services{parts});  // services refuse an SDK that is not made
    if (!sdk.sceneFile.empty()) {
      ASSERT_NE(sdk.registerClasses, nullptr);
      platform::RootClassRegistry registry;
      sdk.registerClasses(registry);
      EXPECT_NE(registry.find(sdk.sceneClass), nullptr);
    }
    EXPECT_EQ(platform::findAdSdk(sdk.name, sdk.frontEnds), &sdk);
  }
  EXPECT_EQ(platform::findAdSdk("web", platform::kAdsInWindow), nullptr);
  EXPECT_EQ(platform::findAdSdk("fake", platform::kAdsInPage), nullptr);
  EXPECT_EQ(platform::findAdSdk("House"), nullptr);
}

}  // namespace
