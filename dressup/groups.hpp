// The thirteen option groups of the panel and how the open one is read. The open category lives
// only in the members' visibility flags: nothing here may keep a variable for it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "dressup/rig.hpp"

namespace dressup {

// In the order of the category bar.
enum class Group : std::uint8_t {
  Hairstyle,
  Highlight,
  EyeColour,
  EyeShadow,
  Lips,
  Tops,
  Bottoms,
  OnePiece,
  Shoes,
  Socks,
  Accessories,
  Skin,
  Background,
  Count
};

constexpr int kGroupCount = static_cast<int>(Group::Count);

struct GroupDef {
  Group group;
  // Member runs in order; the first member present in the variant is the one the palette reads.
  std::array<Family, 2> members;
  int memberRuns;
};

const GroupDef& groupDef(Group g);

// The show and hide operations of a group (`h1_v` / `h1_invisible`, … `backs_vis` / `b_inv`).
void showGroup(const BoundRig& rig, Group g);
void hideGroup(const BoundRig& rig, Group g);
// A category click: group g shown, every other hidden.
void openGroup(const BoundRig& rig, Group g);
// The member whose own flag says whether the group is open.
platform::Node& firstMember(const BoundRig& rig, Group g);

}  // namespace dressup
