// The shuffle: clearing, one of four strategies, its choices, a colour randomiser and the garment
// colours. Every draw goes through random() or randomOffset(), in table order; nothing else may
// draw, and the shuffle never resets a Tint to zero or changes the lip shape.
#include "dressup/shuffle.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "dressup/vanity.hpp"
#include "dressup/wardrobe.hpp"
#include "platform/node.hpp"
#include "platform/random.hpp"

namespace dressup {

namespace {

using F = Family;

constexpr Strategy kStrategies[] = {
    {Outfit::TwoPiece, 1},  // main_shuffle_1
    {Outfit::OnePiece, 1},  // main_shuffle_2
    {Outfit::TwoPiece, 2},  // main_shuffle_3
    {Outfit::OnePiece, 2},  // main_shuffle_4
};

enum class Choice : std::uint8_t { Bangs, BackHair, Items, Accessories };

// A list of pickers: `_hair_1` … `_hair_6`, `_shoes_1` … `_shoes_7` and so on. Entries past the
// family's run put on nothing.
struct ChoiceList {
  Choice choice;
  Family items;
  int entries;
};

constexpr ChoiceList kBangs{Choice::Bangs, F::BangStyle, 6};            // _hair_1 … _hair_6
constexpr ChoiceList kBackHair{Choice::BackHair, F::BackHairStyle, 6};  // _hair_7 … _hair_12
constexpr ChoiceList kTops{Choice::Items, F::Top, 6};                   // _dress_1_1 … _dress_1_6
constexpr ChoiceList kBottoms{Choice::Items, F::Bottom, 6};             // _dress_2_1 … _dress_2_6
constexpr ChoiceList kOnePieces{Choice::Items, F::OnePiece, 6};         // _dress_3_1 … _dress_3_6
constexpr ChoiceList kShoes{Choice::Items, F::ShoePair, 7};             // _shoes_1 … _shoes_7
constexpr ChoiceList kSocks{Choice::Items, F::SockPair, 5};             // _socks_1 … _socks_5
constexpr ChoiceList kAccessories{Choice::Accessories, F::Accessory, 7};  // _accs_1 … _accs_7

// The choices of a strategy, by outfit and rig column: B has no back hair.
constexpr ChoiceList kTwoPieceAC[] = {kBangs, kBackHair, kTops,       kBottoms,
                                      kShoes, kSocks,    kAccessories};
constexpr ChoiceList kTwoPieceB[] = {kBangs, kTops, kBottoms, kShoes, kSocks, kAccessories};
constexpr ChoiceList kOnePieceAC[] = {kOnePieces, kBangs, kBackHair, kShoes, kSocks, kAccessories};
constexpr ChoiceList kOnePieceB[] = {kOnePieces, kBangs, kShoes, kSocks, kAccessories};
constexpr std::array<std::array<std::span<const ChoiceList>, 2>, 2> kChoices = {{
    {kTwoPieceAC, kTwoPieceB},
    {kOnePieceAC, kOnePieceB},
}};

// One random colour on a node, or on a pair that shares it; with n == kEach, one colour for each
// item of the run in turn. An ifVisible step is skipped, without drawing, for a hidden node.
constexpr int kEach = 0;
constexpr Family kNone = Family::Count;
struct ColourStep {
  Family a;
  int an = 1;
  Family b = kNone;
  int bn = 1;
  bool ifVisible = false;
};

constexpr ColourStep kRando1AC[] = {
    {F::Bang, 1, F::BackHair},
    {F::HairHl, 1, F::BangHl},
    {F::Eye, 1, F::Eye, 2},
    {F::EyeShadow, 1, F::EyeShadow, 2},
    {F::Lips},
};
constexpr ColourStep kRando2AC[] = {
    {F::BackHair}, {F::Bang},         {F::BangHl},       {F::HairHl}, {F::Eye, 1},
    {F::Eye, 2},   {F::EyeShadow, 1}, {F::EyeShadow, 2}, {F::Lips},
};
constexpr ColourStep kRando1B[] = {
    {F::BangColor}, {F::FramedHl}, {F::Eye, 1, F::Eye, 2}, {F::EyeShadow, 1, F::EyeShadow, 2},
    {F::Lips},
};
constexpr ColourStep kRando2B[] = {
    {F::BangColor},    {F::FramedHl},     {F::Eye, 1}, {F::Eye, 2},
    {F::EyeShadow, 1}, {F::EyeShadow, 2}, {F::Lips},
};
// By randomiser (1, 2) and rig column.
constexpr std::array<std::array<std::span<const ColourStep>, 2>, 2> kHeads = {{
    {kRando1AC, kRando1B},
    {kRando2AC, kRando2B},
}};

// Common to both randomisers; `body/accs_7` is never coloured here.
constexpr ColourStep kTail[] = {
    {F::Shoes, 1, kNone, 1, true},
    {F::Socks, 1, kNone, 1, true},
    {F::Eyebrows},
    {F::Pant},
    {F::Pant1},
    {F::Accessory, kEach, kNone, 1, true},
};

constexpr ColourStep kTwoPieceColours[] = {
    {F::Top, kEach, kNone, 1, true},
    {F::Bottom, kEach, kNone, 1, true},
};
constexpr ColourStep kOnePieceColours[] = {
    {F::OnePiece, kEach, kNone, 1, true},
};

constexpr Family kCleared[] = {F::Top,       F::Bottom, F::OnePiece, F::ShoePair,
                               F::Accessory, F::Accs7,  F::Pant};

template <class Colour>
void runSteps(const BoundRig& rig, std::span<const ColourStep> steps, Colour&& colour) {
  for (const ColourStep& step : steps) {
    if (step.an == kEach) {
      for (platform::Node* node : rig.all(step.a)) {
        if (!step.ifVisible || node->visible()) colour(*node, nullptr);
      }
      continue;
    }
    platform::Node& a = rig(step.a, step.an);
    if (step.ifVisible && !a.visible()) continue;
    colour(a, step.b == kNone ? nullptr : rig.get(step.b, step.bn));
  }
}

}  // namespace

int chooseIndex(double u, int entries) {
  // For u in [0, 1) the product never rounds up to entries, but a draw queued by the headless
  // driver may be 1, outside [0, 1) or NaN: the index stays on the list whatever comes.
  const double scaled = std::floor(u * entries);
  if (!(scaled >= 0)) return 0;
  return scaled >= entries ? entries - 1 : static_cast<int>(scaled);
}

int offsetFrom(double u) {
  return -150 + chooseIndex(u, 400);
}

int Vanity::random(int entries) {
  return chooseIndex(random_.next(), entries);
}

int Vanity::randomOffset() {
  return offsetFrom(random_.next());
}

void Vanity::randomColour(platform::Node& a, platform::Node* b) {
  cl.r = randomOffset();
  cl.g = randomOffset();
  cl.b = randomOffset();
  a.setTint(cl);
  if (b) b->setTint(cl);
}

void Vanity::shuffle_() {
  del_2();
  main_shuffle(kStrategies[random(static_cast<int>(std::size(kStrategies)))]);
}

void Vanity::del_2() {
  for (Family f : kCleared) {
    for (platform::Node* node : rig_.all(f)) node->setVisible(false);
  }
}

void Vanity::main_shuffle(const Strategy& strategy) {
  const auto column = static_cast<std::size_t>(rigColumn(variant_));
  for (const ChoiceList& list : kChoices[static_cast<std::size_t>(strategy.outfit)][column]) {
    const int n = random(list.entries) + 1;
    switch (list.choice) {
      case Choice::Bangs:
        wearHairstyle(rig_, HairLayer::Bangs, n);
        break;
      case Choice::BackHair:
        wearHairstyle(rig_, HairLayer::BackHair, n);
        break;
      case Choice::Items:
        showOnly(rig_.all(list.items), n);
        break;
      case Choice::Accessories:
        wearOnlyAccessory(rig_, n);
        break;
    }
  }
  rando(strategy.randomiser);
  const auto& garments = strategy.outfit == Outfit::TwoPiece
                             ? std::span<const ColourStep>(kTwoPieceColours)
                             : std::span<const ColourStep>(kOnePieceColours);
  runSteps(rig_, garments, [this](platform::Node& a, platform::Node* b) { randomColour(a, b); });
}

void Vanity::rando(int randomiser) {
  const auto column = static_cast<std::size_t>(rigColumn(variant_));
  const auto colour = [this](platform::Node& a, platform::Node* b) { randomColour(a, b); };
  runSteps(rig_, kHeads[static_cast<std::size_t>(randomiser - 1)][column], colour);
  runSteps(rig_, kTail, colour);
}

}  // namespace dressup
