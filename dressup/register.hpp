// The dress-up screen's root class, for the app's registry.
#pragma once

namespace platform {
class RootClassRegistry;
}

namespace dressup {

// The name doll scenes give the screen in `dressup:class`.
inline constexpr const char* kVanityClass = "Vanity";

// Registers `Vanity`, in every variant of dressup/variants.cpp.
void registerDressup(platform::RootClassRegistry& registry);

}  // namespace dressup
