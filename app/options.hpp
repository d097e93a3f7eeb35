// Shared pieces of the command lines: where the scenes are, and parsing of common values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/ad_sdks.hpp"

namespace app {

// The scenes folder when none is given: ./scenes, else the one beside the build.
std::string defaultScenesFolder();
// The arguments of `play` and `script`, as their usage lines and `dressup --help` write them;
// the advert SDKs each offers come from the SDKs' table.
std::string playArguments();
std::string scriptArguments();
// `WxH` with both between 1 and 16384.
bool parseSize(std::string_view text, int& width, int& height);
bool parseUint64(std::string_view text, std::uint64_t& value);

}  // namespace app
