// The shell's root class, for the app's registry.
#pragma once

namespace platform {
class RootClassRegistry;
}

namespace shell {

// The name the outer scene gives this class in `dressup:class`.
inline constexpr const char* kReelClass = "Reel";

// Registers `Reel` (the outer scene).
void registerShell(platform::RootClassRegistry& registry);

}  // namespace shell
