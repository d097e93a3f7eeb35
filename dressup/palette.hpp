// The 48 swatches and the routing of a colour to the open category. Tints are copies of `cl`:
// nothing here blends, adds up or keeps a colour of its own.
#pragma once

#include "platform/tint.hpp"

namespace dressup {

constexpr int kSwatchCount = 48;

// Row n (from 1) is swatch `brder/c_n`.
const platform::Tint& swatchRow(int n);

}  // namespace dressup
