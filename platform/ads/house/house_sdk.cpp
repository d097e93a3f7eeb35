// The house advert's load, show and close, on the loop's clock. The advert is a scene of its
// own on top of the stage and modal while shown; nothing here opens links or leaves the app.
#include "platform/ads/house/house_sdk.hpp"

#include <stdexcept>

#include "platform/file_source.hpp"
#include "platform/mixer.hpp"
#include "platform/node.hpp"
#include "platform/root_class.hpp"
#include "platform/scene/scene_reader.hpp"
#include "platform/scene_name.hpp"
#include "platform/services.hpp"
#include "platform/stage.hpp"

namespace platform {

namespace {
// The advert's own music, apart from every scene's sounds.
constexpr Mixer::Owner kAdOwner = ~Mixer::Owner{0};
}  // namespace

std::unique_ptr<InterstitialSdk> makeHouseSdk(AdSdkContext& context) {
  return std::make_unique<HouseSdk>(context.services, context.pacing);
}

HouseSdk::HouseSdk(Services& services, Options options)
    : loop_(services.loop),
      stage_(services.stage),
      files_(services.files()),
      mixer_(services.mixer()),
      options_(options),
      runtime_{loop_, stage_, mixer_, random_, *this, files_, classes_, AdSettings{}} {
  registerHouseAdClass(classes_);
}

HouseSdk::~HouseSdk() {
  if (timer_) loop_.cancel(timer_);
  forgetArriving();
  // The close button's handler points here; the advert must not outlive us on the stage.
  if (shown_) {
    if (stage_.modal() == shown_) stage_.setModal(nullptr);
    loop_.retire(stage_.removeChild(*shown_));
  }
}

void HouseSdk::initialise(Stage&, std::string_view) {}
void HouseSdk::setUpInterstitial(std::string_view) {}

void HouseSdk::subscribeAdLoaded(HandlerId id, AdLoadedHandler handler) {
  for (const auto& h : handlers_) {
    if (h.first == id) return;
  }
  handlers_.emplace_back(std::move(id), std::move(handler));
}

AdRequest HouseSdk::createRequest() {
  return {};
}

bool HouseSdk::insideCap() const {
  const std::int64_t now = loop_.now();
  if (firstRequestAt_ && now - *firstRequestAt_ < options_.graceMs) return true;
  return lastShowAt_ && now - *lastShowAt_ < options_.minIntervalMs;
}

void HouseSdk::load(const AdRequest&) {
  // The first request is the first launcher tap: the grace runs from there.
  if (!firstRequestAt_) firstRequestAt_ = loop_.now();
  // Every click asks for an advert; only one is ever under way, ready or on show.
  if (loading_ || loaded_ || shown_ || insideCap()) return;
  loading_ = true;
  const std::int64_t requestedAt = loop_.now();
  std::weak_ptr<char> alive = alive_;
  files_.fetch(kSceneFile, [this, alive, requestedAt](std::optional<std::string> bytes) {
    if (alive.expired()) return;
    // Read as soon as the bytes come, so that the frame can draw it ahead while the delay runs.
    if (bytes) read(*bytes);
    // The bytes may come at once or later; the advert is ready the set delay after the request.
    const std::int64_t wait =
        std::max<std::int64_t>(0, options_.loadDelayMs - (loop_.now() - requestedAt));
    timer_ = loop_.postAfter(wait, [this, alive] {
      if (alive.expired()) return;
      timer_ = 0;
      finishLoad();
    });
  });
}

void HouseSdk::read(const std::string& bytes) {
  SceneDocument doc = readScene(bytes);
  // Only the advert's own class is known here: a file naming a shell or a screen is refused.
  createRootClass(doc, runtime_);
  if (!doc.ok() || !doc.root->childNamed("close")) return;
  // Its design area is stretched over the stage's, as the outer scene's is.
  if (doc.info.width > 0 && doc.info.height > 0 && stage_.designWidth() > 0 &&
      stage_.designHeight() > 0) {
    doc.root->setScaleX(stage_.designWidth() / doc.info.width);
    doc.root->setScaleY(stage_.designHeight() / doc.info.height);
  }
  coming_ = std::move(doc.root);
  music_ = doc.info.music;
  // It goes on top of the stage when shown: the frame may draw it ahead meanwhile.
  stage_.setArriving(coming_.get());
}

void HouseSdk::finishLoad() {
  loading_ = false;
  if (!coming_) return;
  loaded_ = std::move(coming_);
  // One task per handler, so one that fails keeps no other from its event.
  for (const auto& h : handlers_) {
    loop_.post([handler = h.second] { handler(AdLoadedEvent{AdType::Interstitial}); });
  }
}

bool HouseSdk::isLoaded() {
  return loaded_ != nullptr;
}

void HouseSdk::show() {
  if (!loaded_) throw std::runtime_error("no interstitial loaded");
  if (insideCap()) throw std::runtime_error("interstitial shown too recently");
  Node& root = stage_.addChild(std::move(loaded_));
  shown_ = &root;
  lastShowAt_ = loop_.now();
  ++showCount_;
  stage_.setModal(&root);
  root.childNamed("close")->onClick({this, "close"}, [this](const ClickEvent&) { close(); });
  if (!music_.empty() && isSafeSoundFile(music_)) mixer_.play(music_, true, kAdOwner);
}

void HouseSdk::close() {
  if (!shown_) return;
  forgetArriving();
  if (stage_.modal() == shown_) stage_.setModal(nullptr);
  mixer_.stopOwner(kAdOwner);
  Node* shown = shown_;
  shown_ = nullptr;
  // The click that closes it is still on its way up through the advert's nodes.
  loop_.retire(stage_.removeChild(*shown));
}

void HouseSdk::forgetArriving() {
  const Node* ours = coming_ ? coming_.get() : loaded_ ? loaded_.get() : shown_;
  if (ours && stage_.arriving().node() == ours) stage_.setArriving(nullptr);
}

}  // namespace platform
