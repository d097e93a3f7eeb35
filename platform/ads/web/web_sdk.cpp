// The web SDK's states: the script asked for once, preloading configured, a break announced when
// the API is ready and the pacing allows, placed by show, and ended by the API's done. Anything
// but an advert viewed or dismissed counts as a failure and waits a while before the next try.
#include "platform/ads/web/web_sdk.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/event_loop.hpp"
#include "platform/mixer.hpp"
#include "platform/services.hpp"

namespace platform {

std::unique_ptr<InterstitialSdk> makeWebSdk(AdSdkContext& context) {
  // A player sees adverts as seldom here as from the house advert.
  WebSdk::Options pacing;
  pacing.minIntervalMs = std::max(pacing.minIntervalMs, context.pacing.minIntervalMs);
  pacing.graceMs = std::max(pacing.graceMs, context.pacing.graceMs);
  return std::make_unique<WebSdk>(context.services.loop, context.services.mixer(),
                                  std::move(context.placement), pacing);
}

namespace {
bool advertSeen(std::string_view status) {
  return status == "viewed" || status == "dismissed";
}
}  // namespace

AdPlacementApi::Script NoPlacementApi::loadScript(const ScriptTag&) {
  throw std::runtime_error("no ad placement API on this page");
}
void NoPlacementApi::configure(bool, bool) {
  throw std::runtime_error("no ad placement API on this page");
}
void NoPlacementApi::placeBreak(int, std::string_view) {
  throw std::runtime_error("no ad placement API on this page");
}

WebSdk::WebSdk(EventLoop& loop, Mixer& mixer, std::unique_ptr<AdPlacementApi> api, Options options)
    : loop_(loop),
      mixer_(mixer),
      api_(api ? std::move(api) : std::make_unique<NoPlacementApi>()),
      options_(options) {
  api_->listen(this);
}

WebSdk::~WebSdk() {
  api_->listen(nullptr);
  restoreSound();
}

int WebSdk::frequencyHintSeconds() const {
  // Rounded up: the network is never told a shorter interval than ours.
  return static_cast<int>(std::max<std::int64_t>(1, (options_.minIntervalMs + 999) / 1000));
}

bool WebSdk::playerSoundOn() const {
  return (volumeBefore_ ? *volumeBefore_ : mixer_.masterVolume()) > 0;
}

void WebSdk::initialise(Stage&, std::string_view applicationId) {
  if (applicationId.empty()) throw std::invalid_argument("no publisher identifier");
  const AdPlacementApi::Script script =
      api_->loadScript({std::string(applicationId), frequencyHintSeconds(), /*childDirected=*/true,
                        /*nonPersonalised=*/true});
  if (script == AdPlacementApi::Script::Failed) {
    throw std::runtime_error("the ad placement script did not load");
  }
  // The API picks its adverts by whether the game has sound: told again whenever the player
  // changed it.
  const bool sound = playerSoundOn();
  if (!soundSent_ || *soundSent_ != sound) {
    api_->configure(/*preload=*/!soundSent_, sound);
    soundSent_ = sound;
  }
}

void WebSdk::setUpInterstitial(std::string_view unitId) {
  if (unitId.empty()) throw std::invalid_argument("no interstitial unit identifier");
  unitId_ = std::string(unitId);
}

void WebSdk::subscribeAdLoaded(HandlerId id, AdLoadedHandler handler) {
  for (const auto& h : handlers_) {
    if (h.first == id) return;
  }
  handlers_.emplace_back(std::move(id), std::move(handler));
}

AdRequest WebSdk::createRequest() {
  return {};
}

bool WebSdk::paced() const {
  const std::int64_t now = loop_.now();
  const auto within = [now](const std::optional<std::int64_t>& since, std::int64_t ms) {
    return since && now - *since < ms;
  };
  return !placing_ && !within(firstRequestAt_, options_.graceMs) &&
         !within(lastShowAt_, options_.minIntervalMs) && !within(lastFailureAt_, options_.retryMs);
}

void WebSdk::load(const AdRequest&) {
  if (!firstRequestAt_) firstRequestAt_ = loop_.now();
  if (announced_ || !apiReady_ || !paced()) return;
  announced_ = true;
  // One task per handler, so one that fails keeps no other from its event.
  for (const auto& h : handlers_) {
    loop_.post([handler = h.second] { handler(AdLoadedEvent{AdType::Interstitial}); });
  }
}

bool WebSdk::isLoaded() {
  return announced_ && apiReady_ && paced();
}

void WebSdk::show() {
  if (!isLoaded()) throw std::runtime_error("no break ready");
  announced_ = false;
  placing_ = true;
  const int id = ++breakId_;
  try {
    api_->placeBreak(id, unitId_);
  } catch (...) {
    // Refused before the API took it: no done will come for it.
    if (breakId_ == id && placing_) breakDone(id, "refused");
    throw;
  }
}

void WebSdk::apiReady() {
  loop_.deliver([this] { apiReady_ = true; });
}

void WebSdk::beforeAd(int breakId) {
  loop_.deliver([this, breakId] {
    if (breakId != breakId_ || !placing_) return;
    onShow_ = true;
    lastShowAt_ = loop_.now();
    if (!volumeBefore_) {
      volumeBefore_ = mixer_.masterVolume();
      mixer_.setMasterVolume(0);
    }
  });
}

void WebSdk::afterAd(int breakId) {
  loop_.deliver([this, breakId] {
    if (breakId != breakId_) return;
    onShow_ = false;
    restoreSound();
  });
}

void WebSdk::breakDone(int breakId, std::string_view status) {
  loop_.deliver([this, breakId, status] {
    if (breakId != breakId_ || !placing_) return;
    placing_ = false;
    // Done without an after: the game must not stay paused or silent.
    onShow_ = false;
    restoreSound();
    lastStatus_ = std::string(status);
    if (advertSeen(status)) {
      lastShowAt_ = loop_.now();
    } else {
      lastFailureAt_ = loop_.now();
    }
  });
}

void WebSdk::restoreSound() {
  if (!volumeBefore_) return;
  mixer_.setMasterVolume(*volumeBefore_);
  volumeBefore_.reset();
}

}  // namespace platform
