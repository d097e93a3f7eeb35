// Swatch clicks and `game`: thirteen tests of the groups' first members in a fixed order, the
// first that holds decides. Only the highlight and eye-shadow branches change visibility, and
// only to show; no branch hides anything.
#include "dressup/palette.hpp"

#include <array>

#include "dressup/groups.hpp"
#include "dressup/vanity.hpp"
#include "platform/node.hpp"

namespace dressup {

namespace {

using F = Family;
using G = Group;

constexpr platform::Tint kSwatches[kSwatchCount] = {
    {-180, -180, -180}, {150, 150, 150}, {225, 225, 225}, {139, 0, 0},     {220, 20, 60},
    {250, 128, 114},    {255, 182, 193}, {255, 105, 180}, {255, 20, 147},  {199, 21, 133},
    {255, 165, 0},      {255, 69, 0},    {220, 250, 0},   {173, 255, 47},  {0, 139, 139},
    {0, 255, 255},      {127, 255, 212}, {70, 130, 180},  {0, 191, 255},   {0, 0, 255},
    {0, 0, 128},        {255, 0, 0},     {162, 162, 208}, {152, 255, 152}, {135, 206, 235},
    {170, 240, 209},    {255, 215, 0},   {200, 100, 180}, {205, 0, 255},   {100, 50, 100},
    {220, 76, 138},     {221, 160, 221}, {238, 130, 238}, {255, 0, 255},   {147, 112, 219},
    {138, 43, 226},     {139, 0, 139},   {0, 255, 0},     {50, 205, 50},   {0, 250, 154},
    {240, 200, 185},    {225, 170, 140}, {230, 150, 100}, {180, 100, 30},  {130, 70, 30},
    {188, 143, 143},    {190, 190, 190}, {64, 220, 208},
};

enum class Paint : std::uint8_t {
  Tint,          // every target, shown or not
  ShowThenTint,  // show every target, then tint them
  TintWorn,      // each item of the targets that is worn (its partner right after it)
};

struct Route {
  Group group;
  Paint paint;
  std::array<std::span<const Family>, 2> targets;  // by rig column
};

constexpr Family kHairAC[] = {F::BackHair, F::Bang, F::Eyebrows};
constexpr Family kHairB[] = {F::BangColor};
constexpr Family kHighlightAC[] = {F::HairHl, F::BangHl};
constexpr Family kHighlightB[] = {F::FramedHl};
constexpr Family kEyeShadow[] = {F::EyeShadow};
constexpr Family kLips[] = {F::Lips};
constexpr Family kTops[] = {F::Top};
constexpr Family kBottoms[] = {F::Bottom};
constexpr Family kOnePieces[] = {F::OnePiece};
constexpr Family kShoes[] = {F::Shoes};
constexpr Family kSocks[] = {F::Socks};
constexpr Family kAccessories[] = {F::Accessory};
constexpr Family kEyes[] = {F::Eye};
constexpr Family kSkinAC[] = {F::SkinBody, F::SkinHead};
constexpr Family kSkinB[] = {F::BodyColor, F::HeadColor};
constexpr Family kBackground[] = {F::Backs};

// The eye colour group is tested after the accessories, not in the order of the bar.
constexpr Route kRouting[] = {
    {G::Hairstyle, Paint::Tint, {kHairAC, kHairB}},
    {G::Highlight, Paint::ShowThenTint, {kHighlightAC, kHighlightB}},
    {G::EyeShadow, Paint::ShowThenTint, {kEyeShadow, kEyeShadow}},
    {G::Lips, Paint::Tint, {kLips, kLips}},
    {G::Tops, Paint::TintWorn, {kTops, kTops}},
    {G::Bottoms, Paint::TintWorn, {kBottoms, kBottoms}},
    {G::OnePiece, Paint::TintWorn, {kOnePieces, kOnePieces}},
    {G::Shoes, Paint::Tint, {kShoes, kShoes}},
    {G::Socks, Paint::Tint, {kSocks, kSocks}},
    {G::Accessories, Paint::TintWorn, {kAccessories, kAccessories}},
    {G::EyeColour, Paint::Tint, {kEyes, kEyes}},
    {G::Skin, Paint::Tint, {kSkinAC, kSkinB}},
    {G::Background, Paint::Tint, {kBackground, kBackground}},
};
static_assert(std::size(kRouting) == kGroupCount);

}  // namespace

const platform::Tint& swatchRow(int n) {
  return kSwatches[n - 1];
}

void Vanity::swatch(int n) {
  const platform::Tint& row = swatchRow(n);
  cl.r = row.r;
  cl.g = row.g;
  cl.b = row.b;
  game();
}

void Vanity::game() {
  for (const Route& route : kRouting) {
    if (!firstMember(rig_, route.group).visible()) continue;
    const auto targets = route.targets[static_cast<std::size_t>(rigColumn(variant_))];
    if (route.paint == Paint::ShowThenTint) {
      for (Family f : targets) {
        for (platform::Node* node : rig_.all(f)) node->setVisible(true);
      }
    }
    for (Family f : targets) {
      const auto nodes = rig_.all(f);
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (route.paint == Paint::TintWorn && !nodes[i]->visible()) continue;
        nodes[i]->setTint(cl);
        if (f != F::Accessory) continue;
        if (platform::Node* partner = accessoryPartner(rig_, static_cast<int>(i) + 1)) {
          partner->setTint(cl);
        }
      }
    }
    return;
  }
}

}  // namespace dressup
