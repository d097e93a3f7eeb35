// Wardrobe data: the five garment slots with their Tint targets and `pant` rules, the hair
// layers, and the show-one-hide-the-rest steps that picks, the reset and the shuffle share.
// Nothing here reads the open category or keeps what is worn: that is the items' visibility.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "dressup/rig.hpp"

namespace platform {
class Node;
}

namespace dressup {

enum class Slot : std::uint8_t { Tops, Bottoms, OnePieces, Shoes, Socks, Count };

enum class PantOnPick : std::uint8_t {
  Keep,
  Hide,        // after the item is put on
  FollowTops,  // before: hidden with a top worn, else shown
};

struct SlotDef {
  Slot slot;
  Family items;
  Family tintTarget;  // the layer a pick clears; the item itself where this equals items
  std::array<PantOnPick, 2> pantOnPick;  // by rig column
  bool takeOffShowsPant;
};

const SlotDef& slotDef(Slot s);

enum class HairLayer : std::uint8_t { Bangs, BackHair };

// Shows item n of a run and hides the others; an n past the run hides them all (the shuffle's
// "no pair" and "no accessory" entries).
void showOnly(std::span<platform::Node* const> items, int n);
// Style n of a layer: A and C show a style node and move the highlight clip to frame n; B moves
// its three hair clips to frame n. The layer's Tint and highlight visibility stay.
void wearHairstyle(const BoundRig& rig, HairLayer layer, int n);
// Frame n of the lips (and in A and C of the teeth).
void showLipShape(const BoundRig& rig, int n);
// The node shown, hidden and coloured together with accessory n, if any (B: `body/accs_7` with
// accessory 1).
platform::Node* accessoryPartner(const BoundRig& rig, int n);
// Accessory n alone, its partner with it (n past 6: none at all).
void wearOnlyAccessory(const BoundRig& rig, int n);
// The highlight clips of the variant, in the order the palette and the toggles use.
std::span<const Family> highlightFamilies();

}  // namespace dressup
