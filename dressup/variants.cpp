// The table of doll variants. A and C share the layered hair rig and differ only in the
// one-piece they start in; B carries the framed rig.
#include "dressup/variants.hpp"

namespace dressup {

namespace {

constexpr VariantDef kVariants[] = {
    {Variant::A, "A", HairRig::Layered, {0, 0, 1, 1, 0, 2}},
    {Variant::B, "B", HairRig::Framed, {1, 1, 0, 1, 0, 1}},
    {Variant::C, "C", HairRig::Layered, {0, 0, 4, 1, 0, 2}},
};

constexpr bool inEnumOrder() {
  for (std::size_t i = 0; i < std::size(kVariants); ++i) {
    if (static_cast<std::size_t>(kVariants[i].variant) != i) return false;
  }
  return true;
}
static_assert(inEnumOrder(), "rows of the variants follow the order of Variant");

}  // namespace

std::span<const VariantDef> variants() {
  return kVariants;
}

const VariantDef& variantDef(Variant v) {
  return kVariants[static_cast<std::size_t>(v)];
}

std::optional<Variant> parseVariant(std::string_view name) {
  for (const VariantDef& def : kVariants) {
    if (name == def.name) return def.variant;
  }
  return std::nullopt;
}

const char* variantName(Variant v) {
  return variantDef(v).name;
}

}  // namespace dressup
