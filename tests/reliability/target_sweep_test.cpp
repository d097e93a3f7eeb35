// Every target a child presses, measured as a finger finds it: taps swept over an 844x390 phone
// window (CSS px) through the stage's mapping and hit testing, in every category of every doll
// scene, in the done view, on the menu and on the house advert. Each target must be at least
// 44x44 px with at least 6 px to its neighbours, and the stage may stretch the design by at most
// 1.3 on the phone and on the 16:10 and 4:3 tablets.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game_harness.hpp"
#include "platform/ads/house/house_sdk.hpp"
#include "platform/drawn_bounds.hpp"

namespace rel {
namespace {

using platform::Node;

constexpr int kWidth = 844, kHeight = 390;
constexpr int kMinSize = 44, kMinGap = 6, kMinClose = 60;
constexpr double kMaxStretch = 1.3;
constexpr int kStep = 11;  // the first pass: every target is several steps wide and tall

const char* const kCategories[] = {"hair_1",  "hair_2",  "eye_1",   "eye_2", "lips",
                                   "dress_1", "dress_2", "dress_3", "shoes", "socks",
                                   "accs",    "skins",   "backs"};

bool inside(const Node* node, const Node* ancestor) {
  for (const Node* n = node; n; n = n->parent()) {
    if (n == ancestor) return true;
  }
  return false;
}

// Box of a target in window pixels, edges included.
struct Box {
  int left = kWidth, top = kHeight, right = -1, bottom = -1;
  void add(int x, int y) {
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

class Sweep {
 public:
  explicit Sweep(Game& game) : game_(game) {}

  // A node a child presses: a button or a launcher, not the doll's worn items (taken off by a
  // tap on the doll itself) and not a scene's or the menu's backdrop.
  bool pressable(const Node* n) const {
    if (!n || n == &game_.outer() || n == game_.scene()) return false;
    if (n->kind() != platform::NodeKind::Button && n->clickHandlers().empty()) return false;
    const Node* body = game_.scene() ? game_.scene()->find("body") : nullptr;
    return !(body && inside(n, body));
  }

  Node* at(int x, int y) { return game_.targetAt(x + 0.5, y + 0.5); }

  // Every pressable target in a part of the window, with its exact box: found on a coarse grid,
  // then its edges followed pixel by pixel along its middle row and column.
  std::map<Node*, Box> targets(const Box& part) {
    std::map<Node*, Box> found;
    for (int y = part.top + kStep / 2; y <= part.bottom; y += kStep) {
      for (int x = part.left + kStep / 2; x <= part.right; x += kStep) {
        Node* t = at(x, y);
        if (pressable(t)) found[t].add(x, y);
      }
    }
    for (auto& [node, box] : found) {
      const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
      Box exact;
      int x = box.left, y = box.top;
      while (x > 0 && at(x - 1, cy) == node) --x;
      exact.left = x;
      for (x = box.right; x + 1 < kWidth && at(x + 1, cy) == node;) ++x;
      exact.right = x;
      while (y > 0 && at(cx, y - 1) == node) --y;
      exact.top = y;
      for (y = box.bottom; y + 1 < kHeight && at(cx, y + 1) == node;) ++y;
      exact.bottom = y;
      box = exact;
    }
    return found;
  }

  // The first other target within the gap of a box's edges, along three rows and three columns
  // through it; nullptr when there is none. Touching at the edge and just inside the gap are
  // enough to look at: a neighbour that starts nearer is at least kMinSize wide and covers both.
  Node* crowding(Node* node, const Box& b) {
    const int rows[] = {b.top + 2, (b.top + b.bottom) / 2, b.bottom - 2};
    const int cols[] = {b.left + 2, (b.left + b.right) / 2, b.right - 2};
    for (int d : {1, kMinGap}) {
      for (int y : rows) {
        for (int x : {b.left - d, b.right + d}) {
          if (x < 0 || x >= kWidth) continue;
          Node* t = at(x, y);
          if (t != node && pressable(t)) return t;
        }
      }
      for (int x : cols) {
        for (int y : {b.top - d, b.bottom + d}) {
          if (y < 0 || y >= kHeight) continue;
          Node* t = at(x, y);
          if (t != node && pressable(t)) return t;
        }
      }
    }
    return nullptr;
  }

  std::string name(const Node* n) const {
    if (game_.scene() && inside(n, game_.scene())) return platform::pathFrom(*game_.scene(), *n);
    return "/" + platform::pathFrom(game_.outer(), *n);
  }

  // The window part where the panel's shown option items draw (not its swatches), a little
  // larger.
  Box itemsPart(const Node& panel) const {
    platform::Rect r;
    for (const auto& child : panel.children()) {
      if (child->visible() && pressable(child.get()) && !child->name().starts_with("c_")) {
        r.add(platform::drawnBounds(*child));
      }
    }
    if (r.empty()) return Box{};  // a marker's category: nothing to press but the swatches
    const Node& parent = panel;
    const platform::Matrix m = game_.stage.designToWindow() * parent.matrixToTop();
    const platform::Rect w = m.apply(r);
    Box b;
    b.left = std::max(0, static_cast<int>(w.left) - kStep);
    b.top = std::max(0, static_cast<int>(w.top) - kStep);
    b.right = std::min(kWidth - 1, static_cast<int>(w.right) + kStep);
    b.bottom = std::min(kHeight - 1, static_cast<int>(w.bottom) + kStep);
    return b;
  }

  // Checks every target on show in a part of the window (all of it by default); returns how
  // many there were.
  int check(const std::string& where, int minSize = kMinSize,
            Box part = {0, 0, kWidth - 1, kHeight - 1}) {
    const auto found = targets(part);
    for (const auto& [node, box] : found) {
      smallest_ = std::min({smallest_, box.width(), box.height()});
      EXPECT_GE(box.width(), minSize)
          << where << ": " << name(node) << " is " << box.width() << "x" << box.height() << " px";
      EXPECT_GE(box.height(), minSize)
          << where << ": " << name(node) << " is " << box.width() << "x" << box.height() << " px";
      if (Node* other = crowding(node, box)) {
        ADD_FAILURE() << where << ": " << name(other) << " is within " << kMinGap << " px of "
                      << name(node);
      }
    }
    return static_cast<int>(found.size());
  }

  int smallest() const { return smallest_; }

 private:
  Game& game_;
  int smallest_ = kWidth;
};

void onPhone(Game& game) {
  game.stage.setWindowSize(kWidth, kHeight);
  game.tick();  // the shell stretches the stage on a tick
}

// Which doll scenes the sweep visits: one of each rig variant in a test run, all ten in the
// long runs (DRESSUP_SWEEP_ALL=1).
std::vector<std::string> sweptScenes() {
  if (envCount("DRESSUP_SWEEP_ALL", 0) > 0) {
    std::vector<std::string> all;
    for (int i = 1; i <= 10; ++i) all.push_back("reel" + std::to_string(i) + "f");
    return all;
  }
  return {"reel1f", "reel4f", "reel7f"};
}

TEST(TargetSweep, EveryTargetOfTheMenuAndTheDollScenesFitsAFinger) {
  Game game;
  game.start();
  ASSERT_FALSE(HasFatalFailure());
  game.run();
  onPhone(game);
  Sweep sweep(game);
  const auto started = std::chrono::steady_clock::now();
  int states = 0;
  for (const std::string& scene : sweptScenes()) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(game.launch(scene));
    game.run();
    ASSERT_NE(game.vanity(), nullptr);
    // The menu's ten launchers, the bar's nineteen buttons and the swatches are always there.
    EXPECT_GE(sweep.check(scene + " at the start"), 10 + 18 + 1 + 48 + 6);
    // A category changes only the option items: the panel's part of the window is swept.
    for (const char* category : kCategories) {
      ASSERT_TRUE(game.click(game.node(std::string("btns/") + category)));
      Node& panel = game.node("brder");
      sweep.check(scene + ", category " + category, kMinSize, sweep.itemsPart(panel));
    }
    ASSERT_TRUE(game.click(game.node("btns/ok")));
    EXPECT_GE(sweep.check(scene + ", done view"), 10 + 1 + 1);
    ASSERT_TRUE(game.click(game.node("btns/for_back")));
    states += 15;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("[ sweep    ] %d states on %dx%d: smallest target %d px (%.1f s)\n", states, kWidth,
              kHeight, sweep.smallest(), seconds);
}

TEST(TargetSweep, TheAdvertsCloseButtonIsLargeAndAlone) {
  platform::HouseSdk* house = nullptr;
  Game game(3, [&](platform::Services& g) {
    auto made = std::make_unique<platform::HouseSdk>(
        g, platform::HouseSdk::Options{.loadDelayMs = 0, .minIntervalMs = 0, .graceMs = 0});
    house = made.get();
    return made;
  });
  game.start();
  ASSERT_FALSE(HasFatalFailure());
  game.run();
  onPhone(game);
  ASSERT_TRUE(game.launch("reel2f"));
  game.run();
  game.advance(1);
  game.run();
  ASSERT_NE(house->shown(), nullptr);
  Sweep sweep(game);
  EXPECT_EQ(sweep.check("the advert", kMinClose), 1) << "only its close button takes taps";
}

TEST(TargetSweep, TheStageStretchesLittleOnPhonesAndTablets) {
  const platform::SceneDocument menu = platform::readScene(shippedFiles().at("menu.svg"));
  ASSERT_TRUE(menu.ok());
  const double design = menu.info.width / menu.info.height;
  const struct {
    const char* screen;
    double width, height;
  } screens[] = {{"phone", 844, 390}, {"16:10 tablet", 1280, 800}, {"4:3 tablet", 1024, 768}};
  for (const auto& s : screens) {
    const double across = (s.width / s.height) / design;
    EXPECT_LE(std::max(across, 1 / across), kMaxStretch) << s.screen;
  }
}

}  // namespace
}  // namespace rel
