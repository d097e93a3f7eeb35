// Reel, the root class of the outer scene: the menu's ten launchers, the one scene loader that
// hosts a doll scene at a time, and the advert trigger. It reaches a loaded scene only through
// the platform (its root and the field `play1`), never through the dress-up screen's code.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/interstitial_sdk.hpp"
#include "platform/click.hpp"
#include "platform/loader.hpp"
#include "platform/root_class.hpp"

namespace platform {
class Node;
struct Runtime;
}  // namespace platform

namespace shell {

class Reel : public platform::RootClass {
 public:
  // The launchers, in the order start-up wires them.
  static const std::vector<std::string>& launcherNames();
  // Every reason the outer scene cannot carry a Reel (one line per missing node).
  static std::vector<std::string> validate(const platform::Node& root);

  // Binds the laid-out nodes of `root` and runs the start-up. `root` must have passed validate.
  Reel(platform::Node& root, platform::Runtime& runtime);
  ~Reel() override;

  void renderHandler();
  void clickEvent(const platform::ClickEvent& event);
  void onLoaded(const platform::LoadEvent& event);
  void onLoaded2(const platform::LoadEvent& event);
  void addedToStages(const platform::ClickEvent& event);
  void onAdLoaded(const platform::AdLoadedEvent& event);

  platform::Node* field(std::string_view name) const override;

  // Fields, in the order of the outer scene's contract.
  platform::Node* reel = nullptr;
  platform::Node* reel10f = nullptr;
  platform::Node* reel1f = nullptr;
  platform::Node* reel2f = nullptr;
  platform::Node* reel3f = nullptr;
  platform::Node* reel4f = nullptr;
  platform::Node* reel5f = nullptr;
  platform::Node* reel6f = nullptr;
  platform::Node* reel7f = nullptr;
  platform::Node* reel8f = nullptr;
  platform::Node* reel9f = nullptr;
  platform::Loader* Load = nullptr;
  platform::SceneRequest url;

 private:
  platform::Node& self_;  // the shell node: the outer scene's root
  platform::Runtime& runtime_;
  // Holds Load while it is out of `reel`; empty while `reel` owns it.
  std::unique_ptr<platform::Node> loadHeld_;
  // The last `play1` taken out: the scene's root class still points at it.
  std::unique_ptr<platform::Node> play1Held_;
};

}  // namespace shell
