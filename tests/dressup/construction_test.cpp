// Construction of the screen: the start state of each variant, the click wiring by handler name,
// and the refusal of scenes that lack a node of their variant's rig.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/support/rig_fixture.hpp"

namespace {

using dressup::Variant;
using test::DollRuntime;
using test::shownItems;
using V = std::vector<int>;

struct StartCase {
  Variant variant;
  V tops, bottoms, onePieces, shoes, socks, accessories;
};

void PrintTo(const StartCase& c, std::ostream* os) {
  *os << dressup::variantName(c.variant);
}

class StartState : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartState, MatchesTheVariantsTable) {
  const StartCase& c = GetParam();
  DollRuntime rt;
  ASSERT_TRUE(rt.load(c.variant));
  const bool layered = c.variant != Variant::B;

  EXPECT_TRUE(rt.node("_on").visible());
  EXPECT_FALSE(rt.node("_stop").visible());
  EXPECT_EQ(rt.node("body/lips").currentFrame(), 1);
  if (layered) {
    for (const char* clip : {"body/teeth", "body/hair_hl", "body/bang_hl"}) {
      EXPECT_EQ(rt.node(clip).currentFrame(), 1) << clip;
    }
    EXPECT_EQ(shownItems(rt, "body/hair/hair_", 6), V{1});
    EXPECT_EQ(shownItems(rt, "body/bang/hair_", 6), V{1});
  } else {
    for (const char* clip :
         {"body/bang/bang_color", "body/bang/bang_shades", "body/bang/bang_hl"}) {
      EXPECT_EQ(rt.node(clip).currentFrame(), 1) << clip;
    }
    EXPECT_TRUE(rt.node("body/accs_7").visible());
  }
  EXPECT_EQ(rt.cl(), (platform::Tint{0, 0, 0}));
  EXPECT_EQ(rt.node("backs").tint(), (platform::Tint{0, 0, 0}));
  EXPECT_FALSE(rt.node("btns/for_back").visible());

  EXPECT_EQ(shownItems(rt, "body/tops/dress_", 6), c.tops);
  EXPECT_EQ(shownItems(rt, "body/bottoms/dress_", 6), c.bottoms);
  EXPECT_EQ(shownItems(rt, "body/dress_3/dress_", 6), c.onePieces);
  EXPECT_EQ(shownItems(rt, "body/shoes/shoes_", 6), c.shoes);
  EXPECT_EQ(shownItems(rt, "body/socks/socks_", 4), c.socks);
  EXPECT_EQ(shownItems(rt, "body/accs_", 6), c.accessories);
  for (const char* shown : {"body/pant", "btns", "brder"}) {
    EXPECT_TRUE(rt.node(shown).visible()) << shown;
  }

  // The hairstyle group is open and only it.
  EXPECT_EQ(shownItems(rt, "brder/bang0", 6), (V{1, 2, 3, 4, 5, 6}));
  if (layered) {
    EXPECT_EQ(shownItems(rt, "brder/hair0", 6), (V{1, 2, 3, 4, 5, 6}));
  }
  for (const char* hidden :
       {"brder/hair_2_ok", "brder/hair_2_del", "brder/eye_1", "brder/eye_2_ok", "brder/eye_2_del",
        "brder/lips01", "brder/dress_1_1", "brder/dress_2_6", "brder/dress_3_1", "brder/shoes_1",
        "brder/socks_4", "brder/accs_1", "brder/body", "brder/bg"}) {
    EXPECT_FALSE(rt.node(hidden).visible()) << hidden;
  }
  // The construction leaves the master volume alone.
  EXPECT_EQ(rt.mixer.masterVolume(), 1);
}

INSTANTIATE_TEST_SUITE_P(Variants, StartState,
                         ::testing::Values(StartCase{Variant::A, {}, {}, {1}, {1}, {}, {2}},
                                           StartCase{Variant::B, {1}, {1}, {}, {1}, {}, {1}},
                                           StartCase{Variant::C, {}, {}, {4}, {1}, {}, {2}}));

// Every subscription of the screen, by node path.
std::map<std::string, std::vector<std::string>> wiring(const DollRuntime& rt) {
  std::map<std::string, std::vector<std::string>> byPath;
  std::vector<const platform::Node*> todo{&rt.root()};
  while (!todo.empty()) {
    const platform::Node* n = todo.back();
    todo.pop_back();
    for (const auto& s : n->clickHandlers()) {
      if (s.id.owner == &rt.vanity())
        byPath[platform::pathFrom(rt.root(), *n)].push_back(s.id.name);
    }
    for (const auto& c : n->children()) todo.push_back(c.get());
  }
  return byPath;
}

