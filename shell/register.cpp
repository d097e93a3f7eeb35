// The shell's root class: `Reel` for the outer scene. It refuses a scene that lacks a node it
// needs, so such a file never runs.
#include "shell/register.hpp"

#include <memory>

#include "platform/node.hpp"
#include "platform/root_class.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "shell/reel.hpp"

namespace shell {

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
}

}  // namespace shell
