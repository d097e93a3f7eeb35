// The shell's start-up, its per-frame exact fit, the launcher switch, the removal of `play1` from
// every loaded scene and the advert trigger. It never touches a scene's nodes but `play1`, and
// never sets the master volume.
#include "shell/reel.hpp"

#include "platform/event_loop.hpp"
#include "platform/mixer.hpp"
#include "platform/node.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"

namespace shell {

using platform::Node;

const std::vector<std::string>& Reel::launcherNames() {
  static const std::vector<std::string> names = {"reel1f", "reel2f", "reel3f", "reel4f", "reel5f",
                                                 "reel6f", "reel7f", "reel8f", "reel9f", "reel10f"};
  return names;
}

std::vector<std::string> Reel::validate(const Node& root) {
  std::vector<std::string> problems;
  auto require = [&](const std::string& name) {
    if (!root.childNamed(name)) problems.push_back("missing " + name);
  };
  require("reel");
  for (const auto& name : launcherNames()) require(name);
  return problems;
}

Reel::Reel(Node& root, platform::Runtime& runtime) : self_(root), runtime_(runtime) {
  reel = root.childNamed("reel");
  reel10f = root.childNamed("reel10f");
  reel1f = root.childNamed("reel1f");
  reel2f = root.childNamed("reel2f");
  reel3f = root.childNamed("reel3f");
  reel4f = root.childNamed("reel4f");
  reel5f = root.childNamed("reel5f");
  reel6f = root.childNamed("reel6f");
  reel7f = root.childNamed("reel7f");
  reel8f = root.childNamed("reel8f");
  reel9f = root.childNamed("reel9f");

  runtime_.stage.onTick({this, "renderHandler"}, [this] { renderHandler(); });
  runtime_.stage.setAlign(platform::StageAlign::TopLeft);
  auto loader = std::make_unique<platform::Loader>(runtime_);
  Load = loader.get();
  loadHeld_ = std::move(loader);
  url = platform::SceneRequest{"reel10f"};
  Load->load(url);
  // Completion always comes later, from the loop, so both also see the start scene's.
  Load->onComplete({this, "onLoaded"}, [this](const platform::LoadEvent& e) { onLoaded(e); });
  Load->onComplete({this, "onLoaded2"}, [this](const platform::LoadEvent& e) { onLoaded2(e); });
  reel->addChild(std::move(loadHeld_));
  for (Node* launcher :
       {reel1f, reel2f, reel3f, reel4f, reel5f, reel6f, reel7f, reel8f, reel9f, reel10f}) {
    launcher->onClick({this, "clickEvent"},
                      [this](const platform::ClickEvent& e) { clickEvent(e); });
  }
}

Reel::~Reel() = default;

void Reel::renderHandler() {
  runtime_.stage.setScaleMode(platform::ScaleMode::ExactFit);
}

void Reel::clickEvent(const platform::ClickEvent& event) {
  // The launcher whose handler runs names the scene: a clip launcher with artwork groups inside
  // may have one of those as the click's target, and its name is no scene.
  const Node* launcher = event.currentTarget ? event.currentTarget : event.target;
  if (!launcher) return;
  const std::string name = launcher->name();

  runtime_.mixer.stopAll();
  Load->unloadAndStop();
  loadHeld_ = reel->removeChild(*Load);
  Load->load(platform::SceneRequest{name});
  if (loadHeld_) reel->addChild(std::move(loadHeld_));
  // Held once by identity: from the second launcher click on this changes nothing.
  self_.onClick({this, "addedToStages"},
                [this](const platform::ClickEvent& e) { addedToStages(e); });
}

void Reel::onLoaded(const platform::LoadEvent& event) {
  if (!event.root) return;
  Node* play1 = event.root->childNamed("play1");
  if (!play1 || !play1->parent()) return;
  play1->setVisible(false);
  self_.addChild(play1->parent()->removeChild(*play1));
}

void Reel::onLoaded2(const platform::LoadEvent& event) {
  if (!event.root || !event.root->rootClass()) return;
  Node* play1 = event.root->rootClass()->field("play1");
  if (!play1 || play1->parent() != &self_) return;
  std::unique_ptr<Node> removed = self_.removeChild(*play1);
  // The previous one belonged to a scene that is gone; let the loop free it after this event.
  if (play1Held_) runtime_.loop.retire(std::move(play1Held_));
  play1Held_ = std::move(removed);
}

void Reel::addedToStages(const platform::ClickEvent&) {
  try {
    platform::InterstitialSdk& ads = runtime_.ads;
    ads.initialise(runtime_.stage, runtime_.adSettings.applicationId);
    ads.setUpInterstitial(runtime_.adSettings.interstitialUnitId);
    // One identity: the SDK holds it once, so handlers do not pile up with every click.
    ads.subscribeAdLoaded({this, "onAdLoaded"},
                          [this](const platform::AdLoadedEvent& e) { onAdLoaded(e); });
    const platform::AdRequest request = ads.createRequest();
    ads.load(request);
  } catch (...) {
    // No SDK, a refused identifier or request: the run ends here and the game goes on.
  }
}

void Reel::onAdLoaded(const platform::AdLoadedEvent& event) {
  // Unguarded on purpose: an error here is the loop's to absorb.
  if (event.type == platform::AdType::Interstitial && runtime_.ads.isLoaded()) {
    runtime_.ads.show();
  }
}

Node* Reel::field(std::string_view name) const {
  if (name == "reel") return reel;
  if (name == "Load") return Load;
  const std::vector<std::string>& names = launcherNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (name == names[i]) {
      Node* const launchers[] = {reel1f, reel2f, reel3f, reel4f, reel5f,
                                 reel6f, reel7f, reel8f, reel9f, reel10f};
      return launchers[i];
    }
  }
  return nullptr;
}

}  // namespace shell
