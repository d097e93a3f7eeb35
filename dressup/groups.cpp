// The option groups as data: which panel nodes belong to which category. Groups share no node,
// so the order in which a category click shows and hides them is of no consequence.
#include "dressup/groups.hpp"

#include "platform/node.hpp"

namespace dressup {

namespace {

using F = Family;
using G = Group;

// Category button, show / hide operation in the comment.
constexpr GroupDef kGroups[] = {
    {G::Hairstyle, {F::PanelHair, F::PanelBang}, 2},       // hair_1: h1_v / h1_invisible
    {G::Highlight, {F::HighlightOn, F::HighlightOff}, 2},  // hair_2: h2_vis / h2_inv
    {G::EyeColour, {F::EyeColourMarker}, 1},               // eye_1: eye_1_color_vis / eye1_inv
    {G::EyeShadow, {F::EyeShadowOn, F::EyeShadowOff}, 2},  // eye_2: eye_2_color_vis / eye2_inv
    {G::Lips, {F::PanelLips}, 1},                          // lips: lips_vis / lips_inv
    {G::Tops, {F::PanelTop}, 1},                           // dress_1: dress_1_vis / dress1_inv
    {G::Bottoms, {F::PanelBottom}, 1},                     // dress_2: dress_2_vis / dress2_inv
    {G::OnePiece, {F::PanelOnePiece}, 1},                  // dress_3: dress_3_vis / dress3_inv
    {G::Shoes, {F::PanelShoes}, 1},                        // shoes: shoes_vis / sh_inv
    {G::Socks, {F::PanelSocks}, 1},                        // socks: socks_vis / s_inv
    {G::Accessories, {F::PanelAccs}, 1},                   // accs: accs_vis / a_inv
    {G::Skin, {F::SkinMarker}, 1},                         // skins: skins_vis / sk_inv
    {G::Background, {F::BgMarker}, 1},                     // backs: backs_vis / b_inv
};

static_assert(std::size(kGroups) == kGroupCount);

void setMembers(const BoundRig& rig, Group g, bool shown) {
  const GroupDef& def = groupDef(g);
  for (int i = 0; i < def.memberRuns; ++i) {
    for (platform::Node* member : rig.all(def.members[static_cast<std::size_t>(i)])) {
      member->setVisible(shown);
    }
  }
}

}  // namespace

const GroupDef& groupDef(Group g) {
  return kGroups[static_cast<std::size_t>(g)];
}

void showGroup(const BoundRig& rig, Group g) {
  setMembers(rig, g, true);
}
void hideGroup(const BoundRig& rig, Group g) {
  setMembers(rig, g, false);
}

void openGroup(const BoundRig& rig, Group g) {
  for (const GroupDef& def : kGroups) {
    if (def.group == g) {
      showGroup(rig, def.group);
    } else {
      hideGroup(rig, def.group);
    }
  }
}

platform::Node& firstMember(const BoundRig& rig, Group g) {
  // Only the hairstyle group has a run that a variant may lack (B has no `hair01` … `hair06`).
  const GroupDef& def = groupDef(g);
  const bool firstRun = def.memberRuns == 1 || rig.has(def.members[0]);
  return rig(def.members[firstRun ? 0 : 1]);
}

}  // namespace dressup
