// The dress-up screen's root class, for the app's registry.
#pragma once

namespace platform {
class RootClassRegistry;
}

namespace dressup {

// The name doll scenes give the screen in `dressup:class`.
inline constexpr const char* kVanityClass = "Vanity";

// Registers `Vanity` in its variants A, B and C.
void registerDressup(platform::RootClassRegistry& registry);

}  // namespace dressup
