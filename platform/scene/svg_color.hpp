// Colours as scenes write them: `#rgb`, `#rrggbb`, `rgb(r,g,b)` with integers or percentages,
// and the basic named colours. `none`, `url()` and the like are paints, read by the style code.
#pragma once

#include <optional>
#include <string_view>

#include "platform/shape.hpp"

namespace platform::svg {

std::optional<Color> parseColor(std::string_view text);

}  // namespace platform::svg
