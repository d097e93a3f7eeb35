// The rig contract table and the one place where scene paths are looked up. Binding happens once,
// at construction; nothing here may keep a path or look one up later.
#include "dressup/rig.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/node.hpp"

namespace dressup {

namespace {

using F = Family;
using K = NodeKind;
using S = StartShown;
constexpr std::uint8_t all = kEveryRig, ac = kLayeredRig, b = kFramedRig;

// Families in the order of the enum, so a family's row is found by its number.
constexpr FamilyDef kContract[] = {
    {F::On, "_on", 1, 1, 0, all, K::Button, S::Shown},
    {F::Stop, "_stop", 1, 1, 0, all, K::Button, S::Hidden},
    {F::Backs, "backs", 1, 1, 0, all, K::Any, S::Shown},
    {F::Body, "body", 1, 1, 0, all, K::Any, S::Shown},
    {F::Brder, "brder", 1, 1, 0, all, K::Any, S::Shown},
    {F::Btns, "btns", 1, 1, 0, all, K::Any, S::Shown},
    {F::Play1, "play1", 1, 1, 0, all, K::Any, S::Hidden},

    {F::BackHair, "body/hair", 1, 1, 0, ac, K::Any, S::Shown},
    {F::BackHairStyle, "body/hair/hair_", 6, 1, 0, ac, K::Any, S::First},
    {F::Bang, "body/bang", 1, 1, 0, all, K::Any, S::Shown},
    {F::BangStyle, "body/bang/hair_", 6, 1, 0, ac, K::Any, S::First},
    {F::HairHl, "body/hair_hl", 1, 1, 6, ac, K::Any, S::Either},
    {F::BangHl, "body/bang_hl", 1, 1, 6, ac, K::Any, S::Either},
    {F::BangColor, "body/bang/bang_color", 1, 1, 6, b, K::Any, S::Shown},
    {F::BangShades, "body/bang/bang_shades", 1, 1, 6, b, K::Any, S::Shown},
    {F::FramedHl, "body/bang/bang_hl", 1, 1, 6, b, K::Any, S::Either},
    {F::Eyes, "body/eyes", 1, 1, 0, all, K::Any, S::Shown},
    {F::Eye, "body/eyes/eye", 2, 2, 0, all, K::Any, S::Shown},
    {F::EyeShadow, "body/eyes/eyeshadow", 2, 2, 0, all, K::Any, S::Either},
    {F::Eyebrows, "body/eyebrows", 1, 1, 0, all, K::Any, S::Shown},
    {F::Lips, "body/lips", 1, 1, 5, all, K::Any, S::Shown},
    {F::Teeth, "body/teeth", 1, 1, 5, ac, K::Any, S::Shown},
    {F::TopsLayer, "body/tops", 1, 1, 0, all, K::Any, S::Shown},
    {F::Top, "body/tops/dress_", 6, 1, 0, all, K::Any, S::WornTop},
    {F::BottomsLayer, "body/bottoms", 1, 1, 0, all, K::Any, S::Shown},
    {F::Bottom, "body/bottoms/dress_", 6, 1, 0, all, K::Any, S::WornBottom},
    {F::OnePiecesLayer, "body/dress_3", 1, 1, 0, all, K::Any, S::Shown},
    {F::OnePiece, "body/dress_3/dress_", 6, 1, 0, all, K::Any, S::WornOnePiece},
    {F::Shoes, "body/shoes", 1, 1, 0, all, K::Any, S::Shown},
    {F::ShoePair, "body/shoes/shoes_", 6, 1, 0, all, K::Any, S::WornShoes},
    {F::Socks, "body/socks", 1, 1, 0, all, K::Any, S::Shown},
    {F::SockPair, "body/socks/socks_", 4, 1, 0, all, K::Any, S::WornSocks},
    {F::Accessory, "body/accs_", 6, 1, 0, all, K::Any, S::WornAccessory},
    {F::Accs7, "body/accs_7", 1, 1, 0, b, K::Any, S::Shown},
    {F::Pant, "body/pant", 1, 1, 0, all, K::Any, S::Shown},
    {F::Pant1, "body/pant_1", 1, 1, 0, all, K::Any, S::Shown},
    {F::SkinBody, "body/body", 1, 1, 0, all, K::Any, S::Shown},
    {F::SkinHead, "body/head", 1, 1, 0, all, K::Any, S::Shown},
    {F::BodyColor, "body/body/body_color", 1, 1, 0, b, K::Any, S::Shown},
    {F::HeadColor, "body/head/head_color", 1, 1, 0, b, K::Any, S::Shown},

    {F::PanelHair, "brder/hair", 6, 2, 0, ac, K::Button, S::Shown},
    {F::PanelBang, "brder/bang", 6, 2, 0, all, K::Button, S::Shown},
    {F::HighlightOn, "brder/hair_2_ok", 1, 1, 0, all, K::Button, S::Hidden},
    {F::HighlightOff, "brder/hair_2_del", 1, 1, 0, all, K::Button, S::Hidden},
    {F::EyeColourMarker, "brder/eye_1", 1, 1, 0, all, K::Any, S::Hidden},
    {F::EyeShadowOn, "brder/eye_2_ok", 1, 1, 0, all, K::Button, S::Hidden},
    {F::EyeShadowOff, "brder/eye_2_del", 1, 1, 0, all, K::Button, S::Hidden},
    {F::PanelLips, "brder/lips", 5, 2, 0, all, K::Button, S::Hidden},
    {F::PanelTop, "brder/dress_1_", 6, 1, 0, all, K::Button, S::Hidden},
    {F::PanelBottom, "brder/dress_2_", 6, 1, 0, all, K::Button, S::Hidden},
    {F::PanelOnePiece, "brder/dress_3_", 6, 1, 0, all, K::Button, S::Hidden},
    {F::PanelShoes, "brder/shoes_", 6, 1, 0, all, K::Button, S::Hidden},
    {F::PanelSocks, "brder/socks_", 4, 1, 0, all, K::Button, S::Hidden},
    {F::PanelAccs, "brder/accs_", 6, 1, 0, all, K::Button, S::Hidden},
    {F::SkinMarker, "brder/body", 1, 1, 0, all, K::Any, S::Hidden},
    {F::BgMarker, "brder/bg", 1, 1, 0, all, K::Any, S::Hidden},
    {F::Swatch, "brder/c_", 48, 1, 0, all, K::Button, S::Shown},

    {F::BarHair1, "btns/hair_1", 1, 1, 0, all, K::Button, S::Shown},
    {F::BarHair2, "btns/hair_2", 1, 1, 0, all, K::Button, S::Shown},
    {F::BarEye1, "btns/eye_1", 1, 1, 0, all, K::Button, S::Shown},
    {F::BarEye2, "btns/eye_2", 1, 1, 0, all, K::Button, S::Shown},
    {F::BarLips, "btns/lips", 1, 1, 0, all, K::Button, S::Shown},
    {F::BarDress1, "btns/dress_1", 1, 1, 0, all, K::Button, S::Shown},
    {F::BarDress2, "btns/dress_2", 1, 1, 0, all, K::Button, S::Shown},
    {F::BarDress3, "btns/dress_3", 1, 1, 0, all, K::Button, S::Shown},
    {F::BarShoes, "btns/shoes", 1, 1, 0, all, K::Button, S::Shown},
    {F::BarSocks, "btns/socks", 1, 1, 0, all, K::Button, S::Shown},
    {F::BarAccs, "btns/accs", 1, 1, 0, all, K::Button, S::Shown},
    {F::BarSkins, "btns/skins", 1, 1, 0, all, K::Button, S::Shown},
    {F::BarBacks, "btns/backs", 1, 1, 0, all, K::Button, S::Shown},
    {F::BarMinus, "btns/minus", 1, 1, 0, all, K::Button, S::Shown},
    {F::BarPlus, "btns/plus", 1, 1, 0, all, K::Button, S::Shown},
    {F::BarShuffle, "btns/shuffle", 1, 1, 0, all, K::Button, S::Shown},
    {F::BarOk, "btns/ok", 1, 1, 0, all, K::Button, S::Shown},
    {F::BarForBack, "btns/for_back", 1, 1, 0, all, K::Button, S::Hidden},
    {F::BarDel, "btns/del", 1, 1, 0, all, K::Button, S::Shown},
};

static_assert(std::size(kContract) == static_cast<std::size_t>(Family::Count));

constexpr bool inEnumOrder() {
  for (std::size_t i = 0; i < std::size(kContract); ++i) {
    if (static_cast<std::size_t>(kContract[i].family) != i) return false;
  }
  return true;
}
static_assert(inEnumOrder(), "rows of the contract follow the order of Family");

bool isUnder(const std::string& path, const std::string& ancestor) {
  return path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 &&
         path[ancestor.size()] == '/';
}

}  // namespace

bool carries(const FamilyDef& def, Variant v) {
  return def.rigs & (1u << static_cast<int>(variantDef(v).hair));
}

std::span<const FamilyDef> rigContract() {
  return kContract;
}

const FamilyDef& familyDef(Family f) {
  return kContract[static_cast<std::size_t>(f)];
}

std::string familyPath(const FamilyDef& def, int n) {
  if (def.count == 1) return def.path;
  char number[8];
  std::snprintf(number, sizeof number, def.digits == 2 ? "%02d" : "%d", n);
  return std::string(def.path) + number;
}

std::optional<bool> shownAtStart(const FamilyDef& def, int n, Variant v) {
  // The layers of the start outfit, in the order of the Worn values.
  constexpr int StartOutfit::*kWorn[] = {&StartOutfit::top,      &StartOutfit::bottom,
                                         &StartOutfit::onePiece, &StartOutfit::shoes,
                                         &StartOutfit::socks,    &StartOutfit::accessory};
  switch (def.start) {
    case StartShown::Shown:
      return true;
    case StartShown::Hidden:
      return false;
    case StartShown::Either:
      return std::nullopt;
    case StartShown::First:
      return n == 1;
    default: {
      const auto layer =
          static_cast<std::size_t>(def.start) - static_cast<std::size_t>(StartShown::WornTop);
      return n == variantDef(v).start.*kWorn[layer];
    }
  }
}

std::vector<std::string> checkRig(const platform::Node& root, Variant v) {
  const std::string prefix = std::string("variant ") + variantName(v) + ": ";
  std::vector<std::string> problems;
  std::vector<std::string> missing;
  for (const FamilyDef& def : kContract) {
    if (!carries(def, v)) continue;
    for (int n = 1; n <= def.count; ++n) {
      const std::string path = familyPath(def, n);
      if (std::any_of(missing.begin(), missing.end(),
                      [&](const std::string& m) { return isUnder(path, m); })) {
        continue;
      }
      const platform::Node* node = root.find(path);
      if (!node) {
        problems.push_back(prefix + "missing " + path);
        missing.push_back(path);
      } else if (node->frameCount() < def.frames) {
        problems.push_back(prefix + path + " has " + std::to_string(node->frameCount()) +
                           " frames, needs " + std::to_string(def.frames));
      }
    }
  }
  return problems;
}

BoundRig::BoundRig(platform::Node& root, Variant v) {
  for (const FamilyDef& def : kContract) {
    const auto i = static_cast<std::size_t>(def.family);
    offsets_[i] = static_cast<int>(nodes_.size());
    if (!carries(def, v)) continue;
    for (int n = 1; n <= def.count; ++n) nodes_.push_back(root.find(familyPath(def, n)));
  }
  offsets_[familyCount] = static_cast<int>(nodes_.size());
}

platform::Node* BoundRig::get(Family f, int n) const {
  const std::span<platform::Node* const> items = all(f);
  return n >= 1 && n <= static_cast<int>(items.size()) ? items[static_cast<std::size_t>(n - 1)]
                                                       : nullptr;
}

std::span<platform::Node* const> BoundRig::all(Family f) const {
  const auto i = static_cast<std::size_t>(f);
  return std::span<platform::Node* const>(nodes_).subspan(
      static_cast<std::size_t>(offsets_[i]),
      static_cast<std::size_t>(offsets_[i + 1] - offsets_[i]));
}

}  // namespace dressup
