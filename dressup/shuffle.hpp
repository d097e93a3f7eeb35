// The outfit shuffle's data: the four strategies, the choice lists and the colour steps of the
// two randomisers. The order of these tables is the order of draws, so none may be reordered.
#pragma once

#include <cstdint>

#include "dressup/rig.hpp"

namespace dressup {

enum class Outfit : std::uint8_t { TwoPiece, OnePiece };

// `main_shuffle_1` … `main_shuffle_4`.
struct Strategy {
  Outfit outfit;
  int randomiser;  // 1: `rando1` (pairs share a colour), 2: `rando2` (each node its own)
};

// One draw of u in [0, 1) chooses entry floor(u × entries) of a list.
int chooseIndex(double u, int entries);
// One draw gives an offset from -150 to 249.
int offsetFrom(double u);

}  // namespace dressup
