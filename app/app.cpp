// Start-up of one game: services first, then the outer scene on the stage, then its root class,
// whose start-up requests the start scene (delivered by the loop later, as in play).
#include "app/app.hpp"

#include <algorithm>
#include <chrono>
#include <random>

#include "dressup/register.hpp"
#include "platform/ads/fake_sdk.hpp"
#include "platform/ads/house_sdk.hpp"
#include "platform/ads/none_sdk.hpp"
#include "platform/ads/web_sdk.hpp"
#include "platform/loader.hpp"
#include "platform/scene/scene_reader.hpp"
#include "shell/register.hpp"

namespace app {

std::uint64_t freshSeed() {
  std::random_device entropy;
  const auto clock =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy() ^ clock;
}

App::App(const AppOptions& options, std::unique_ptr<platform::Mixer> mixer,
         std::unique_ptr<platform::FileSource> files,
         std::unique_ptr<platform::AdPlacementApi> placement)
    : options_(options),
      stage_(std::make_unique<platform::Stage>()),
      files_(files ? std::move(files) : std::make_unique<platform::DiskFileSource>(options.scenes)),
      mixer_(mixer ? std::move(mixer) : std::make_unique<platform::NullMixer>(loop_, *files_)),
      seeded_(options.seed),
      random_(seeded_) {
  shell::registerShell(classes_);
  dressup::registerDressup(classes_);
  switch (options.ads) {
    case AdsKind::Fake: {
      auto fake = std::make_unique<platform::FakeSdk>(loop_);
      fakeAds_ = fake.get();
      ads_ = std::move(fake);
      break;
    }
    case AdsKind::None:
      ads_ = std::make_unique<platform::NoneSdk>();
      break;
    case AdsKind::House:
      ads_ = std::make_unique<platform::HouseSdk>(
          loop_, *stage_, *files_, *mixer_, classes_,
          platform::HouseSdk::Options{options.houseAdDelayMs, options.houseAdIntervalMs,
                                      options.houseAdGraceMs});
      break;
    case AdsKind::Web: {
      // Never more often than the house advert: a player sees adverts as seldom on either.
      platform::WebSdk::Options pacing;
      pacing.minIntervalMs = std::max(pacing.minIntervalMs, options.houseAdIntervalMs);
      pacing.graceMs = std::max(pacing.graceMs, options.houseAdGraceMs);
      ads_ = std::make_unique<platform::WebSdk>(loop_, *mixer_, std::move(placement), pacing);
      break;
    }
  }
  runtime_ = std::make_unique<platform::Runtime>(
      platform::Runtime{loop_, *stage_, *mixer_, random_, *ads_, *files_, classes_,
                        options.adSettings.value_or(
                            platform::AdSettings{DRESSUP_AD_APP_ID, DRESSUP_AD_INTERSTITIAL_ID})});
}

App::~App() {
  // The scenes go before the services their root classes point at.
  while (!stage_->children().empty()) stage_->removeChild(*stage_->children().back());
}

bool App::start() {
  std::optional<std::string> menu;
  files_->fetch("menu.svg", [&](std::optional<std::string> bytes) { menu = std::move(bytes); });
  if (!menu) {
    startError_ = "menu.svg: cannot read the outer scene";
    return false;
  }
  return startWith(*menu);
}

bool App::startWith(const std::string& menuBytes) {
  platform::SceneDocument doc = platform::readScene(menuBytes);
  // Only the shell runs the app: an advert or a doll scene there would leave the player stuck.
  if (doc.ok() && doc.info.className != shell::kReelClass) {
    startError_ = "menu.svg:" + std::to_string(doc.root->sourceLine()) + ": the root class is " +
                  doc.info.className + ", not " + shell::kReelClass;
    return false;
  }
  if (doc.ok()) {
    stage_->setDesignSize(doc.info.width, doc.info.height);
    stage_->setWindowSize(static_cast<int>(doc.info.width), static_cast<int>(doc.info.height));
    fps_ = doc.info.fps > 0 ? doc.info.fps : 24;
  }
  // On the stage before its class runs: the shell's start-up is the outer scene's.
  outerRoot_ = platform::attachScene(*stage_, doc, *runtime_);
  if (!outerRoot_) {
    for (const auto& p : doc.problems) {
      if (p.fatal) {
        startError_ = "menu.svg:" + std::to_string(p.line) + ": " + p.message;
        break;
      }
    }
    return false;
  }
  return true;
}

platform::Loader* App::findLoader() const {
  if (!outerRoot_) return nullptr;
  platform::Node* reel = outerRoot_->childNamed("reel");
  if (!reel) return nullptr;
  for (const auto& c : reel->children()) {
    if (auto* loader = dynamic_cast<platform::Loader*>(c.get())) return loader;
  }
  return nullptr;
}

platform::Node* App::sceneRoot() const {
  platform::Loader* loader = findLoader();
  return loader ? loader->content() : nullptr;
}

std::string App::sceneName() const {
  platform::Loader* loader = findLoader();
  return loader && loader->content() ? loader->contentName() : std::string{};
}

bool App::sceneLoading() const {
  platform::Loader* loader = findLoader();
  return loader && loader->loading();
}

}  // namespace app
