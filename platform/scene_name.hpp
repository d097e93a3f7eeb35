// Scene and sound names are outside input: only letters, digits, `_` and `-` pass, so a name can
// never reach outside the scenes folder.
#pragma once

#include <string>
#include <string_view>

namespace platform {

bool isSafeName(std::string_view name);
// `NAME.wav` or `NAME.mp3` with a safe NAME: the formats every mixer plays.
bool isSafeSoundFile(std::string_view file);
// The file of a scene name: `reel3f` -> `reel3f.svg`.
std::string sceneFile(std::string_view name);

}  // namespace platform
