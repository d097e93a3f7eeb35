// The dress-up screen's root class, for the app's registry.
#pragma once

namespace platform {
class RootClassRegistry;
}

namespace dressup {

// Registers `Vanity` in its variants A, B and C.
void registerDressup(platform::RootClassRegistry& registry);

}  // namespace dressup
