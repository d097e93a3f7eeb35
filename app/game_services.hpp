// What makes a game ours on the runtime's services: the root classes of our scenes (the shell,
// the dress-up screen, the adverts' scenes) and the advertising identifiers of this build. The
// app, `check`, `render`, the benchmarks, the tests and the fuzzer all take them from here.
#pragma once

#include <string>

#include "platform/services.hpp"

namespace app {

// Every root class a file of ours may name.
void registerGameClasses(platform::RootClassRegistry& registry);
// The identifiers the build was configured with (CMake cache variables).
platform::AdSettings buildAdSettings();
// A game's services with no game around them (`render`, the benchmarks, the fuzzer): no sound,
// the recording advert SDK, the scenes read from `scenesFolder` on disk (empty: nothing on disk,
// the files in memory).
platform::ServiceParts headlessParts(const std::string& scenesFolder = {});

}  // namespace app
