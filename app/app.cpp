// Start-up of one game: services first, then the outer scene on the stage, then its root class,
// whose start-up requests the start scene (delivered by the loop later, as in play).
#include "app/app.hpp"

#include <chrono>
#include <random>
#include <stdexcept>

#include "app/game_services.hpp"
#include "platform/ads/ad_sdks.hpp"
#include "platform/ads/fake/fake_sdk.hpp"
#include "platform/loader.hpp"
#include "platform/scene/scene_reader.hpp"
#include "shell/reel.hpp"
#include "shell/register.hpp"

namespace app {

std::uint64_t freshSeed() {
  std::random_device entropy;
  const auto clock =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy() ^ clock;
}

namespace {

// The parts of a game; the makers run while App's services are built, so they may take what
// the caller handed over.
platform::ServiceParts gameParts(const AppOptions& options, std::unique_ptr<platform::Mixer>& mixer,
                                 std::unique_ptr<platform::FileSource>& files,
                                 std::unique_ptr<platform::AdPlacementApi>& placement) {
  platform::ServiceParts parts;
  parts.files = [&](platform::EventLoop&) -> std::unique_ptr<platform::FileSource> {
    if (files) return std::move(files);
    return std::make_unique<platform::DiskFileSource>(options.scenes);
  };
  parts.mixer = [&](platform::EventLoop& loop,
                    platform::FileSource& source) -> std::unique_ptr<platform::Mixer> {
    if (mixer) return std::move(mixer);
    return std::make_unique<platform::NullMixer>(loop, source);
  };
  parts.seed = options.seed;
  parts.classes = registerGameClasses;
  parts.ads = [&](platform::Services& services) {
    const platform::AdSdkType* sdk = platform::findAdSdk(options.ads);
    if (!sdk) throw std::invalid_argument("no advert SDK is called " + options.ads);
    platform::AdSdkContext context{
        services,
        {options.houseAdDelayMs, options.houseAdIntervalMs, options.houseAdGraceMs},
        std::move(placement)};
    return sdk->make(context);
  };
  parts.adSettings = options.adSettings.value_or(buildAdSettings());
  return parts;
}

}  // namespace

App::App(const AppOptions& options, std::unique_ptr<platform::Mixer> mixer,
         std::unique_ptr<platform::FileSource> files,
         std::unique_ptr<platform::AdPlacementApi> placement)
    : services_(gameParts(options, mixer, files, placement)),
      fakeAds_(dynamic_cast<platform::FakeSdk*>(&services_.ads())) {}

bool App::start() {
  std::optional<std::string> menu;
  files().fetch("menu.svg", [&](std::optional<std::string> bytes) { menu = std::move(bytes); });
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
  platform::Stage& stage = services_.stage;
  if (doc.ok()) {
    stage.setDesignSize(doc.info.width, doc.info.height);
    stage.setWindowSize(static_cast<int>(doc.info.width), static_cast<int>(doc.info.height));
    fps_ = doc.info.fps > 0 ? doc.info.fps : 24;
  }
  // On the stage before its class runs: the shell's start-up is the outer scene's.
  outerRoot_ = platform::attachScene(stage, doc, services_.runtime());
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

platform::Loader* App::loader() const {
  // The outer scene's class is the shell: start-up refuses any other.
  return outerRoot_ ? static_cast<const shell::Reel*>(outerRoot_->rootClass())->Load : nullptr;
}

platform::Node* App::sceneRoot() const {
  platform::Loader* load = loader();
  return load ? load->content() : nullptr;
}

std::string App::sceneName() const {
  platform::Loader* load = loader();
  return load && load->content() ? load->contentName() : std::string{};
}

bool App::sceneLoading() const {
  platform::Loader* load = loader();
  return load && load->loading();
}

}  // namespace app
