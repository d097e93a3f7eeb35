// The shell's root classes, for the app's registry.
#pragma once

namespace platform {
class RootClassRegistry;
}

namespace shell {

// Registers `Reel` (the outer scene) and the house advert's root class.
void registerShell(platform::RootClassRegistry& registry);

}  // namespace shell
