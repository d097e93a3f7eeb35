// Picks, take-offs, toggles and the outfit reset. They change visibility, frames and the Tints of
// the item they put on; they never read the open category and never touch the panel or the bar.
#include "dressup/wardrobe.hpp"

#include <algorithm>

#include "dressup/vanity.hpp"
#include "platform/node.hpp"

namespace dressup {

namespace {

using F = Family;
using P = PantOnPick;

// Rows must stand in the order of Slot, because slotDef indexes by the enum's value. The braced
// pair is read by rig column, layered first: a bottom picked in A or C leaves the pant alone, in B
// it follows the tops.
constexpr SlotDef kSlots[] = {
    {Slot::Tops, F::Top, F::Top, {P::Hide, P::Hide}, true},
    {Slot::Bottoms, F::Bottom, F::Bottom, {P::Keep, P::FollowTops}, false},
    {Slot::OnePieces, F::OnePiece, F::OnePiece, {P::Hide, P::Hide}, true},
    {Slot::Shoes, F::ShoePair, F::Shoes, {P::Keep, P::Keep}, false},
    {Slot::Socks, F::SockPair, F::Socks, {P::Keep, P::Keep}, false},
};
// Compares the count only; two swapped rows would still compile.
static_assert(std::size(kSlots) == static_cast<std::size_t>(Slot::Count));

// A family a variant lacks is empty, so each layer lists what either rig drives.
struct HairLayerDef {
  Family styles;
  std::span<const Family> frames;  // in the order they move
};
constexpr Family kBangFrames[] = {F::BangHl, F::BangColor, F::BangShades, F::FramedHl};
constexpr Family kBackHairFrames[] = {F::HairHl};
constexpr HairLayerDef kHairLayers[] = {
    {F::BangStyle, kBangFrames},
    {F::BackHairStyle, kBackHairFrames},
};

constexpr Family kHighlights[] = {F::HairHl, F::BangHl, F::FramedHl};
constexpr Family kLipShapes[] = {F::Lips, F::Teeth};
// The partner node has its own entry, so the reset hides it without going through
// accessoryPartner.
constexpr Family kWornItems[] = {F::Top,      F::Bottom,    F::OnePiece, F::ShoePair,
                                 F::SockPair, F::Accessory, F::Accs7};

void setShown(const BoundRig& rig, std::span<const Family> families, bool shown) {
  for (Family f : families) {
    for (platform::Node* node : rig.all(f)) node->setVisible(shown);
  }
}

}  // namespace

const SlotDef& slotDef(Slot s) {
  return kSlots[static_cast<std::size_t>(s)];
}

// Items count from 1, so n = 0 matches none and hides the whole run, as an n past the end does.
void showOnly(std::span<platform::Node* const> items, int n) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    items[i]->setVisible(static_cast<int>(i) + 1 == n);
  }
}

// Both rigs run the same code: an empty style run makes showOnly do nothing, and a clip the rig
// lacks comes back null and is skipped.
void wearHairstyle(const BoundRig& rig, HairLayer layer, int n) {
  const HairLayerDef& def = kHairLayers[static_cast<std::size_t>(layer)];
  showOnly(rig.all(def.styles), n);
  for (Family f : def.frames) {
    if (platform::Node* clip = rig.get(f)) clip->gotoAndStop(n);
  }
}

void showLipShape(const BoundRig& rig, int n) {
  for (Family f : kLipShapes) {
    if (platform::Node* clip = rig.get(f)) clip->gotoAndStop(n);
  }
}

platform::Node* accessoryPartner(const BoundRig& rig, int n) {
  return n == 1 ? rig.get(F::Accs7) : nullptr;
}

// The partner is looked up with 1, not n, so that choosing accessory 3, say, also hides a partner
// left over from accessory 1.
void wearOnlyAccessory(const BoundRig& rig, int n) {
  showOnly(rig.all(F::Accessory), n);
  if (platform::Node* partner = accessoryPartner(rig, 1)) partner->setVisible(n == 1);
}

std::span<const Family> highlightFamilies() {
  return kHighlights;
}

// Changes only the picked slot and the pant; garments in other slots stay as they are.
void Vanity::pickGarment(Slot slot, int n) {
  const SlotDef& def = slotDef(slot);
  const PantOnPick pant = def.pantOnPick[static_cast<std::size_t>(rigColumn(variant_))];
  if (pant == P::FollowTops) {
    const auto tops = rig_.all(F::Top);
    const bool topWorn =
        std::any_of(tops.begin(), tops.end(), [](platform::Node* t) { return t->visible(); });
    rig_(F::Pant).setVisible(!topWorn);
  }
  showOnly(rig_.all(def.items), n);
  cl = {0, 0, 0};
  // Shoes and socks are tinted on a layer apart from their pairs, addressed as item 1: picking
  // shoes 3 shows pair 3 but clears the tint of the single Shoes layer. For the other slots, item
  // n itself is cleared.
  rig_(def.tintTarget, def.tintTarget == def.items ? n : 1).setTint(cl);
  if (pant == P::Hide) rig_(F::Pant).setVisible(false);
}

void Vanity::takeOffGarment(Slot slot, int n) {
  const SlotDef& def = slotDef(slot);
  rig_(def.items, n).setVisible(false);
  if (def.takeOffShowsPant) rig_(F::Pant).setVisible(true);
}

// Unlike a garment pick, this hides no other accessory, so several can be worn together.
void Vanity::pickAccessory(int n) {
  rig_(F::Accessory, n).setVisible(true);
  if (platform::Node* partner = accessoryPartner(rig_, n)) partner->setVisible(true);
}

void Vanity::takeOffAccessory(int n) {
  rig_(F::Accessory, n).setVisible(false);
  if (platform::Node* partner = accessoryPartner(rig_, n)) partner->setVisible(false);
}

// Numbers 7 and up are shifted down to count from 1 again: 8 becomes back hair style 2.
void Vanity::pickHairstyle(int n) {
  if (n <= 6) {
    wearHairstyle(rig_, HairLayer::Bangs, n);
  } else {
    wearHairstyle(rig_, HairLayer::BackHair, n - 6);
  }
}

void Vanity::pickLips(int n) {
  showLipShape(rig_, n);
}

void Vanity::setHighlightsShown(bool shown) {
  setShown(rig_, kHighlights, shown);
}

void Vanity::setEyeShadowShown(bool shown) {
  constexpr Family eyeShadow[] = {F::EyeShadow};
  setShown(rig_, eyeShadow, shown);
}

// Highlights and eye shadow keep their visibility, and hidden garments keep their tints, which the
// next pick clears on its own target.
void Vanity::del_1() {
  setShown(rig_, kWornItems, false);
  rig_(F::Pant).setVisible(true);
  wearHairstyle(rig_, HairLayer::BackHair, 1);
  wearHairstyle(rig_, HairLayer::Bangs, 1);
  showLipShape(rig_, 1);
  cl = {0, 0, 0};
  rig_(F::Lips).setTint(cl);
}

}  // namespace dressup
