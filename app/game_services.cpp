#include "app/game_services.hpp"

#include "dressup/register.hpp"
#include "platform/ads/ad_sdks.hpp"
#include "platform/ads/fake/fake_sdk.hpp"
#include "platform/file_source.hpp"
#include "shell/register.hpp"

namespace app {

void registerGameClasses(platform::RootClassRegistry& registry) {
  shell::registerShell(registry);
  dressup::registerDressup(registry);
  for (const platform::AdSdkType& sdk : platform::adSdks()) {
    if (sdk.registerClasses) sdk.registerClasses(registry);
  }
}

platform::AdSettings buildAdSettings() {
  return {DRESSUP_AD_APP_ID, DRESSUP_AD_INTERSTITIAL_ID};
}

platform::ServiceParts headlessParts(const std::string& scenesFolder) {
  platform::ServiceParts parts;
  if (!scenesFolder.empty()) {
    parts.files = [scenesFolder](platform::EventLoop&) {
      return std::make_unique<platform::DiskFileSource>(scenesFolder);
    };
  }
  parts.classes = registerGameClasses;
  parts.ads = [](platform::Services& services) {
    return std::make_unique<platform::FakeSdk>(services.loop);
  };
  parts.adSettings = buildAdSettings();
  return parts;
}

}  // namespace app
