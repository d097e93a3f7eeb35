// The category bar: each category button opens exactly its group, and whatever else the player
// presses, exactly one group stays open: the one of the last category pressed.
#include <gtest/gtest.h>

#include <random>

#include "tests/support/rig_fixture.hpp"

namespace {

using dressup::Variant;
using test::DollRuntime;

struct GroupRow {
  const char* button;
  std::vector<std::string> members;  // hairstyle: the bangs, plus the back hair in A and C
};

std::vector<GroupRow> groupRows(Variant v) {
  std::vector<std::string> hair;
  if (v != Variant::B) {
    for (int n = 1; n <= 6; ++n) hair.push_back("brder/hair0" + std::to_string(n));
  }
  for (int n = 1; n <= 6; ++n) hair.push_back("brder/bang0" + std::to_string(n));
  auto run = [](const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int n = 1; n <= count; ++n) out.push_back(prefix + std::to_string(n));
    return out;
  };
  return {
      {"btns/hair_1", hair},
      {"btns/hair_2", {"brder/hair_2_ok", "brder/hair_2_del"}},
      {"btns/eye_1", {"brder/eye_1"}},
      {"btns/eye_2", {"brder/eye_2_ok", "brder/eye_2_del"}},
      {"btns/lips", run("brder/lips0", 5)},
      {"btns/dress_1", run("brder/dress_1_", 6)},
      {"btns/dress_2", run("brder/dress_2_", 6)},
      {"btns/dress_3", run("brder/dress_3_", 6)},
      {"btns/shoes", run("brder/shoes_", 6)},
      {"btns/socks", run("brder/socks_", 4)},
      {"btns/accs", run("brder/accs_", 6)},
      {"btns/skins", {"brder/body"}},
      {"btns/backs", {"brder/bg"}},
  };
}

// The index of the one open group, with every member of it shown and every other member hidden;
// -1 when that does not hold.
int openGroup(const DollRuntime& rt, const std::vector<GroupRow>& rows) {
  int open = -1;
  for (std::size_t g = 0; g < rows.size(); ++g) {
    int shown = 0;
    for (const auto& m : rows[g].members) shown += rt.node(m).visible();
    if (shown == 0) continue;
    if (shown != static_cast<int>(rows[g].members.size()) || open != -1) return -1;
    open = static_cast<int>(g);
  }
  return open;
}

TEST(Categories, EachButtonOpensItsGroupOnly) {
  for (Variant v : {Variant::A, Variant::B}) {
    SCOPED_TRACE(dressup::variantName(v));
    DollRuntime rt;
    ASSERT_TRUE(rt.load(v));
    const auto rows = groupRows(v);
    EXPECT_EQ(openGroup(rt, rows), 0);
    for (std::size_t g = 0; g < rows.size(); ++g) {
      ASSERT_TRUE(rt.click(rows[g].button));
      EXPECT_EQ(openGroup(rt, rows), static_cast<int>(g)) << rows[g].button;
      // Pressing it again changes nothing.
      ASSERT_TRUE(rt.click(rows[g].button));
      EXPECT_EQ(openGroup(rt, rows), static_cast<int>(g));
      EXPECT_TRUE(rt.node("brder/c_17").visible());
    }
  }
}

// Every node a player can press, by path.
std::vector<std::string> everyButton(Variant v) {
  std::vector<std::string> paths = {"_on",          "_stop",   "btns/minus",    "btns/plus",
                                    "btns/shuffle", "btns/ok", "btns/for_back", "btns/del"};
  for (const auto& row : groupRows(v)) {
    paths.push_back(row.button);
    paths.insert(paths.end(), row.members.begin(), row.members.end());
  }
  for (int n = 1; n <= 48; n += 5) paths.push_back("brder/c_" + std::to_string(n));
  for (int n = 1; n <= 6; ++n) {
    const std::string s = std::to_string(n);
    for (const char* item : {"body/tops/dress_", "body/bottoms/dress_", "body/dress_3/dress_",
                             "body/shoes/shoes_", "body/accs_"}) {
      paths.push_back(item + s);
    }
    if (n <= 4) paths.push_back("body/socks/socks_" + s);
  }
  if (v == Variant::B) paths.push_back("body/accs_7");
  return paths;
}

TEST(Categories, ExactlyOneGroupStaysOpenThroughAnyPlay) {
  for (Variant v : {Variant::A, Variant::B, Variant::C}) {
    SCOPED_TRACE(dressup::variantName(v));
    DollRuntime rt;
    ASSERT_TRUE(rt.load(v));
    const auto rows = groupRows(v);
    const auto buttons = everyButton(v);
    std::mt19937 pick(1234 + static_cast<int>(v));
    int expected = 0;
    int delivered = 0;
    for (int i = 0; i < 4000; ++i) {
      const std::string& path = buttons[pick() % buttons.size()];
      if (!rt.click(path)) continue;
      ++delivered;
      for (std::size_t g = 0; g < rows.size(); ++g) {
        if (path == rows[g].button) expected = static_cast<int>(g);
      }
      ASSERT_EQ(openGroup(rt, rows), expected) << "after " << path;
    }
    EXPECT_GT(delivered, 200);  // the sequence really played, not only in the done view
  }
}

}  // namespace