TEST(Wiring, EveryButtonRunsTheHandlerOfItsName) {
  for (Variant v : {Variant::A, Variant::B, Variant::C}) {
    SCOPED_TRACE(dressup::variantName(v));
    DollRuntime rt;
    ASSERT_TRUE(rt.load(v));
    const auto byPath = wiring(rt);
    std::set<std::string> names;
    for (const auto& [path, handlers] : byPath) {
      ASSERT_EQ(handlers.size(), 1u) << path;
      EXPECT_TRUE(names.insert(handlers[0]).second) << "twice: " << handlers[0];
    }
    EXPECT_EQ(names.size(), v == Variant::B ? 152u : 158u);

    std::map<std::string, std::string> expected = {
        {"_on", "_on_"},
        {"_stop", "_stop_"},
        {"brder/bang01", "h1"},
        {"brder/bang06", "h6"},
        {"brder/c_1", "c_1"},
        {"brder/c_48", "c_48"},
        {"brder/hair_2_ok", "hair_2_ok"},
        {"brder/eye_2_del", "eye_2_del"},
        {"brder/lips05", "lips_5"},
        {"brder/dress_1_3", "dress_1_3"},
        {"brder/dress_3_6", "dress_3_6"},
        {"brder/socks_4", "socks_4"},
        {"body/tops/dress_3", "dress_1_3_vis"},
        {"body/bottoms/dress_1", "dress_2_1_vis"},
        {"body/dress_3/dress_6", "dress_3_6_vis"},
        {"body/shoes/shoes_2", "shoes_2_vis"},
        {"body/socks/socks_4", "socks_4_vis"},
        {"body/accs_6", "accs_6_vis"},
        {"btns/hair_1", "hair1"},
        {"btns/eye_2", "eye2"},
        {"btns/backs", "bgd"},
        {"btns/skins", "skins"},
        {"btns/shuffle", "shuffle_"},
        {"btns/ok", "forward"},
        {"btns/for_back", "back"},
        {"btns/del", "main_del"},
    };
    if (v != Variant::B) {
      expected["brder/hair01"] = "h7";
      expected["brder/hair06"] = "h12";
    }
    for (const auto& [path, name] : expected) {
      auto it = byPath.find(path);
      ASSERT_NE(it, byPath.end()) << path;
      EXPECT_EQ(it->second[0], name) << path;
    }
    for (const char* marker : {"brder/eye_1", "brder/body", "brder/bg", "body/accs_7"}) {
      EXPECT_EQ(byPath.count(marker), 0u) << marker;
    }
    if (v == Variant::B) {
      EXPECT_EQ(names.count("h7"), 0u);
    }
  }
}

TEST(Clicks, AHiddenButtonTakesNoClick) {
  DollRuntime rt;
  ASSERT_TRUE(rt.load(Variant::A));
  // The tops group is closed and top 2 not worn: neither the button nor the item takes a click.
  EXPECT_FALSE(rt.click("brder/dress_1_2"));
  EXPECT_FALSE(rt.click("body/tops/dress_2"));
  EXPECT_EQ(shownItems(rt, "body/tops/dress_", 6), V{});
  // Inside a hidden panel, a shown swatch takes nothing either.
  rt.click("btns/ok");
  EXPECT_FALSE(rt.click("brder/c_5"));
  EXPECT_EQ(rt.cl(), (platform::Tint{0, 0, 0}));
}

struct RefusalCase {
  const char* name;
  Variant variant;
  test::RigOptions options;
  std::vector<std::string> messages;
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, NamesEveryMissingOrWrongNode) {
  const RefusalCase& c = GetParam();
  DollRuntime rt;
  EXPECT_EQ(rt.refusals(c.variant, c.options), c.messages);
  // Refused scenes are never constructed; complete ones are.
  EXPECT_EQ(rt.load(c.variant, c.options) == nullptr, !c.messages.empty());
}

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

test::RigOptions without(const char* path) {
  test::RigOptions o;
  o.without = path;
  return o;
}
test::RigOptions shortClip(const char* path, int frames) {
  test::RigOptions o;
  o.shortClip = path;
  o.shortFrames = frames;
  return o;
}
test::RigOptions saying(const char* variant) {
  test::RigOptions o;
  o.variantText = variant;
  return o;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    ::testing::Values(
        RefusalCase{"complete_A", Variant::A, {}, {}},
        RefusalCase{"complete_B", Variant::B, {}, {}},
        RefusalCase{"complete_C", Variant::C, {}, {}},
        RefusalCase{
            "A_teeth", Variant::A, without("body/teeth"), {"variant A: missing body/teeth"}},
        RefusalCase{"B_bang_hl",
                    Variant::B,
                    without("body/bang/bang_hl"),
                    {"variant B: missing body/bang/bang_hl"}},
        RefusalCase{
            "B_accs_7", Variant::B, without("body/accs_7"), {"variant B: missing body/accs_7"}},
        RefusalCase{"C_hair_button",
                    Variant::C,
                    without("brder/hair04"),
                    {"variant C: missing brder/hair04"}},
        RefusalCase{
            "A_swatch", Variant::A, without("brder/c_48"), {"variant A: missing brder/c_48"}},
        RefusalCase{"B_play1", Variant::B, without("play1"), {"variant B: missing play1"}},
        // Nodes inside a missing one are not listed one by one.
        RefusalCase{
            "A_whole_layer", Variant::A, without("body/socks"), {"variant A: missing body/socks"}},
        RefusalCase{"A_lips_frames",
                    Variant::A,
                    shortClip("body/lips", 3),
                    {"variant A: body/lips has 3 frames, needs 5"}},
        RefusalCase{"B_hl_frames",
                    Variant::B,
                    shortClip("body/bang/bang_color", 0),
                    {"variant B: body/bang/bang_color has 0 frames, needs 6"}},
        RefusalCase{"missing_variant", Variant::A, saying(""), {"missing variant"}},
        RefusalCase{"unknown_variant", Variant::A, saying("D"), {"unknown variant \"D\""}},
        RefusalCase{"odd_variant",
                    Variant::A,
                    saying("a\n\x1b[2J"),
                    {"unknown variant \"a\\x0a\\x1b[2J\""}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
