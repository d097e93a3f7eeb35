// The recording advert SDK: counts each call, raises where told, and fires ad-loaded only when
// a test or script says so. It never shows anything.
#include "platform/ads/fake/fake_sdk.hpp"

#include <stdexcept>
#include <string>

#include "platform/event_loop.hpp"
#include "platform/services.hpp"

namespace platform {

std::unique_ptr<InterstitialSdk> makeFakeSdk(AdSdkContext& context) {
  return std::make_unique<FakeSdk>(context.services.loop);
}

FakeSdk::FakeSdk(EventLoop& loop) : loop_(loop) {}

void FakeSdk::step(Step s) {
  // The call counts even when it fails: it was made.
  ++calls_[static_cast<int>(s)];
  if (failing_[static_cast<int>(s)]) throw std::runtime_error("advert call refused");
}

void FakeSdk::initialise(Stage&, std::string_view applicationId) {
  step(Step::Init);
  applicationId_ = std::string(applicationId);
}

void FakeSdk::setUpInterstitial(std::string_view unitId) {
  step(Step::Setup);
  unitId_ = std::string(unitId);
}

void FakeSdk::subscribeAdLoaded(HandlerId id, AdLoadedHandler handler) {
  step(Step::Subscribe);
  for (const auto& s : handlers_) {
    if (s.id == id) return;
  }
  handlers_.push_back({std::move(id), std::move(handler)});
}

AdRequest FakeSdk::createRequest() {
  step(Step::Request);
  return {};
}

void FakeSdk::load(const AdRequest&) {
  step(Step::Load);
}

bool FakeSdk::isLoaded() {
  return loaded_;
}

void FakeSdk::show() {
  ++shows_;
  loaded_ = false;  // an interstitial once shown is used up
}

void FakeSdk::fill() {
  loaded_ = true;
  fireEvent(AdType::Interstitial);
}

void FakeSdk::fireEvent(AdType type) {
  // One task per handler, so a failing handler does not keep the others from their event.
  for (const auto& s : handlers_) {
    loop_.post([handler = s.handler, type] { handler(AdLoadedEvent{type}); });
  }
}

void FakeSdk::failStep(Step s) {
  failing_[static_cast<int>(s)] = true;
}

}  // namespace platform
