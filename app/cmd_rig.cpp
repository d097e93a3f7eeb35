// `dressup rig`: the doll rig of every variant as JSON, read by the scene tools that build and
// check the doll scenes, so the contract is written once (dressup/rig.cpp, dressup/variants.cpp).
#include <iostream>
#include <optional>

#include "app/commands.hpp"
#include "dressup/rig.hpp"
#include "dressup/variants.hpp"

namespace app {

namespace {

// Every name here is one of our own constants: plain ASCII with nothing to escape.
void printVariant(std::ostream& out, const dressup::VariantDef& variant) {
  const dressup::StartOutfit& s = variant.start;
  out << "    {\"name\": \"" << variant.name << "\", \"hair\": \""
      << (variant.hair == dressup::HairRig::Layered ? "layered" : "framed") << "\",\n"
      << "     \"start\": {\"top\": " << s.top << ", \"bottom\": " << s.bottom
      << ", \"onePiece\": " << s.onePiece << ", \"shoes\": " << s.shoes
      << ", \"socks\": " << s.socks << ", \"accessory\": " << s.accessory << "},\n"
      << "     \"nodes\": [";
  const char* separator = "\n";
  for (const dressup::FamilyDef& def : dressup::rigContract()) {
    if (!dressup::carries(def, variant.variant)) continue;
    for (int n = 1; n <= def.count; ++n) {
      const std::optional<bool> shown = dressup::shownAtStart(def, n, variant.variant);
      out << separator << "       {\"path\": \"" << dressup::familyPath(def, n)
          << "\", \"kind\": " << (def.kind == dressup::NodeKind::Button ? "\"button\"" : "null")
          << ", \"frames\": " << def.frames
          << ", \"shown\": " << (shown ? (*shown ? "true" : "false") : "null") << "}";
      separator = ",\n";
    }
  }
  out << "]}";
}

}  // namespace

int runRigCommand(const Args& args) {
  if (!args.empty()) {
    std::cerr << "dressup rig: unexpected argument \"" << args[0] << "\"\nusage: dressup rig\n";
    return 2;
  }
  std::cout << "{\"variants\": [\n";
  const char* separator = "";
  for (const dressup::VariantDef& variant : dressup::variants()) {
    std::cout << separator;
    printVariant(std::cout, variant);
    separator = ",\n";
  }
  std::cout << "\n]}\n";
  return 0;
}

}  // namespace app
