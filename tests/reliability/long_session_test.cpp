// Long sessions: scene switches by the hundred (by the thousand in the long run), many of them
// while a load is under way, with taps between them. Resident memory stays flat after a warm-up,
// sounds of discarded scenes stop, and only the scene requested last completes, once.
// DRESSUP_SOAK_SWITCHES and DRESSUP_SOAK_TAPS raise the counts for tools/long_runs.sh.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "tests/reliability/game_harness.hpp"
#include "tests/reliability/invariants.hpp"
#include "tests/reliability/storm.hpp"

namespace rel {
namespace {

long residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

struct Session {
  Game game{17};
  std::mt19937_64 rng{17};
  Storm storm{game, 17, "reel1f"};
  long givenUp = 0;

  std::string anyLauncher() { return "reel" + std::to_string(1 + rng() % 10) + "f"; }

  // One switch that settles: a launcher click, often a second one (or a third) while the
  // first load is still under way, sometimes with the files slow and taps during the load.
  // Then taps on the scene that arrived.
  void switchAndPlay(long taps) {
    const long completedBefore = game.loadsCompleted;
    game.files.delayMs = rng() % 4 == 0 ? 40 : 0;
    ASSERT_TRUE(game.launch(anyLauncher()));
    for (int more = rng() % 3; more > 0; --more) {
      if (game.files.delayMs) {
        // Never long enough for the load to land: taps go to the menu and the empty container.
        game.advance(rng() % 40);
        for (int i = 0; i < 5; ++i) storm.step();
      }
      ASSERT_TRUE(game.launch(anyLauncher()));
      ++givenUp;
    }
    const std::string last = game.lastLaunched;
    game.advance(100);
    game.run();
    // Only the scene asked for last arrived, and its completion ran once.
    ASSERT_EQ(game.loadsCompleted, completedBefore + 1);
    ASSERT_EQ(game.loader().contentName(), last);
    ASSERT_NE(game.vanity(), nullptr);
    game.files.delayMs = 0;
    for (long i = 0; i < taps; ++i) {
      const std::string what = storm.step();
      ASSERT_EQ(brokenInvariant(game), "") << "after " << what;
    }
    // Once the press sounds have run out, the music of the scene on show at most.
    game.advance(2000);
    ASSERT_LE(game.mixer.playing(), 1);
    ASSERT_TRUE(storm.clean());
  }
};

TEST(LongSession, MemoryStaysFlatOverSwitchesAndTaps) {
  const long switches = envCount("DRESSUP_SOAK_SWITCHES", 80);
  const long taps = envCount("DRESSUP_SOAK_TAPS", 8000);
  Session s;
  s.game.start();
  ASSERT_FALSE(HasFatalFailure());
  s.game.run();

  // Warm-up: every scene once, so the allocator has seen the largest.
  for (int i = 0; i < 20; ++i) {
    s.switchAndPlay(20);
    ASSERT_FALSE(HasFatalFailure());
  }
  const long before = residentBytes();
  const long switchesBefore = s.game.switches;
  for (long i = 0; i < switches; ++i) {
    s.switchAndPlay(taps / switches);
    ASSERT_FALSE(HasFatalFailure()) << "switch " << i;
  }
  const long growth = residentBytes() - before;
  std::printf(
      "[ soak     ] %ld scene switches (%ld given up while loading), %ld taps, "
      "resident memory %+.1f MiB (from %.1f MiB)\n",
      s.game.switches - switchesBefore, s.givenUp, s.game.clicks + s.game.taps, growth / 1048576.0,
      before / 1048576.0);
#if !defined(__SANITIZE_ADDRESS__)
  // A scene kept per switch would be megabytes; the sanitizers' quarantine grows by design, so
  // there the leak check at exit speaks instead.
  EXPECT_LT(growth, 8l << 20);
#endif
}

}  // namespace
}  // namespace rel
