// The shell's root classes, for the app's registry.
#pragma once

namespace platform {
class RootClassRegistry;
}

namespace shell {

// The names scene files give these classes in `dressup:class`.
inline constexpr const char* kReelClass = "Reel";
inline constexpr const char* kHouseAdClass = "HouseAd";

// Registers `Reel` (the outer scene) and the house advert's root class.
void registerShell(platform::RootClassRegistry& registry);

}  // namespace shell
