// The palette: a swatch writes its row into `cl` and `game` copies it to what the open category
// holds. Tints replace, never add up; the routing order decides when several groups are shown.
#include <gtest/gtest.h>

#include <map>

#include "dressup/palette.hpp"
#include "tests/support/rig_fixture.hpp"

namespace {

using dressup::Variant;
using platform::Tint;
using test::DollRuntime;

void clickAll(DollRuntime& rt, const std::vector<std::string>& paths) {
  for (const auto& p : paths) ASSERT_TRUE(rt.click(p)) << p;
}

// Every Tint in the scene, by node path.
std::map<std::string, Tint> allTints(const DollRuntime& rt) {
  std::map<std::string, Tint> tints;
  std::vector<const platform::Node*> todo{&rt.root()};
  while (!todo.empty()) {
    const platform::Node* n = todo.back();
    todo.pop_back();
    if (n->isGroup() && n->role() == platform::Role::Child) {
      tints[platform::pathFrom(rt.root(), *n)] = n->tint();
    }
    for (const auto& c : n->children()) todo.push_back(c.get());
  }
  return tints;
}

// The paths whose Tint differs between two snapshots.
std::vector<std::string> changed(const std::map<std::string, Tint>& before,
                                 const std::map<std::string, Tint>& after) {
  std::vector<std::string> out;
  for (const auto& [path, tint] : after) {
    if (before.at(path) != tint) out.push_back(path);
  }
  return out;
}

TEST(Swatches, RowsAreTheDesignedColours) {
  EXPECT_EQ(dressup::swatchRow(1), (Tint{-180, -180, -180}));
  EXPECT_EQ(dressup::swatchRow(22), (Tint{255, 0, 0}));
  EXPECT_EQ(dressup::swatchRow(41), (Tint{240, 200, 185}));
  EXPECT_EQ(dressup::swatchRow(48), (Tint{64, 220, 208}));
}

struct BranchCase {
  Variant variant;
  std::vector<std::string> setup;   // opens the category (and wears what it needs)
  std::vector<std::string> tinted;  // exactly these nodes change
  std::vector<std::string> shownAfter;
};

void PrintTo(const BranchCase& c, std::ostream* os) {
  *os << dressup::variantName(c.variant) << " " << (c.setup.empty() ? "start" : c.setup.back());
}

class Branch : public ::testing::TestWithParam<BranchCase> {};

TEST_P(Branch, TintsExactlyWhatTheCategoryHolds) {
  const BranchCase& c = GetParam();
  DollRuntime rt;
  ASSERT_TRUE(rt.load(c.variant));
  clickAll(rt, c.setup);
  for (const auto& n : c.shownAfter) rt.node(n).setVisible(false);
  const auto before = allTints(rt);
  clickAll(rt, {"brder/c_31"});
  EXPECT_EQ(rt.cl(), (Tint{220, 76, 138}));
  EXPECT_EQ(changed(before, allTints(rt)), c.tinted);
  for (const auto& n : c.tinted) EXPECT_EQ(rt.node(n).tint(), rt.cl()) << n;
  for (const auto& n : c.shownAfter) EXPECT_TRUE(rt.node(n).visible()) << n;
}

const Variant A = Variant::A, B = Variant::B;
INSTANTIATE_TEST_SUITE_P(
    Categories, Branch,
    ::testing::Values(
        BranchCase{A, {}, {"body/bang", "body/eyebrows", "body/hair"}, {}},
        BranchCase{B, {}, {"body/bang/bang_color"}, {}},
        BranchCase{
            A, {"btns/hair_2"}, {"body/bang_hl", "body/hair_hl"}, {"body/hair_hl", "body/bang_hl"}},
        BranchCase{B, {"btns/hair_2"}, {"body/bang/bang_hl"}, {"body/bang/bang_hl"}},
        BranchCase{A,
                   {"btns/eye_2"},
                   {"body/eyes/eyeshadow01", "body/eyes/eyeshadow02"},
                   {"body/eyes/eyeshadow01", "body/eyes/eyeshadow02"}},
        BranchCase{A, {"btns/lips"}, {"body/lips"}, {}},
        BranchCase{B, {"btns/dress_1"}, {"body/tops/dress_1"}, {}},
        // No top worn: nothing changes but cl.
        BranchCase{A, {"btns/dress_1"}, {}, {}},
        BranchCase{B, {"btns/dress_2"}, {"body/bottoms/dress_1"}, {}},
        BranchCase{A, {"btns/dress_3"}, {"body/dress_3/dress_1"}, {}},
        // The layers take the colour with no pair worn.
        BranchCase{A, {"body/shoes/shoes_1", "btns/shoes"}, {"body/shoes"}, {}},
        BranchCase{A, {"btns/socks"}, {"body/socks"}, {}},
        BranchCase{A, {"btns/accs", "brder/accs_5"}, {"body/accs_2", "body/accs_5"}, {}},
        BranchCase{B, {"btns/accs"}, {"body/accs_1", "body/accs_7"}, {}},
        // Accessory 1 off: its partner keeps its Tint.
        BranchCase{B, {"body/accs_1", "btns/accs", "brder/accs_3"}, {"body/accs_3"}, {}},
        BranchCase{A, {"btns/eye_1"}, {"body/eyes/eye01", "body/eyes/eye02"}, {}},
        BranchCase{A, {"btns/skins"}, {"body/body", "body/head"}, {}},
        BranchCase{B, {"btns/skins"}, {"body/body/body_color", "body/head/head_color"}, {}},
        BranchCase{B, {"btns/backs"}, {"backs"}, {}}));

TEST(Palette, ASecondSwatchReplacesTheFirst) {
  DollRuntime rt;
  ASSERT_TRUE(rt.load(Variant::A));
  clickAll(rt, {"btns/lips", "brder/c_22", "brder/c_20"});
  EXPECT_EQ(rt.node("body/lips").tint(), (Tint{0, 0, 255}));
  clickAll(rt, {"brder/c_1"});
  EXPECT_EQ(rt.node("body/lips").tint(), (Tint{-180, -180, -180}));
}

// A node that only the branch of each group tints, in variant A, worn where that matters.
const std::vector<std::pair<std::string, std::string>> kProbes = {
    {"brder/hair01", "body/hair"},
    {"brder/hair_2_ok", "body/hair_hl"},
    {"brder/eye_2_ok", "body/eyes/eyeshadow01"},
    {"brder/lips01", "body/lips"},
    {"brder/dress_1_1", "body/tops/dress_1"},
    {"brder/dress_2_1", "body/bottoms/dress_1"},
    {"brder/dress_3_1", "body/dress_3/dress_1"},
    {"brder/shoes_1", "body/shoes"},
    {"brder/socks_1", "body/socks"},
    {"brder/accs_1", "body/accs_2"},
    {"brder/eye_1", "body/eyes/eye01"},
    {"brder/body", "body/body"},
    {"brder/bg", "backs"},
};

TEST(Palette, TheFirstShownGroupInRoutingOrderDecides) {
  // Order: hairstyle, highlight, eye shadow, lips, tops, bottoms, one-piece, shoes, socks,
  // accessories, eye colour, skin, background.
  for (std::size_t i = 0; i < kProbes.size(); ++i) {
    for (std::size_t j = i + 1; j < kProbes.size(); ++j) {
      SCOPED_TRACE(kProbes[i].first + " before " + kProbes[j].first);
      DollRuntime rt;
      ASSERT_TRUE(rt.load(Variant::A));
      rt.node("body/tops/dress_1").setVisible(true);
      rt.node("body/bottoms/dress_1").setVisible(true);
      for (const auto& [member, probe] : kProbes) rt.node(member).setVisible(false);
      rt.node("brder/hair01").setVisible(false);
      rt.node(kProbes[i].first).setVisible(true);
      rt.node(kProbes[j].first).setVisible(true);
      clickAll(rt, {"brder/c_13"});
      EXPECT_EQ(rt.node(kProbes[i].second).tint(), (Tint{220, 250, 0}));
      EXPECT_EQ(rt.node(kProbes[j].second).tint(), (Tint{0, 0, 0}));
    }
  }
}

TEST(Palette, NoGroupShownChangesOnlyCl) {
  DollRuntime rt;
  ASSERT_TRUE(rt.load(Variant::A));
  for (const auto& [member, probe] : kProbes) rt.node(member).setVisible(false);
  const auto before = allTints(rt);
  const bool highlight = rt.node("body/hair_hl").visible();
  clickAll(rt, {"brder/c_48"});
  EXPECT_EQ(rt.cl(), (Tint{64, 220, 208}));
  EXPECT_EQ(changed(before, allTints(rt)), std::vector<std::string>{});
  EXPECT_EQ(rt.node("body/hair_hl").visible(), highlight);
}

}  // namespace
