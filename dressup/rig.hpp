// The rig contract of the doll scenes: every named node `Vanity` drives, per variant, as one
// constant table, and the binding of a scene's nodes to it. Only this file knows node paths; the
// rest of the screen names nodes by family and number and never looks a path up again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Node;
}

namespace dressup {

enum class Variant : std::uint8_t { A, B, C };

// The two hair rigs: A and C layer two sets of styles, B shows one hairstyle by frame. Tables
// whose rows differ between the rigs hold one column per rig, indexed by this.
constexpr int rigColumn(Variant v) {
  return v == Variant::B ? 1 : 0;
}

std::optional<Variant> parseVariant(std::string_view name);
char variantName(Variant v);

// A family is one contract node or a numbered run of them (`body/tops/dress_1` … `dress_6`).
enum class Family : std::uint8_t {
  // Scene root: the seven node fields.
  On,
  Stop,
  Backs,
  Body,
  Brder,
  Btns,
  Play1,
  // The doll.
  BackHair,       // body/hair (A, C)
  BackHairStyle,  // body/hair/hair_1 … 6 (A, C)
  Bang,           // body/bang
  BangStyle,      // body/bang/hair_1 … 6 (A, C)
  HairHl,         // body/hair_hl (A, C)
  BangHl,         // body/bang_hl (A, C)
  BangColor,      // body/bang/bang_color (B)
  BangShades,     // body/bang/bang_shades (B)
  FramedHl,       // body/bang/bang_hl (B)
  Eyes,
  Eye,        // body/eyes/eye01, eye02
  EyeShadow,  // body/eyes/eyeshadow01, eyeshadow02
  Eyebrows,
  Lips,
  Teeth,  // (A, C)
  TopsLayer,
  Top,
  BottomsLayer,
  Bottom,
  OnePiecesLayer,  // body/dress_3
  OnePiece,
  Shoes,  // the layer body/shoes
  ShoePair,
  Socks,  // the layer body/socks
  SockPair,
  Accessory,  // body/accs_1 … 6
  Accs7,      // body/accs_7 (B): the second node of accessory 1
  Pant,
  Pant1,
  SkinBody,   // body/body
  SkinHead,   // body/head
  BodyColor,  // body/body/body_color (B)
  HeadColor,  // body/head/head_color (B)
  // The option panel.
  PanelHair,  // brder/hair01 … 06 (A, C)
  PanelBang,  // brder/bang01 … 06
  HighlightOn,
  HighlightOff,
  EyeColourMarker,
  EyeShadowOn,
  EyeShadowOff,
  PanelLips,
  PanelTop,
  PanelBottom,
  PanelOnePiece,
  PanelShoes,
  PanelSocks,
  PanelAccs,
  SkinMarker,
  BgMarker,
  Swatch,  // brder/c_1 … 48
  // The category bar.
  BarHair1,
  BarHair2,
  BarEye1,
  BarEye2,
  BarLips,
  BarDress1,
  BarDress2,
  BarDress3,
  BarShoes,
  BarSocks,
  BarAccs,
  BarSkins,
  BarBacks,
  BarMinus,
  BarPlus,
  BarShuffle,
  BarOk,
  BarForBack,
  BarDel,
  Count
};

constexpr std::uint8_t kVariantA = 1, kVariantB = 2, kVariantC = 4;
constexpr std::uint8_t kAllVariants = kVariantA | kVariantB | kVariantC;
constexpr std::uint8_t kLayeredHair = kVariantA | kVariantC;

constexpr std::uint8_t variantBit(Variant v) {
  return std::uint8_t(1u << static_cast<int>(v));
}

struct FamilyDef {
  Family family;
  const char* path;  // the whole path, or the prefix of a numbered run
  int count;         // 1 for a single node
  int digits;        // numbered runs: 1 (`dress_3`) or 2 (`bang03`)
  int frames;        // frames the screen shows, 0 when it shows none
  std::uint8_t variants;
};

// The contract, in table order (the order of refusal messages).
std::span<const FamilyDef> rigContract();
const FamilyDef& familyDef(Family f);
// Path of item n (from 1) of a family: `body/tops/dress_3`.
std::string familyPath(const FamilyDef& def, int n);

// Every reason a scene root cannot carry this variant's screen, one message per missing node or
// clip with too few frames (`variant B: missing body/bang/bang_hl`). Nodes inside a missing
// node are not listed again.
std::vector<std::string> checkRig(const platform::Node& root, Variant v);

// A scene's contract nodes, looked up once. A family the variant lacks is empty, so loops over
// it do nothing there and get() gives null.
class BoundRig {
 public:
  // Only after checkRig passed for v.
  BoundRig(platform::Node& root, Variant v);

  // Item n (from 1) of a family; null when the variant lacks it or n is out of the run.
  platform::Node* get(Family f, int n = 1) const;
  // A family that the variant has: its item n.
  platform::Node& operator()(Family f, int n = 1) const { return *get(f, n); }
  std::span<platform::Node* const> all(Family f) const;
  bool has(Family f) const { return get(f) != nullptr; }

 private:
  static constexpr int familyCount = static_cast<int>(Family::Count);
  std::array<int, familyCount + 1> offsets_{};
  std::vector<platform::Node*> nodes_;
};

}  // namespace dressup
