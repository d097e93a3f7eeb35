// `Vanity` in the app's registry: a scene is refused unless it names a known variant and carries
// every node of that variant's rig. The variant name comes from the file, so it is quoted with
// anything unprintable escaped before it reaches a message.
#include "dressup/register.hpp"

#include <memory>

#include "dressup/rig.hpp"
#include "dressup/vanity.hpp"
#include "platform/quoted.hpp"
#include "platform/root_class.hpp"

namespace dressup {

namespace {

std::vector<std::string> validate(const platform::Node& root, const platform::SceneInfo& info) {
  if (info.variant.empty()) return {"missing variant"};
  const std::optional<Variant> variant = parseVariant(info.variant);
  if (!variant) return {"unknown variant " + platform::quoted(info.variant)};
  return checkRig(root, *variant);
}

std::unique_ptr<platform::RootClass> create(platform::Node& root, const platform::SceneInfo& info,
                                            platform::Runtime& runtime) {
  return std::make_unique<Vanity>(root, *parseVariant(info.variant), runtime);
}

}  // namespace

void registerDressup(platform::RootClassRegistry& registry) {
  registry.add(kVanityClass, platform::RootClassType{validate, create});
}

}  // namespace dressup
