// Wardrobe picks, take-offs, toggles and the outfit reset: the `pant` rules of every variant, the
// Tint a pick clears, accessory 1's partner in B, hairstyles, lips and the reset.
#include <gtest/gtest.h>

#include "tests/support/rig_fixture.hpp"

namespace {

using dressup::Variant;
using platform::Tint;
using test::DollRuntime;
using test::shownItems;
using V = std::vector<int>;

// A click that finds nothing visible fails here, so the order of the paths matters: a category has
// to be opened before its items can be clicked.
void clickAll(DollRuntime& rt, const std::vector<std::string>& paths) {
  for (const auto& p : paths) ASSERT_TRUE(rt.click(p)) << p;
}

// Hidden and Shown are fixed results; Unchanged depends on the state before the action and is
// therefore tried from both.
enum class PantAfter { Hidden, Shown, Unchanged };
// One bit per variant, which must agree with dressup::variantBit: kAC is 1 + 4 = 5 and kAll is 1 +
// 2 + 4 = 7.
constexpr std::uint8_t kA = 1, kB = 2, kC = 4, kAll = 7, kAC = 5;

// The setup clicks bring the doll into the state the rule needs; only the single action click is
// judged.
struct PantRow {
  const char* name;
  std::uint8_t variants;
  std::vector<std::string> setup;
  const char* action;
  PantAfter after;
};

// B starts in a top and a bottom, A and C in a one-piece, so rows with an empty setup already
// depend on the variant. Picking a bottom leaves `pant` alone in A and C; in B it hides `pant`
// when a top is worn and shows it when none is, even with a one-piece on. Taking off a top or a
// one-piece shows `pant` whatever else is still worn.
const std::vector<PantRow> kPantRows = {
    {"pick a top", kAll, {"btns/dress_1"}, "brder/dress_1_4", PantAfter::Hidden},
    {"pick the worn top", kB, {"btns/dress_1"}, "brder/dress_1_1", PantAfter::Hidden},
    {"pick a one-piece", kAll, {"btns/dress_3"}, "brder/dress_3_2", PantAfter::Hidden},
    {"pick a bottom", kAC, {"btns/dress_2"}, "brder/dress_2_3", PantAfter::Unchanged},
    {"pick a bottom, top worn",
     kAC,
     {"btns/dress_1", "brder/dress_1_2", "btns/dress_2"},
     "brder/dress_2_3",
     PantAfter::Unchanged},
    {"pick a bottom, top worn", kB, {"btns/dress_2"}, "brder/dress_2_3", PantAfter::Hidden},
    {"pick a bottom, no top but a one-piece",
     kB,
     {"body/tops/dress_1", "btns/dress_3", "brder/dress_3_1", "btns/dress_2"},
     "brder/dress_2_2",
     PantAfter::Shown},
    {"pick shoes", kAll, {"btns/shoes"}, "brder/shoes_3", PantAfter::Unchanged},
    {"pick socks", kAll, {"btns/socks"}, "brder/socks_2", PantAfter::Unchanged},
    {"pick an accessory", kAll, {"btns/accs"}, "brder/accs_4", PantAfter::Unchanged},
    {"pick bangs", kAll, {}, "brder/bang03", PantAfter::Unchanged},
    {"pick back hair", kAC, {}, "brder/hair02", PantAfter::Unchanged},
    {"pick lips", kAll, {"btns/lips"}, "brder/lips03", PantAfter::Unchanged},
    {"highlights on", kAll, {"btns/hair_2"}, "brder/hair_2_ok", PantAfter::Unchanged},
    {"highlights off", kAll, {"btns/hair_2"}, "brder/hair_2_del", PantAfter::Unchanged},
    {"eye shadow on", kAll, {"btns/eye_2"}, "brder/eye_2_ok", PantAfter::Unchanged},
    {"eye shadow off", kAll, {"btns/eye_2"}, "brder/eye_2_del", PantAfter::Unchanged},
    // A and C still wear a one-piece, B a bottom, when the top comes off.
    {"take off a top",
     kAll,
     {"btns/dress_1", "brder/dress_1_5"},
     "body/tops/dress_5",
     PantAfter::Shown},
    {"take off a one-piece, top worn",
     kAll,
     {"btns/dress_1", "brder/dress_1_1", "btns/dress_3", "brder/dress_3_2"},
     "body/dress_3/dress_2",
     PantAfter::Shown},
    {"take off a bottom", kB, {}, "body/bottoms/dress_1", PantAfter::Unchanged},
    {"take off shoes", kAll, {}, "body/shoes/shoes_1", PantAfter::Unchanged},
    {"take off socks",
     kAll,
     {"btns/socks", "brder/socks_2"},
     "body/socks/socks_2",
     PantAfter::Unchanged},
    {"take off an accessory",
     kAll,
     {"btns/accs", "brder/accs_3"},
     "body/accs_3",
     PantAfter::Unchanged},
    {"outfit reset", kAll, {}, "btns/del", PantAfter::Shown},
};

TEST(Pant, FollowsTheRulesOfEachVariant) {
  for (const PantRow& row : kPantRows) {
    for (Variant v : {Variant::A, Variant::B, Variant::C}) {
      // Rows that share a name are told apart by their variant bits, and the trace names both.
      if (!(row.variants & dressup::variantBit(v))) continue;
      SCOPED_TRACE(std::string(row.name) + ", variant " + dressup::variantName(v));
      // A change is seen from the other state; "unchanged" from both.
      std::vector<bool> before;
      if (row.after == PantAfter::Unchanged) before = {true, false};
      // Starting from the opposite state keeps a click that does nothing from passing as one that
      // hid or showed `pant`.
      if (row.after == PantAfter::Hidden) before = {true};
      if (row.after == PantAfter::Shown) before = {false};
      for (bool shown : before) {
        // A fresh doll for each starting state, because the action changes what is worn.
        DollRuntime rt;
        ASSERT_TRUE(rt.load(v));
        clickAll(rt, row.setup);
        // Set after the setup, since those clicks may show or hide `pant` themselves.
        rt.node("body/pant").setVisible(shown);
        ASSERT_TRUE(rt.click(row.action));
        const bool expected =
            row.after == PantAfter::Unchanged ? shown : row.after == PantAfter::Shown;
        EXPECT_EQ(rt.node("body/pant").visible(), expected) << "pant was " << shown;
      }
    }
  }
}

TEST(GarmentPick, WearsOneItemPerSlotInItsDrawnColours) {
  DollRuntime rt;
  ASSERT_TRUE(rt.load(Variant::A));
  // The colour goes to the top just picked, and the tint sits on that one item, not on the whole
  // slot.
  clickAll(rt, {"btns/dress_1", "brder/dress_1_3", "brder/c_22"});
  EXPECT_EQ(rt.node("body/tops/dress_3").tint(), (Tint{255, 0, 0}));
  // Top 5 replaces top 3; top 3 picked again comes back without its colour.
  clickAll(rt, {"brder/dress_1_5"});
  EXPECT_EQ(shownItems(rt, "body/tops/dress_", 6), V{5});
  // Being replaced does not clear a tint; the hidden top 3 stays red until it is picked again.
  EXPECT_EQ(rt.node("body/tops/dress_3").tint(), (Tint{255, 0, 0}));
  // Blue goes to top 5, then the pick clears only the tint of top 3. `cl` follows the picked item
  // and becomes zero as well.
  clickAll(rt, {"brder/c_20", "brder/dress_1_3"});
  EXPECT_EQ(shownItems(rt, "body/tops/dress_", 6), V{3});
  EXPECT_EQ(rt.node("body/tops/dress_3").tint(), (Tint{0, 0, 0}));
  EXPECT_EQ(rt.node("body/tops/dress_5").tint(), (Tint{0, 0, 255}));
  EXPECT_EQ(rt.cl(), (Tint{0, 0, 0}));
  // The worn one-piece and a bottom stay on beside the top.
  clickAll(rt, {"btns/dress_2", "brder/dress_2_4", "btns/dress_1", "brder/dress_1_2"});
  // One-piece 1 is worn from the start in A; picking a bottom or a top does not take it off.
  EXPECT_EQ(shownItems(rt, "body/dress_3/dress_", 6), V{1});
  EXPECT_EQ(shownItems(rt, "body/bottoms/dress_", 6), V{4});
  EXPECT_EQ(shownItems(rt, "body/tops/dress_", 6), V{2});
}

TEST(GarmentPick, ShoesAndSocksClearTheirWholeLayer) {
  for (const char* kind : {"shoes", "socks"}) {
    SCOPED_TRACE(kind);
    // A std::string, because two C strings cannot be joined with +.
    const std::string k = kind;
    DollRuntime rt;
    ASSERT_TRUE(rt.load(Variant::B));
    clickAll(rt, {"btns/" + k, "brder/" + k + "_2", "brder/c_20"});
    EXPECT_EQ(rt.node("body/" + k).tint(), (Tint{0, 0, 255}));
    // The tint sits on the layer, not on the pair.
    EXPECT_EQ(rt.node("body/" + k + "/" + k + "_2").tint(), (Tint{0, 0, 0}));
    // Picking another pair clears the tint of the layer, and with it the colour that the former
    // pair was shown in.
    clickAll(rt, {"brder/" + k + "_4"});
    EXPECT_EQ(rt.node("body/" + k).tint(), (Tint{0, 0, 0}));
    EXPECT_EQ(shownItems(rt, "body/" + k + "/" + k + "_", 4), V{4});
    // Taking the pair off leaves the layer itself shown.
    clickAll(rt, {"body/" + k + "/" + k + "_4"});
    EXPECT_TRUE(rt.node("body/" + k).visible());
  }
}

TEST(Accessories, AnySubsetKeepsItsColours) {
  DollRuntime rt;
  ASSERT_TRUE(rt.load(Variant::A));
  clickAll(rt, {"btns/accs", "brder/accs_5", "brder/c_38"});
  // Accessory 2 is worn from the start in A, and a pick adds to it instead of replacing it. The
  // extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(shownItems(rt, "body/accs_", 6), (V{2, 5}));
  EXPECT_EQ(rt.node("body/accs_5").tint(), (Tint{0, 255, 0}));
  // Picking a worn accessory leaves it on: if the pick toggled it off, the click on the doll right
  // after would find nothing and fail.
  clickAll(rt, {"brder/accs_5", "body/accs_5"});
  EXPECT_EQ(shownItems(rt, "body/accs_", 6), V{2});
  clickAll(rt, {"brder/accs_5"});
  // Unlike a garment, an accessory comes back with its old tint, and `cl` holds that tint rather
  // than zero.
  EXPECT_EQ(rt.node("body/accs_5").tint(), (Tint{0, 255, 0}));
  EXPECT_EQ(rt.cl(), (Tint{0, 255, 0}));
}

TEST(Accessories, VariantBWearsAccessoryOneWithItsPartner) {
  DollRuntime rt;
  ASSERT_TRUE(rt.load(Variant::B));
  // Accessory 1 is worn from the start in B, and taking it off hides accs_7 with it.
  clickAll(rt, {"body/accs_1"});
  EXPECT_FALSE(rt.node("body/accs_7").visible());
  EXPECT_FALSE(rt.click("body/accs_7"));
  clickAll(rt, {"btns/accs", "brder/accs_1"});
  EXPECT_TRUE(rt.node("body/accs_7").visible());
  // A click on the partner itself does nothing on the doll.
  clickAll(rt, {"body/accs_7"});
  EXPECT_EQ(shownItems(rt, "body/accs_", 7), (V{1, 7}));
}

TEST(Hairstyle, LayersAreChosenIndependently) {
  DollRuntime rt;
  ASSERT_TRUE(rt.load(Variant::A));
  // The hair category is open after loading, so this colour reaches bangs and back hair without a
  // category click.
  rt.click("brder/c_11");
  clickAll(rt, {"brder/bang03", "brder/hair04"});  // h3, then h10
  EXPECT_EQ(shownItems(rt, "body/bang/hair_", 6), V{3});
  EXPECT_EQ(shownItems(rt, "body/hair/hair_", 6), V{4});
  // Each highlight clip follows its own layer: frame 3 with bangs 3, frame 4 with back hair 4.
  EXPECT_EQ(rt.node("body/bang_hl").currentFrame(), 3);
  EXPECT_EQ(rt.node("body/hair_hl").currentFrame(), 4);
  // The colour sits on the layers and survives the change of style.
  EXPECT_EQ(rt.node("body/bang").tint(), (Tint{255, 165, 0}));
  EXPECT_EQ(rt.node("body/hair").tint(), (Tint{255, 165, 0}));
}

TEST(Hairstyle, VariantBMovesItsThreeClipsAndKeepsAHiddenHighlight) {
  DollRuntime rt;
  ASSERT_TRUE(rt.load(Variant::B));
  // The highlight is hidden before the style changes, to show that a hidden clip moves to frame 4
  // too; otherwise the toggle would later bring back the old style.
  clickAll(rt, {"btns/hair_2", "brder/hair_2_del", "btns/hair_1", "brder/bang04"});
  for (const char* clip : {"body/bang/bang_color", "body/bang/bang_shades", "body/bang/bang_hl"}) {
    EXPECT_EQ(rt.node(clip).currentFrame(), 4) << clip;
  }
  EXPECT_FALSE(rt.node("body/bang/bang_hl").visible());
  clickAll(rt, {"btns/hair_2", "brder/hair_2_ok"});
  EXPECT_TRUE(rt.node("body/bang/bang_hl").visible());
}

TEST(Toggles, ShowAndHideTheHighlightsAndEyeShadows) {
  DollRuntime rt;
  ASSERT_TRUE(rt.load(Variant::C));
  // Hiding comes first, so that showing them afterwards is a real change of state.
  clickAll(rt, {"btns/hair_2", "brder/hair_2_del", "btns/eye_2", "brder/eye_2_del"});
  for (const char* n :
       {"body/hair_hl", "body/bang_hl", "body/eyes/eyeshadow01", "body/eyes/eyeshadow02"}) {
    EXPECT_FALSE(rt.node(n).visible()) << n;
  }
  // The eye shadow category is still open from the clicks above; the highlights need theirs opened
  // again.
  clickAll(rt, {"brder/eye_2_ok", "btns/hair_2", "brder/hair_2_ok"});
  for (const char* n :
       {"body/hair_hl", "body/bang_hl", "body/eyes/eyeshadow01", "body/eyes/eyeshadow02"}) {
    EXPECT_TRUE(rt.node(n).visible()) << n;
  }
}

TEST(Lips, ShapeAndTeethMoveTogetherAndKeepTheColour) {
  DollRuntime rt;
  ASSERT_TRUE(rt.load(Variant::A));
  // The colour comes before the shape, so the tint checked below has outlived a shape change,
  // whereas a garment pick would have cleared it.
  clickAll(rt, {"btns/lips", "brder/c_5", "brder/lips04"});
  EXPECT_EQ(rt.node("body/lips").currentFrame(), 4);
  EXPECT_EQ(rt.node("body/teeth").currentFrame(), 4);
  EXPECT_EQ(rt.node("body/lips").tint(), (Tint{220, 20, 60}));
}

TEST(OutfitReset, UndressesTheDollAndKeepsTheColours) {
  for (Variant v : {Variant::A, Variant::B}) {
    SCOPED_TRACE(dressup::variantName(v));
    DollRuntime rt;
    ASSERT_TRUE(rt.load(v));
    // Each colour goes to the category open at that moment. The first, c_27, reaches the hair
    // because that category is open after loading.
    clickAll(rt,
             {"brder/c_27", "brder/bang05", "btns/lips", "brder/lips02", "brder/c_9", "btns/skins",
              "brder/c_42", "btns/backs", "brder/c_18", "btns/eye_1", "brder/c_16", "btns/socks",
              "brder/socks_3", "btns/accs", "brder/accs_6", "btns/dress_1", "brder/dress_1_4"});
    clickAll(rt, {"btns/del"});

    // The shared number 6 covers these five runs; the socks have 4 items and are read separately
    // below.
    for (const char* run : {"body/tops/dress_", "body/bottoms/dress_", "body/dress_3/dress_",
                            "body/shoes/shoes_", "body/accs_"}) {
      EXPECT_EQ(shownItems(rt, run, 6), V{}) << run;
    }
    EXPECT_EQ(shownItems(rt, "body/socks/socks_", 4), V{});
    EXPECT_TRUE(rt.node("body/pant").visible());
    EXPECT_EQ(rt.node("body/lips").currentFrame(), 1);
    // The lips lose their tint along with their shape and `cl` goes back to zero, while
    // background, eyes, hair and skin keep the colours given above.
    EXPECT_EQ(rt.node("body/lips").tint(), (Tint{0, 0, 0}));
    EXPECT_EQ(rt.cl(), (Tint{0, 0, 0}));
    EXPECT_EQ(rt.node("backs").tint(), (Tint{70, 130, 180}));
    EXPECT_EQ(rt.node("body/eyes/eye01").tint(), (Tint{0, 255, 255}));
    // The open category stays.
    EXPECT_TRUE(rt.node("brder/dress_1_1").visible());
    // The variants build hair and skin from different nodes: A has separate layers with highlight
    // clips and teeth, B has three clips under body/bang and a body_color node.
    if (v == Variant::A) {
      EXPECT_EQ(shownItems(rt, "body/bang/hair_", 6), V{1});
      EXPECT_EQ(shownItems(rt, "body/hair/hair_", 6), V{1});
      EXPECT_EQ(rt.node("body/hair_hl").currentFrame(), 1);
      EXPECT_EQ(rt.node("body/bang_hl").currentFrame(), 1);
      EXPECT_EQ(rt.node("body/teeth").currentFrame(), 1);
      EXPECT_EQ(rt.node("body/bang").tint(), (Tint{255, 215, 0}));
      EXPECT_EQ(rt.node("body/body").tint(), (Tint{225, 170, 140}));
    } else {
      // The partner has to go with accessory 1, and the loop above does not see it because it
      // stops at accs_6.
      EXPECT_FALSE(rt.node("body/accs_7").visible());
      for (const char* clip :
           {"body/bang/bang_color", "body/bang/bang_shades", "body/bang/bang_hl"}) {
        EXPECT_EQ(rt.node(clip).currentFrame(), 1) << clip;
      }
      // The style returns to frame 1 but the colour of the hair clip stays, as it does on the
      // layers of A.
      EXPECT_EQ(rt.node("body/bang/bang_color").tint(), (Tint{255, 215, 0}));
      EXPECT_EQ(rt.node("body/body/body_color").tint(), (Tint{225, 170, 140}));
    }
  }
}

}  // namespace
