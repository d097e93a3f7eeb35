// The shuffle: how draws become choices and offsets, how many draws each strategy makes, which
// node each colour lands on in order, and what every shuffle leaves worn.
#include <gtest/gtest.h>

#include <cmath>

#include "dressup/shuffle.hpp"
#include "tests/support/rig_fixture.hpp"

namespace {

using dressup::Variant;
using platform::Tint;
using test::DollRuntime;
using test::drawFor;
using test::drawForOffset;
using test::shownItems;
using V = std::vector<int>;

// ASSERT_TRUE returns only from this helper, so a failed click skips the rest of the list while
// the calling test runs on.
void clickAll(DollRuntime& rt, const std::vector<std::string>& paths) {
  for (const auto& p : paths) ASSERT_TRUE(rt.click(p)) << p;
}

TEST(Draws, BecomeIndexesAndOffsetsOnTheList) {
  // The largest double below 1 stands for the top of the range of draws; it has to give the last
  // entry, not one past it.
  const double belowOne = std::nextafter(1.0, 0.0);
  // Lists of 4 to 7 entries occur in the scripted shuffles below; 400 is the number of whole
  // offsets from -150 to 249.
  for (int entries : {4, 5, 6, 7, 400}) {
    EXPECT_EQ(dressup::chooseIndex(0.0, entries), 0);
    EXPECT_EQ(dressup::chooseIndex(belowOne, entries), entries - 1);
    // Integer division rounds down as the index must: half of 5 entries gives 2, half of 7 gives
    // 3.
    EXPECT_EQ(dressup::chooseIndex(0.5, entries), entries / 2);
    // Draws the headless driver may queue stay on the list.
    EXPECT_EQ(dressup::chooseIndex(1.0, entries), entries - 1);
    EXPECT_EQ(dressup::chooseIndex(7.5, entries), entries - 1);
    EXPECT_EQ(dressup::chooseIndex(-0.25, entries), 0);
    // NaN compares false with every number, so a clamp built from comparisons alone could let it
    // through; index 0 is required.
    EXPECT_EQ(dressup::chooseIndex(std::nan(""), entries), 0);
  }
  // A fraction built for one entry has to lead back to it: 3/7 is rounded in double, and the
  // product with 7 must not drop to 2.
  EXPECT_EQ(dressup::chooseIndex(3.0 / 7.0, 7), 3);
  // An offset is an index on 400 values shifted by -150: a draw of 0.5 is index 200 and so offset
  // 50, and 1.0 stops at index 399, offset 249.
  EXPECT_EQ(dressup::offsetFrom(0.0), -150);
  EXPECT_EQ(dressup::offsetFrom(belowOne), 249);
  EXPECT_EQ(dressup::offsetFrom(0.5), 50);
  EXPECT_EQ(dressup::offsetFrom(1.0), 249);
}

struct CountCase {
  Variant variant;
  // Odd strategies put on a one-piece, even ones a top and a bottom. Strategies 0 and 1 colour
  // matching nodes in pairs, 2 and 3 colour each of them separately.
  int strategy;  // index on the strategy list
  // One draw for the strategy, one per choice and three per colour: variant A with strategy 0
  // makes 1 + 7 + 13 * 3 = 47.
  int draws;
};

// GoogleTest finds this overload through the namespace of the type; without it a failing case
// would be printed as raw bytes.
void PrintTo(const CountCase& c, std::ostream* os) {
  *os << dressup::variantName(c.variant) << " strategy " << c.strategy;
}

class DrawCount : public ::testing::TestWithParam<CountCase> {};

// The choices a strategy makes; the last three are always shoes, socks, accessory.
int choicesOf(Variant v, int strategy) {
  // A and C choose bangs and back hair separately, B makes one hair choice, hence 7 against 6. A
  // one-piece is one choice in place of top and bottom, so strategy 1 makes 6 choices in A and 5
  // in B.
  const bool onePiece = strategy % 2 == 1;
  return (v == Variant::B ? 6 : 7) - (onePiece ? 1 : 0);
}

// Draws taken by one shuffle, with the given draws in front and 0.5 for the rest.
int drawsTaken(Variant v, const std::vector<double>& front) {
  DollRuntime rt;
  EXPECT_TRUE(rt.load(v));
  std::vector<double> draws = front;
  // 200 is well above the largest count in the table, 59, so the queue cannot run dry and what is
  // left in it tells how many draws were taken.
  draws.resize(200, 0.5);
  rt.queueDraws(draws);
  EXPECT_TRUE(rt.click("btns/shuffle"));
  // The layers must stay visible even when the choice was no shoes or no socks, because they carry
  // the colour.
  EXPECT_TRUE(rt.node("body/shoes").visible());
  EXPECT_TRUE(rt.node("body/socks").visible());
  return static_cast<int>(200 - rt.queuedDraws());
}

TEST_P(DrawCount, FollowsTheStrategyAndVariant) {
  const CountCase& c = GetParam();
  const int choices = choicesOf(c.variant, c.strategy);
  // Slot 0 is the strategy and choice n sits in slot n. With 7 choices, shoes are slot 5, socks
  // slot 6 and the accessory slot 7.
  std::vector<double> front(static_cast<std::size_t>(1 + choices), 0.5);
  front[0] = drawFor(c.strategy, 4);
  // 0.5 puts on accessory 4.
  EXPECT_EQ(drawsTaken(c.variant, front), c.draws);
  // No accessory: one colour fewer.
  auto noAccessory = front;
  // Entry 6 of 7 comes after the six accessories and means none. Its colour is then not drawn at
  // all, so 47 draws become 44.
  noAccessory[static_cast<std::size_t>(choices)] = drawFor(6, 7);
  EXPECT_EQ(drawsTaken(c.variant, noAccessory), c.draws - 3);
  // No shoes and no socks: the layers are coloured all the same.
  auto barefoot = front;
  // The last entry means none here too: 6 of 7 for the shoes, 4 of 5 for the socks. Only the pairs
  // are left out, not the colours of their layers, so the count holds.
  barefoot[static_cast<std::size_t>(choices - 2)] = drawFor(6, 7);
  barefoot[static_cast<std::size_t>(choices - 1)] = drawFor(4, 5);
  EXPECT_EQ(drawsTaken(c.variant, barefoot), c.draws);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DrawCount,
    ::testing::Values(CountCase{Variant::A, 0, 47}, CountCase{Variant::A, 1, 43},
                      CountCase{Variant::A, 2, 59}, CountCase{Variant::A, 3, 55},
                      CountCase{Variant::C, 0, 47}, CountCase{Variant::C, 1, 43},
                      CountCase{Variant::C, 2, 59}, CountCase{Variant::C, 3, 55},
                      CountCase{Variant::B, 0, 46}, CountCase{Variant::B, 1, 42},
                      CountCase{Variant::B, 2, 52}, CountCase{Variant::B, 3, 48}));

// Colour k of a scripted shuffle: three offsets no other colour has.
Tint colour(int k) {
  // The tests here queue at most 16 colours, so red runs from -150 to -135, green from 100 to 115
  // and blue from 249 to 234. The runs do not overlap, so swapped channels are noticed as well as
  // swapped steps.
  return {-150 + k, 100 + k, 249 - k};
}

void queueColours(DollRuntime& rt, int count) {
  // Draws are taken from the front of the queue, red, green, blue for each colour, so this has to
  // be called after the strategy and the choices are queued.
  for (int k = 0; k < count; ++k) {
    const Tint t = colour(k);
    rt.queueDraws({drawForOffset(t.r), drawForOffset(t.g), drawForOffset(t.b)});
  }
}

struct ScriptCase {
  // Becomes part of the generated test name, so it may hold only letters, digits and underscores
  // and must be unique.
  const char* name;
  Variant variant;
  int strategy;
  std::vector<std::pair<int, int>> choices;     // (index, entries) in the strategy's order
  // Nodes in one inner list share a colour, and so share its three draws.
  std::vector<std::vector<std::string>> steps;  // the nodes of each colour, in order
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
  *os << c.name;
}

class ScriptedShuffle : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptedShuffle, ColoursLandInOrder) {
  const ScriptCase& c = GetParam();
  DollRuntime rt;
  ASSERT_TRUE(rt.load(c.variant));
  // The order of queueing is the script: first the strategy, then its choices, then the colours.
  rt.queueDraws({drawFor(c.strategy, 4)});
  for (auto [index, entries] : c.choices) rt.queueDraws({drawFor(index, entries)});
  queueColours(rt, static_cast<int>(c.steps.size()));
  ASSERT_TRUE(rt.click("btns/shuffle"));
  EXPECT_EQ(rt.queuedDraws(), 0u) << "every queued draw taken";
  for (std::size_t k = 0; k < c.steps.size(); ++k) {
    for (const auto& node : c.steps[k]) {
      EXPECT_EQ(rt.node(node).tint(), colour(static_cast<int>(k))) << node << ", colour " << k;
    }
  }
  // `cl` is left at the last colour drawn, which is that of the last garment.
  EXPECT_EQ(rt.cl(), colour(static_cast<int>(c.steps.size()) - 1));
}

