// `Vanity` in the app's registry: a scene is refused unless it names a known variant and carries
// every node of that variant's rig. The variant name comes from the file, so it is quoted with
// anything unprintable escaped before it reaches a message.
#include "dressup/register.hpp"

#include <cstdio>
#include <memory>

#include "dressup/rig.hpp"
#include "dressup/vanity.hpp"
#include "platform/root_class.hpp"

namespace dressup {

namespace {

constexpr std::size_t kQuotedMax = 32;

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size() && i < kQuotedMax; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  if (text.size() > kQuotedMax) out += "...";
  return out + "\"";
}

std::vector<std::string> validate(const platform::Node& root, const platform::SceneInfo& info) {
  if (info.variant.empty()) return {"missing variant"};
  const std::optional<Variant> variant = parseVariant(info.variant);
  if (!variant) return {"unknown variant " + quoted(info.variant)};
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
