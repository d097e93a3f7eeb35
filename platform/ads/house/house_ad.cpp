// `HouseAd`, the root class of the house advert's scene. It needs no code of its own: its scene
// must only offer a way out, so a file without a close button never runs.
#include <memory>

#include "platform/ads/house/house_sdk.hpp"
#include "platform/node.hpp"
#include "platform/root_class.hpp"

namespace platform {

namespace {

class HouseAd : public RootClass {
 public:
  explicit HouseAd(Node& root) : close_(root.childNamed("close")) {}
  Node* field(std::string_view name) const override { return name == "close" ? close_ : nullptr; }

 private:
  Node* close_;
};

}  // namespace

void registerHouseAdClass(RootClassRegistry& registry) {
  registry.add(HouseSdk::kSceneClass,
               {[](const Node& root, const SceneInfo&) {
                  std::vector<std::string> problems;
                  if (!root.childNamed("close")) problems.push_back("missing close");
                  return problems;
                },
                [](Node& root, const SceneInfo&, Runtime&) -> std::unique_ptr<RootClass> {
                  return std::make_unique<HouseAd>(root);
                }});
}

}  // namespace platform
