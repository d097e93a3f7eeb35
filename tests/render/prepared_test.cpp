// What drawing keeps per path: tinted gradients made once per tint, every kept thing let go with
// its shapes, slots that copies do not share, and adds from many bands at once.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/prepared_slot.hpp"
#include "render_fixture.hpp"

namespace {

using platform::PreparedSlot;

// Checks the slot in which a path keeps what drawing made for it: reuse, the bound per maker,
// copying, release and adds from several threads. Some tests go through tinted gradients and real
// drawing, others put small marked entries straight into a slot. Release is judged by the count of
// live entries, which covers more than one slot, so each test using it compares with the count it
// took at its own start.
platform::Paint gradientPaint() {
  auto gradient = std::make_shared<platform::Gradient>();
  gradient->stops = {{0, {10, 20, 30}, 1}, {1, {200, 100, 50}, 1}};
  platform::Paint paint;
  paint.kind = platform::Paint::Kind::Gradient;
  paint.gradient = gradient;
  return paint;
}

TEST(Prepared, ATintedGradientIsMadeOncePerTintAndStaysRight) {
  const platform::Paint paint = gradientPaint();
  platform::PathData path;
  const auto first = platform::tintPaint(paint, {5, 0, 0}, &path.prepared);
  const auto again = platform::tintPaint(paint, {5, 0, 0}, &path.prepared);
  const auto other = platform::tintPaint(paint, {0, 9, 0}, &path.prepared);
  // Equal pointers show the second call reused the kept gradient; equal colours alone would not.
  // The tint is added per channel, so red 200 with 5 becomes 205.
  EXPECT_EQ(first.gradient, again.gradient);
  EXPECT_NE(first.gradient, other.gradient);
  EXPECT_EQ(first.gradient->stops[1].color, (platform::Color{205, 100, 50}));
  EXPECT_EQ(other.gradient->stops[0].color, (platform::Color{10, 29, 30}));
  // Past the bound on kept tints every draw still gets its own right colours.
  for (int i = 0; i < PreparedSlot::kMostPerMaker * 2; ++i) {
    // Each turn has a tint of its own, added to the first stop's red of 10: turn 3 must give 13,
    // whether or not its gradient was kept.
    const auto tinted = platform::tintPaint(paint, {i, 0, 0}, &path.prepared);
    EXPECT_EQ(tinted.gradient->stops[0].color.r, 10 + i);
  }
  EXPECT_EQ(paint.gradient->stops[0].color, (platform::Color{10, 20, 30}));  // source untouched
}

TEST(Prepared, WhatDrawingKeepsGoesWithTheShapes) {
  const std::size_t before = PreparedSlot::liveEntries();
  {
    auto root = render_test::loadFixture("tints.svg");
    for (int turn = 0; turn < 3; ++turn) {
      render_test::node(*root, "grad").setTint({turn * 10, 0, 0});
      render_test::draw(*root, 200, 200);
    }
    // Without this check the last one would also pass if drawing had kept nothing. The tree dies
    // at the end of the block, and its entries must go with it.
    EXPECT_GT(PreparedSlot::liveEntries(), before);
  }
  EXPECT_EQ(PreparedSlot::liveEntries(), before);
}

struct Marked : PreparedSlot::Entry {
  int value = 0;
};
// Makers are told apart by address, so it does not matter that both hold zero.
const char kMaker = 0, kOtherMaker = 0;

std::unique_ptr<Marked> marked(const char* maker, int value) {
  auto e = std::make_unique<Marked>();
  e->maker = maker;
  e->value = value;
  return e;
}

TEST(Prepared, CopiesPrepareTheirOwnAndAssignedPathsForget) {
  platform::PathData path;
  path.moveTo({0, 0});
  auto e = marked(&kMaker, 1);
  ASSERT_NE(path.prepared.add(e), nullptr);
  auto any = [](const Marked&) { return true; };
  const platform::PathData copy = path;
  EXPECT_EQ(copy.prepared.find<Marked>(&kMaker, any), nullptr);
  EXPECT_NE(path.prepared.find<Marked>(&kMaker, any), nullptr);
  EXPECT_EQ(path.prepared.find<Marked>(&kOtherMaker, any), nullptr);
  // Assignment replaces the path's contents, so an entry made for the old ones must not be found
  // afterwards.
  path = copy;
  EXPECT_EQ(path.prepared.find<Marked>(&kMaker, any), nullptr);
}

TEST(Prepared, BandsAddingAtOnceKeepEveryEntryOnceWithinTheBound) {
  const std::size_t before = PreparedSlot::liveEntries();
  {
    PreparedSlot slot;
    std::vector<std::thread> bands;
    std::vector<int> kept(8, 0);
    for (int t = 0; t < 8; ++t) {
      bands.emplace_back([&, t] {
        for (int i = 0; i < 8; ++i) {
          auto e = marked(t % 2 ? &kMaker : &kOtherMaker, t * 100 + i);
          // A null result means the slot was full for that maker. Each thread writes only its own
          // element of kept, so the counts need no lock, and they are read after the joins.
          if (slot.add(e)) ++kept[t];
        }
      });
    }
    for (std::thread& b : bands) b.join();
    int total = 0;
    for (int k : kept) total += k;
    EXPECT_EQ(total, 2 * PreparedSlot::kMostPerMaker);  // 32 offered per maker
    EXPECT_EQ(PreparedSlot::liveEntries(), before + total);
    for (int t = 0; t < 8; ++t) {
      int found = 0;
      for (int i = 0; i < 8; ++i) {
        // Values are unique across bands (band 3's fifth entry is 304), so the finds must match
        // exactly what add reported as kept.
        found += slot.find<Marked>(t % 2 ? &kMaker : &kOtherMaker,
                                   [&](const Marked& m) { return m.value == t * 100 + i; })
                     ? 1
                     : 0;
      }
      EXPECT_EQ(found, kept[t]) << "band " << t;
    }
  }
  EXPECT_EQ(PreparedSlot::liveEntries(), before);
}

TEST(Prepared, BandsMakingTheSameEntryAtOnceKeepOneOfIt) {
  // Bands reach a shape that spans them all at about the same time: each makes its outline,
  // and all but one must drop theirs, or the copies fill the slot's bound on the first frame.
  for (int round = 0; round < 20; ++round) {
    // A fresh slot each round gives the threads another chance to collide, as one round might
    // happen to run them in turn.
    PreparedSlot slot;
    std::vector<std::thread> bands;
    std::vector<const Marked*> got(8, nullptr);
    for (int t = 0; t < 8; ++t) {
      bands.emplace_back([&, t] {
        std::unique_ptr<Marked> passing;
        got[t] = &slot.findOrAdd<Marked>(
            &kMaker, [](const Marked& m) { return m.value == 7; },
            [] { return marked(&kMaker, 7); }, passing);
        // An entry left here would mean the slot did not keep it and the result lived only in this
        // thread.
        EXPECT_EQ(passing, nullptr);
      });
    }
    for (std::thread& b : bands) b.join();
    for (const Marked* g : got) EXPECT_EQ(g, got[0]);
    int entries = 0;
    // The matcher counts and then refuses, so the search goes on through all of the maker's
    // entries.
    slot.find<Marked>(&kMaker, [&](const Marked&) { return ++entries, false; });
    EXPECT_EQ(entries, 1);
  }
}

}  // namespace
