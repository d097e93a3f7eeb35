// No SDK on the device: each call fails the way a missing native extension does.
// It must never pretend a call worked.
#include "platform/ads/none/none_sdk.hpp"

#include <stdexcept>

namespace platform {

std::unique_ptr<InterstitialSdk> makeNoneSdk(AdSdkContext&) {
  return std::make_unique<NoneSdk>();
}

namespace {
[[noreturn]] void unavailable() {
  throw std::runtime_error("no advertising SDK on this device");
}
}  // namespace

void NoneSdk::initialise(Stage&, std::string_view) {
  unavailable();
}
void NoneSdk::setUpInterstitial(std::string_view) {
  unavailable();
}
void NoneSdk::subscribeAdLoaded(HandlerId, AdLoadedHandler) {
  unavailable();
}
AdRequest NoneSdk::createRequest() {
  unavailable();
}
void NoneSdk::load(const AdRequest&) {
  unavailable();
}
bool NoneSdk::isLoaded() {
  unavailable();
}
void NoneSdk::show() {
  unavailable();
}

}  // namespace platform
