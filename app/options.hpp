// Shared pieces of the command lines: where the scenes are, and parsing of common values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/app.hpp"

namespace app {

// The scenes folder when none is given: ./scenes, else the one beside the build.
std::string defaultScenesFolder();
std::optional<AdsKind> parseAds(std::string_view text);
// `WxH` with both between 1 and 16384.
bool parseSize(std::string_view text, int& width, int& height);
bool parseUint64(std::string_view text, std::uint64_t& value);

}  // namespace app
