// Construction of `Vanity`: binding, the start state and the click wiring, all from tables. The
// wiring is made once and never changed; every subscription carries its handler's own name.
#include "dressup/vanity.hpp"

#include <string>

#include "platform/node.hpp"
#include "platform/runtime.hpp"

namespace dressup {

namespace {

using F = Family;
using G = Group;

// Node i of a run runs the handler named name + (first + i) + suffix, with n = first + i; a row
// with first == 0 is one node and its handler is named name.
using Action = void (*)(Vanity&, int n);
struct Wire {
  Family nodes;
  const char* name;
  int first;
  const char* suffix;
  Action action;
};

constexpr Wire kWiring[] = {
    {F::On, "_on_", 0, "", [](Vanity& v, int) { v._on_(); }},
    {F::Stop, "_stop_", 0, "", [](Vanity& v, int) { v._stop_(); }},
    {F::PanelBang, "h", 1, "", [](Vanity& v, int n) { v.pickHairstyle(n); }},
    {F::PanelHair, "h", 7, "", [](Vanity& v, int n) { v.pickHairstyle(n); }},
    {F::Swatch, "c_", 1, "", [](Vanity& v, int n) { v.swatch(n); }},
    {F::HighlightOn, "hair_2_ok", 0, "", [](Vanity& v, int) { v.setHighlightsShown(true); }},
    {F::HighlightOff, "hair_2_del", 0, "", [](Vanity& v, int) { v.setHighlightsShown(false); }},
    {F::EyeShadowOn, "eye_2_ok", 0, "", [](Vanity& v, int) { v.setEyeShadowShown(true); }},
    {F::EyeShadowOff, "eye_2_del", 0, "", [](Vanity& v, int) { v.setEyeShadowShown(false); }},
    {F::PanelLips, "lips_", 1, "", [](Vanity& v, int n) { v.pickLips(n); }},
    {F::PanelTop, "dress_1_", 1, "", [](Vanity& v, int n) { v.pickGarment(Slot::Tops, n); }},
    {F::PanelBottom, "dress_2_", 1, "", [](Vanity& v, int n) { v.pickGarment(Slot::Bottoms, n); }},
    {F::PanelOnePiece, "dress_3_", 1, "",
     [](Vanity& v, int n) { v.pickGarment(Slot::OnePieces, n); }},
    {F::PanelShoes, "shoes_", 1, "", [](Vanity& v, int n) { v.pickGarment(Slot::Shoes, n); }},
    {F::PanelSocks, "socks_", 1, "", [](Vanity& v, int n) { v.pickGarment(Slot::Socks, n); }},
    {F::PanelAccs, "accs_", 1, "", [](Vanity& v, int n) { v.pickAccessory(n); }},
    {F::Top, "dress_1_", 1, "_vis", [](Vanity& v, int n) { v.takeOffGarment(Slot::Tops, n); }},
    {F::Bottom, "dress_2_", 1, "_vis",
     [](Vanity& v, int n) { v.takeOffGarment(Slot::Bottoms, n); }},
    {F::OnePiece, "dress_3_", 1, "_vis",
     [](Vanity& v, int n) { v.takeOffGarment(Slot::OnePieces, n); }},
    {F::ShoePair, "shoes_", 1, "_vis", [](Vanity& v, int n) { v.takeOffGarment(Slot::Shoes, n); }},
    {F::SockPair, "socks_", 1, "_vis", [](Vanity& v, int n) { v.takeOffGarment(Slot::Socks, n); }},
    {F::Accessory, "accs_", 1, "_vis", [](Vanity& v, int n) { v.takeOffAccessory(n); }},
    {F::BarHair1, "hair1", 0, "", [](Vanity& v, int) { v.category(G::Hairstyle); }},
    {F::BarHair2, "hair2", 0, "", [](Vanity& v, int) { v.category(G::Highlight); }},
    {F::BarEye1, "eye1", 0, "", [](Vanity& v, int) { v.category(G::EyeColour); }},
    {F::BarEye2, "eye2", 0, "", [](Vanity& v, int) { v.category(G::EyeShadow); }},
    {F::BarLips, "lips", 0, "", [](Vanity& v, int) { v.category(G::Lips); }},
    {F::BarDress1, "dress1", 0, "", [](Vanity& v, int) { v.category(G::Tops); }},
    {F::BarDress2, "dress2", 0, "", [](Vanity& v, int) { v.category(G::Bottoms); }},
    {F::BarDress3, "dress3", 0, "", [](Vanity& v, int) { v.category(G::OnePiece); }},
    {F::BarShoes, "shoes", 0, "", [](Vanity& v, int) { v.category(G::Shoes); }},
    {F::BarSocks, "socks", 0, "", [](Vanity& v, int) { v.category(G::Socks); }},
    {F::BarAccs, "accs", 0, "", [](Vanity& v, int) { v.category(G::Accessories); }},
    {F::BarSkins, "skins", 0, "", [](Vanity& v, int) { v.category(G::Skin); }},
    {F::BarBacks, "bgd", 0, "", [](Vanity& v, int) { v.category(G::Background); }},
    {F::BarMinus, "minus", 0, "", [](Vanity& v, int) { v.minus(); }},
    {F::BarPlus, "plus", 0, "", [](Vanity& v, int) { v.plus(); }},
    {F::BarShuffle, "shuffle_", 0, "", [](Vanity& v, int) { v.shuffle_(); }},
    {F::BarOk, "forward", 0, "", [](Vanity& v, int) { v.forward(); }},
    {F::BarForBack, "back", 0, "", [](Vanity& v, int) { v.back(); }},
    {F::BarDel, "main_del", 0, "", [](Vanity& v, int) { v.del_1(); }},
};

constexpr Family kNodeFields[] = {F::On, F::Stop, F::Backs, F::Body, F::Brder, F::Btns, F::Play1};

}  // namespace

Vanity::Vanity(platform::Node& root, Variant variant, platform::Runtime& runtime)
    : variant_(variant), rig_(root, variant), random_(runtime.random), mixer_(runtime.mixer) {
  construct();
  wire();
}

void Vanity::construct() {
  rig_(F::On).setVisible(true);
  rig_(F::Stop).setVisible(false);

  showLipShape(rig_, 1);
  for (Family f : highlightFamilies()) {
    if (platform::Node* clip = rig_.get(f)) clip->gotoAndStop(1);
  }

  cl = {0, 0, 0};
  rig_(F::Backs).setTint(cl);

  rig_(F::BarForBack).setVisible(false);

  openGroup(rig_, G::Hairstyle);

  wearHairstyle(rig_, HairLayer::BackHair, 1);
  wearHairstyle(rig_, HairLayer::Bangs, 1);

  const StartOutfit& start = variantDef(variant_).start;
  showOnly(rig_.all(F::Top), start.top);
  showOnly(rig_.all(F::Bottom), start.bottom);
  showOnly(rig_.all(F::OnePiece), start.onePiece);
  showOnly(rig_.all(F::ShoePair), start.shoes);
  showOnly(rig_.all(F::SockPair), start.socks);
  wearOnlyAccessory(rig_, start.accessory);

  rig_(F::Pant).setVisible(true);
  rig_(F::Btns).setVisible(true);
  rig_(F::Brder).setVisible(true);
}

void Vanity::wire() {
  for (const Wire& row : kWiring) {
    const auto nodes = rig_.all(row.nodes);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const int n = row.first ? row.first + static_cast<int>(i) : 0;
      std::string name = row.name;
      if (row.first) name += std::to_string(n) + row.suffix;
      const Action action = row.action;
      nodes[i]->onClick(platform::HandlerId{this, std::move(name)},
                        [this, action, n](const platform::ClickEvent&) { action(*this, n); });
    }
  }
}

platform::Node* Vanity::field(std::string_view name) const {
  for (Family f : kNodeFields) {
    if (name == familyDef(f).path) return rig_.get(f);
  }
  return nullptr;
}

const platform::Tint* Vanity::tintField(std::string_view name) const {
  return name == "cl" ? &cl : nullptr;
}

void Vanity::category(Group g) {
  openGroup(rig_, g);
}

}  // namespace dressup
