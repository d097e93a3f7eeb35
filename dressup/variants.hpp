// The doll variants a scene may name in `dressup:variant`, one row each (variants.cpp): the name,
// the hair rig the doll carries and what it wears at the start. A new variant on one of the two
// hair rigs is a new name here and a row there; the rig contract (rig.cpp) follows from its rig.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace dressup {

enum class Variant : std::uint8_t { A, B, C };

// The two hair rigs: layered (back hair and bangs, two sets of styles) and framed (one hairstyle
// shown by frame). Tables whose rows differ between the rigs hold one column per rig, in this
// order.
enum class HairRig : std::uint8_t { Layered, Framed };
constexpr int kHairRigs = 2;

// What each layer wears at the start: the item's number, 0 for nothing.
struct StartOutfit {
  int top, bottom, onePiece, shoes, socks, accessory;
};

struct VariantDef {
  Variant variant;
  const char* name;  // as `dressup:variant` writes it
  HairRig hair;
  StartOutfit start;
};

// Every variant, in the order of the enum.
std::span<const VariantDef> variants();
const VariantDef& variantDef(Variant v);
std::optional<Variant> parseVariant(std::string_view name);
const char* variantName(Variant v);

// The column of a two-rig table that a variant reads.
inline int rigColumn(Variant v) {
  return static_cast<int>(variantDef(v).hair);
}

constexpr std::uint8_t variantBit(Variant v) {
  return std::uint8_t(1u << static_cast<int>(v));
}

}  // namespace dressup
