// The `transform` attribute: matrix, translate, scale, rotate (with a centre), skewX, skewY and
// lists of them, into one matrix.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/geometry.hpp"

namespace platform::svg {

std::optional<Matrix> parseTransform(std::string_view text, std::string& error);

}  // namespace platform::svg
