// Outside text (a value from a file, a word of a script) shown in a message: one way for every
// message, so what a file or a script says can never break a line or pass for something else.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// `text` in double quotes, its quotes, backslashes and every byte outside printable ASCII
// escaped (`\"`, `\\`, `\x1b`); past `max` bytes it is cut and its length told.
std::string quoted(std::string_view text, std::size_t max = 40);

}  // namespace platform
