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

#include "dressup/variants.hpp"

namespace platform {
class Node;
}

namespace dressup {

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
  BackHair,       // body/hair (layered rig)
  BackHairStyle,  // body/hair/hair_1 … 6 (layered rig)
  Bang,           // body/bang
  BangStyle,      // body/bang/hair_1 … 6 (layered rig)
  HairHl,         // body/hair_hl (layered rig)
  BangHl,         // body/bang_hl (layered rig)
  BangColor,      // body/bang/bang_color (framed rig)
  BangShades,     // body/bang/bang_shades (framed rig)
  FramedHl,       // body/bang/bang_hl (framed rig)
  Eyes,
  Eye,        // body/eyes/eye01, eye02
  EyeShadow,  // body/eyes/eyeshadow01, eyeshadow02
  Eyebrows,
  Lips,
  Teeth,  // (layered rig)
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
  Accs7,      // body/accs_7 (framed rig): the second node of accessory 1
  Pant,
  Pant1,
  SkinBody,   // body/body
  SkinHead,   // body/head
  BodyColor,  // body/body/body_color (framed rig)
  HeadColor,  // body/head/head_color (framed rig)
  // The option panel.
  PanelHair,  // brder/hair01 … 06 (layered rig)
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

// Which hair rigs carry a family.
constexpr std::uint8_t kLayeredRig = 1u << static_cast<int>(HairRig::Layered);
constexpr std::uint8_t kFramedRig = 1u << static_cast<int>(HairRig::Framed);
constexpr std::uint8_t kEveryRig = kLayeredRig | kFramedRig;

// What a contract node is in the file: a button (`dressup:kind="button"`), or anything.
enum class NodeKind : std::uint8_t { Any, Button };

// How a family's nodes show as the file opens: all shown, all hidden, either (the art decides),
// only the first, or only the item that the variant's start outfit wears in that layer (the Worn
// values in the order of StartOutfit's members).
enum class StartShown : std::uint8_t {
  Shown,
  Hidden,
  Either,
  First,
  WornTop,
  WornBottom,
  WornOnePiece,
  WornShoes,
  WornSocks,
  WornAccessory
};

struct FamilyDef {
  Family family;
  const char* path;   // the whole path, or the prefix of a numbered run
  int count;          // 1 for a single node
  int digits;         // numbered runs: 1 (`dress_3`) or 2 (`bang03`)
  int frames;         // frames the screen shows, 0 when it shows none
  std::uint8_t rigs;  // the hair rigs that carry it
  NodeKind kind;
  StartShown start;
};

// Whether a variant's doll carries the family.
bool carries(const FamilyDef& def, Variant v);

// The contract, in table order (the order of refusal messages).
std::span<const FamilyDef> rigContract();
const FamilyDef& familyDef(Family f);
// Path of item n (from 1) of a family: `body/tops/dress_3`.
std::string familyPath(const FamilyDef& def, int n);
// Whether item n of a family shows as a variant's file opens; nullopt when either will do.
std::optional<bool> shownAtStart(const FamilyDef& def, int n, Variant v);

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
