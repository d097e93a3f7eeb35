// The shell's root classes: `Reel` for the outer scene and `HouseAd` for the house advert's
// scene. Both refuse a scene that lacks a node they need, so such a file never runs.
#include "shell/register.hpp"

#include <memory>

#include "platform/node.hpp"
#include "platform/root_class.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "shell/reel.hpp"

namespace shell {

namespace {

// The house advert needs nothing of its own code; its scene must only offer a way out.
class HouseAd : public platform::RootClass {
 public:
  explicit HouseAd(platform::Node& root) : close_(root.childNamed("close")) {}
  platform::Node* field(std::string_view name) const override {
    return name == "close" ? close_ : nullptr;
  }

 private:
  platform::Node* close_;
};

}  // namespace

void registerShell(platform::RootClassRegistry& registry) {
  registry.add(kReelClass, {[](const platform::Node& root, const platform::SceneInfo&) {
                              return Reel::validate(root);
                            },
                            [](platform::Node& root, const platform::SceneInfo&,
                               platform::Runtime& runtime) -> std::unique_ptr<platform::RootClass> {
                              // Only the outer scene, on the stage, runs the shell: a menu file
                              // loaded where a doll scene belongs would leave its tick and advert
                              // handlers behind on the stage when it is discarded.
                              if (root.parent() != &runtime.stage) return nullptr;
                              return std::make_unique<Reel>(root, runtime);
                            }});
  registry.add(kHouseAdClass, {[](const platform::Node& root, const platform::SceneInfo&) {
                                 std::vector<std::string> problems;
                                 if (!root.childNamed("close")) problems.push_back("missing close");
                                 return problems;
                               },
                               [](platform::Node& root, const platform::SceneInfo&,
                                  platform::Runtime&) -> std::unique_ptr<platform::RootClass> {
                                 return std::make_unique<HouseAd>(root);
                               }});
}

}  // namespace shell