using S = std::vector<std::vector<std::string>>;
// In each case these five nodes come after the lips and before the accessory and the garments.
// Each takes a colour of its own, `pant` included, although a shuffle leaves it hidden.
const std::vector<std::string> kTail4 = {"body/shoes", "body/socks", "body/eyebrows", "body/pant",
                                         "body/pant_1"};

// The head is taken by value because it is extended in place; the five shared nodes become five
// steps of one node each.
S join(S head, const S& rest) {
  for (const auto& n : kTail4) head.push_back({n});
  head.insert(head.end(), rest.begin(), rest.end());
  return head;
}

// An index is one less than the item it puts on. Two-piece strategies choose hair first, then top
// and bottom, so {4, 6} and {5, 6} in the first case give tops/dress_5 and bottoms/dress_6.
// One-piece strategies choose the dress first, so the leading {5, 6} of the C case gives
// dress_3/dress_6. Shoes, socks and accessory follow. {6, 7} at the end of A_two_piece_each means
// no accessory, so its list has no such step and 9 + 5 + 2 = 16 colours are drawn.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedShuffle,
    ::testing::Values(
        ScriptCase{"A_two_piece_pairs",
                   Variant::A,
                   0,
                   {{2, 6}, {3, 6}, {4, 6}, {5, 6}, {1, 7}, {0, 5}, {3, 7}},
                   join({{"body/bang", "body/hair"},
                         {"body/hair_hl", "body/bang_hl"},
                         {"body/eyes/eye01", "body/eyes/eye02"},
                         {"body/eyes/eyeshadow01", "body/eyes/eyeshadow02"},
                         {"body/lips"}},
                        {{"body/accs_4"}, {"body/tops/dress_5"}, {"body/bottoms/dress_6"}})},
        ScriptCase{"A_two_piece_each",
                   Variant::A,
                   2,
                   {{0, 6}, {5, 6}, {0, 6}, {0, 6}, {6, 7}, {4, 5}, {6, 7}},
                   join({{"body/hair"},
                         {"body/bang"},
                         {"body/bang_hl"},
                         {"body/hair_hl"},
                         {"body/eyes/eye01"},
                         {"body/eyes/eye02"},
                         {"body/eyes/eyeshadow01"},
                         {"body/eyes/eyeshadow02"},
                         {"body/lips"}},
                        {{"body/tops/dress_1"}, {"body/bottoms/dress_1"}})},
        ScriptCase{"C_one_piece_pairs",
                   Variant::C,
                   1,
                   {{5, 6}, {0, 6}, {1, 6}, {3, 7}, {3, 5}, {0, 7}},
                   join({{"body/bang", "body/hair"},
                         {"body/hair_hl", "body/bang_hl"},
                         {"body/eyes/eye01", "body/eyes/eye02"},
                         {"body/eyes/eyeshadow01", "body/eyes/eyeshadow02"},
                         {"body/lips"}},
                        {{"body/accs_1"}, {"body/dress_3/dress_6"}})},
        ScriptCase{"B_two_piece_pairs",
                   Variant::B,
                   0,
                   {{3, 6}, {2, 6}, {1, 6}, {0, 7}, {1, 5}, {0, 7}},
                   join({{"body/bang/bang_color"},
                         {"body/bang/bang_hl"},
                         {"body/eyes/eye01", "body/eyes/eye02"},
                         {"body/eyes/eyeshadow01", "body/eyes/eyeshadow02"},
                         {"body/lips"}},
                        {{"body/accs_1"}, {"body/tops/dress_3"}, {"body/bottoms/dress_2"}})},
        ScriptCase{"B_one_piece_each",
                   Variant::B,
                   3,
                   {{2, 6}, {4, 6}, {0, 7}, {0, 5}, {5, 7}},
                   join({{"body/bang/bang_color"},
                         {"body/bang/bang_hl"},
                         {"body/eyes/eye01"},
                         {"body/eyes/eye02"},
                         {"body/eyes/eyeshadow01"},
                         {"body/eyes/eyeshadow02"},
                         {"body/lips"}},
                        {{"body/accs_6"}, {"body/dress_3/dress_3"}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Shuffle, ScriptedVariantADressesAndKeepsWhatItMustNotTouch) {
  DollRuntime rt;
  ASSERT_TRUE(rt.load(Variant::A));
  // Each click sets a state that is checked after the shuffle. A colour goes to the category
  // opened just before it, so the order of the pairs matters, and `btns/socks` comes last to leave
  // that category open.
  clickAll(rt, {"btns/dress_3", "brder/c_22", "btns/skins", "brder/c_41", "btns/backs",
                "brder/c_18", "btns/accs", "brder/accs_5", "btns/hair_2", "brder/hair_2_del",
                "btns/eye_2", "brder/eye_2_del", "btns/lips", "brder/lips03", "btns/socks"});
  rt.node("body").setScaleX(1.5);
  rt.queueDraws({drawFor(0, 4)});
  for (auto [index, entries] :
       std::vector<std::pair<int, int>>{{2, 6}, {3, 6}, {4, 6}, {5, 6}, {1, 7}, {0, 5}, {3, 7}}) {
    rt.queueDraws({drawFor(index, entries)});
  }
  // Five steps for hair, eyes and lips, five shared ones, then accessory, top and bottom make 13
  // colours.
  queueColours(rt, 13);
  ASSERT_TRUE(rt.click("btns/shuffle"));
  EXPECT_EQ(rt.queuedDraws(), 0u);

  // V{3} is a list holding the number 3, not three zeros. Choice {2, 6} gives bangs 3, {3, 6} back
  // hair 4, and the highlight frames follow their own layer.
  EXPECT_EQ(shownItems(rt, "body/bang/hair_", 6), V{3});
  EXPECT_EQ(shownItems(rt, "body/hair/hair_", 6), V{4});
  EXPECT_EQ(rt.node("body/bang_hl").currentFrame(), 3);
  EXPECT_EQ(rt.node("body/hair_hl").currentFrame(), 4);
  EXPECT_EQ(shownItems(rt, "body/tops/dress_", 6), V{5});
  EXPECT_EQ(shownItems(rt, "body/bottoms/dress_", 6), V{6});
  EXPECT_EQ(shownItems(rt, "body/dress_3/dress_", 6), V{});
  EXPECT_EQ(shownItems(rt, "body/shoes/shoes_", 6), V{2});
  EXPECT_EQ(shownItems(rt, "body/socks/socks_", 4), V{1});
  EXPECT_EQ(shownItems(rt, "body/accs_", 6), V{4});
  EXPECT_FALSE(rt.node("body/pant").visible());
  // Coloured though hidden: the five head steps are colours 0 to 4 and `pant` is the fourth shared
  // node, so it takes colour 8.
  EXPECT_EQ(rt.node("body/pant").tint(), colour(8));
  EXPECT_EQ(rt.node("body/tops/dress_5").tint(), colour(11));
  EXPECT_EQ(rt.node("body/bottoms/dress_6").tint(), colour(12));

  // Untouched: the one-piece it took off, skin, background, lip shape, hidden highlights and
  // eye shadows, the open category, the zoom.
  EXPECT_EQ(rt.node("body/dress_3/dress_1").tint(), (Tint{255, 0, 0}));
  EXPECT_EQ(rt.node("body/body").tint(), (Tint{240, 200, 185}));
  EXPECT_EQ(rt.node("body/head").tint(), (Tint{240, 200, 185}));
  EXPECT_EQ(rt.node("backs").tint(), (Tint{70, 130, 180}));
  EXPECT_EQ(rt.node("body/lips").currentFrame(), 3);
  EXPECT_EQ(rt.node("body/teeth").currentFrame(), 3);
  // Hidden highlights and eye shadows still take their colours in the shuffle; only their
  // visibility is left alone.
  for (const char* hidden :
       {"body/hair_hl", "body/bang_hl", "body/eyes/eyeshadow01", "body/eyes/eyeshadow02"}) {
    EXPECT_FALSE(rt.node(hidden).visible()) << hidden;
  }
  EXPECT_TRUE(rt.node("brder/socks_1").visible());
  EXPECT_FALSE(rt.node("brder/hair01").visible());
  EXPECT_EQ(rt.node("body").scaleX(), 1.5);

  // The toggle shows the colour the shuffle gave the highlights.
  clickAll(rt, {"btns/hair_2", "brder/hair_2_ok"});
  EXPECT_EQ(rt.node("body/hair_hl").tint(), colour(1));
}

TEST(Shuffle, VariantBLeavesThePartnersColour) {
  DollRuntime rt;
  ASSERT_TRUE(rt.load(Variant::B));
  clickAll(rt, {"btns/accs", "brder/c_22"});
  ASSERT_EQ(rt.node("body/accs_7").tint(), (Tint{255, 0, 0}));
  // Strategy 1 makes five choices in B, so the sixth draw is the accessory, and entry 0 puts on
  // accessory 1 together with accs_7.
  rt.queueDraws({drawFor(1, 4), 0.5, 0.5, 0.5, 0.5, drawFor(0, 7)});
  ASSERT_TRUE(rt.click("btns/shuffle"));
  EXPECT_EQ(shownItems(rt, "body/accs_", 7), (V{1, 7}));
  EXPECT_EQ(rt.node("body/accs_7").tint(), (Tint{255, 0, 0}));
  // A drawn channel ends at 249, so no shuffle can give 255 by chance and this check cannot fail
  // at random.
  EXPECT_NE(rt.node("body/accs_1").tint(), (Tint{255, 0, 0}));
}

TEST(Shuffle, EveryOutcomeIsOneOutfitWithoutPant) {
  for (Variant v : {Variant::A, Variant::B, Variant::C}) {
    SCOPED_TRACE(dressup::variantName(v));
    DollRuntime rt;
    ASSERT_TRUE(rt.load(v));
    // Starting with several accessories on makes the first shuffle prove that it takes the old
    // ones off.
    clickAll(rt, {"btns/accs", "brder/accs_3", "brder/accs_6"});
    // Nothing is queued here, so the outcomes vary, and each shuffle starts from what the one
    // before it left worn.
    for (int i = 0; i < 300; ++i) {
      ASSERT_TRUE(rt.click("btns/shuffle"));
      const auto tops = shownItems(rt, "body/tops/dress_", 6);
      const auto bottoms = shownItems(rt, "body/bottoms/dress_", 6);
      const auto onePieces = shownItems(rt, "body/dress_3/dress_", 6);
      const bool twoPiece = tops.size() == 1 && bottoms.size() == 1 && onePieces.empty();
      const bool onePiece = tops.empty() && bottoms.empty() && onePieces.size() == 1;
      ASSERT_TRUE(twoPiece || onePiece);
      ASSERT_FALSE(rt.node("body/pant").visible());
      // Counted up to 6, so that the partner accs_7 in B does not make accessory 1 look like two.
      // None is a valid outcome, as it is for shoes and socks.
      ASSERT_LE(shownItems(rt, "body/accs_", 6).size(), 1u);
      ASSERT_LE(shownItems(rt, "body/shoes/shoes_", 6).size(), 1u);
      ASSERT_LE(shownItems(rt, "body/socks/socks_", 4).size(), 1u);
      if (v == Variant::B) {
        ASSERT_EQ(rt.node("body/accs_7").visible(), rt.node("body/accs_1").visible());
      }
      for (int channel : {rt.cl().r, rt.cl().g, rt.cl().b}) {
        ASSERT_GE(channel, -150);
        ASSERT_LE(channel, 249);
      }
    }
  }
}

}  // namespace
