// A seeded player who presses everything: each step picks a kind of button by weight, then one
// shown node of that kind (or taps a random window pixel), and delivers the click as the game
// does. It never clicks a hidden node, since no player can.
#pragma once

#include <array>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/fake/fake_sdk.hpp"
#include "tests/reliability/game_harness.hpp"
#include "tests/reliability/invariants.hpp"

namespace rel {

enum class Kind {
  Launcher,
  Category,
  Swatch,
  Pick,
  TakeOff,
  Shuffle,
  Zoom,
  Done,
  Mute,
  Reset,
  WindowTap,
  AnyNode,
  Count
};
constexpr int kKindCount = static_cast<int>(Kind::Count);

inline const char* kindName(Kind k) {
  static const char* names[] = {"launcher", "category", "swatch",     "pick",
                                "take-off", "shuffle",  "zoom",       "done",
                                "mute",     "reset",    "window tap", "any node"};
  return names[static_cast<int>(k)];
}

// Scene paths of each kind of button, for one variant.
inline std::array<std::vector<std::string>, kKindCount> buttonsOf(dressup::Variant v) {
  std::array<std::vector<std::string>, kKindCount> out;
  auto add = [&](Kind k, const std::vector<std::string>& paths, const std::string& prefix = "") {
    for (const auto& p : paths) out[static_cast<int>(k)].push_back(prefix + p);
  };
  add(Kind::Category,
      {"hair_1", "hair_2", "eye_1", "eye_2", "lips", "dress_1", "dress_2", "dress_3", "shoes",
       "socks", "accs", "skins", "backs"},
      "btns/");
  add(Kind::Swatch, numbered("c_", 48), "brder/");
  for (const auto& group : optionGroups(v)) {
    for (const auto& member : group) {
      if (member != "eye_1" && member != "body" && member != "bg") {
        out[static_cast<int>(Kind::Pick)].push_back("brder/" + member);
      }
    }
  }
  for (const auto& slot : garmentSlots()) add(Kind::TakeOff, slot);
  add(Kind::TakeOff, numbered("body/accs_", 6));
  add(Kind::Shuffle, {"btns/shuffle"});
  add(Kind::Zoom, {"btns/minus", "btns/plus"});
  add(Kind::Done, {"btns/ok", "btns/for_back"});
  add(Kind::Mute, {"_on", "_stop"});
  add(Kind::Reset, {"btns/del"});
  return out;
}

class Storm {
 public:
  Storm(Game& game, std::uint64_t seed, std::string homeLauncher)
      : game_(game), rng_(seed), home_(std::move(homeLauncher)) {
    for (auto v : {dressup::Variant::A, dressup::Variant::B, dressup::Variant::C}) {
      buttons_[static_cast<int>(v)] = buttonsOf(v);
    }
  }

  // One tap or click, the loop run after it; returns what was pressed.
  std::string step() {
    const Kind kind = chooseKind();
    // While a full-screen advert is up, a player can only tap it.
    std::string what = game_.stage.modal() ? press(Kind::WindowTap) : press(kind);
    if (clockMs) game_.advance(clockMs);
    game_.run();
    if (roll(20)) game_.tick();
    if (fillAds && roll(50)) {
      if (auto* fake = game_.fakeAds()) fake->fill();
      game_.run();
    }
    if (roll(2000)) {
      // The window turns or resizes; the next tick fits the stage to it again.
      std::uniform_int_distribution<int> size(200, 2000);
      game_.stage.setWindowSize(size(rng_), size(rng_));
      game_.tick();
    }
    return what;
  }

  bool fillAds = true;       // now and then an advert arrives between the steps (fake SDK)
  std::int64_t clockMs = 0;  // how far the clock moves on after each step

  bool clean() const { return clean_; }
  long pressed(Kind k) const { return pressed_[static_cast<int>(k)]; }
  // How often a kind is chosen in that many steps, before hidden buttons turn it into a tap.
  static long chosen(Kind k, long steps) { return steps * kWeights[static_cast<int>(k)] / 1000; }

 private:
  bool roll(int oneIn) { return rng_() % static_cast<unsigned>(oneIn) == 0; }

  Kind chooseKind() {
    std::discrete_distribution<int> pick(kWeights.begin(), kWeights.end());
    return static_cast<Kind>(pick(rng_));
  }

  std::string press(Kind kind) {
    platform::Node* scene = game_.scene();
    const dressup::Vanity* vanity = game_.vanity();
    if (kind == Kind::Launcher) {
      const auto& names = launchers();
      const std::string name = roll(4) ? names[rng_() % names.size()] : home_;
      count(Kind::Launcher, game_.launch(name));
      return "launcher " + name;
    }
    if (kind == Kind::AnyNode && scene) {
      std::vector<platform::Node*> shown;
      collectShown(*scene, shown);
      platform::Node* n = shown[rng_() % shown.size()];
      count(kind, game_.click(*n));
      return "node " + platform::pathFrom(*scene, *n);
    }
    if (kind != Kind::WindowTap && kind != Kind::AnyNode && vanity) {
      if (boundGame_ != game_.id || boundLoad_ != game_.loadsCompleted) bindButtons(*scene);
      std::vector<platform::Node*> shown;
      std::vector<const std::string*> paths;
      for (const auto& [n, p] : bound_[static_cast<int>(kind)]) {
        if (n->shownInTree()) {
          shown.push_back(n);
          paths.push_back(p);
        }
      }
      // Into the done view only now and then, so most of the storm edits.
      const bool enterDone = kind == Kind::Done && !shown.empty() && *paths[0] == "btns/ok";
      if (!shown.empty() && (!enterDone || roll(5))) {
        const std::size_t i = rng_() % shown.size();
        count(kind, game_.click(*shown[i]));
        return std::string(kindName(kind)) + " " + *paths[i];
      }
    }
    // Mostly on the doll scene, now and then anywhere, the launchers around it too.
    platform::Point p;
    const auto [width, height] =
        scene ? sceneSize(game_.loader().contentName()) : std::pair<double, double>{0, 0};
    if (scene && width > 0 && !roll(50)) {
      std::uniform_real_distribution<double> ux(0, width), uy(0, height);
      p = game_.stage.designToWindow().apply(
          scene->matrixToTop().apply(platform::Point{ux(rng_), uy(rng_)}));
    } else {
      std::uniform_real_distribution<double> ux(0, game_.stage.windowWidth()),
          uy(0, game_.stage.windowHeight());
      p = {ux(rng_), uy(rng_)};
    }
    const double x = p.x, y = p.y;
    count(Kind::WindowTap, game_.tap(x, y));
    return "tap " + std::to_string(x) + "," + std::to_string(y);
  }

  // The buttons of the scene on show, found once per load.
  void bindButtons(platform::Node& scene) {
    boundGame_ = game_.id;
    boundLoad_ = game_.loadsCompleted;
    const auto& paths = buttons_[static_cast<int>(game_.vanity()->variant())];
    for (int k = 0; k < kKindCount; ++k) {
      bound_[k].clear();
      for (const auto& p : paths[k]) {
        if (platform::Node* n = scene.find(p)) bound_[k].emplace_back(n, &p);
      }
    }
  }

  static void collectShown(platform::Node& node, std::vector<platform::Node*>& out) {
    if (!node.visible()) return;
    if (node.isGroup() && node.role() == platform::Role::Child) out.push_back(&node);
    for (const auto& c : node.children()) collectShown(*c, out);
  }

  static const std::vector<std::string>& launchers() {
    static const std::vector<std::string> names = numbered("reel", 10);
    static const std::vector<std::string> full = [] {
      std::vector<std::string> out;
      for (const auto& n : names) out.push_back(n + "f");
      return out;
    }();
    return full;
  }

  void count(Kind k, bool clean) {
    ++pressed_[static_cast<int>(k)];
    clean_ = clean_ && clean;
  }

  // Per thousand steps; the launcher reloads a whole scene, so it comes less often.
  static constexpr std::array<int, kKindCount> kWeights = {1,   110, 110, 200, 110, 50,
                                                           100, 60,  40,  30,  150, 36};

  Game& game_;
  std::mt19937_64 rng_;
  std::string home_;
  std::array<std::array<std::vector<std::string>, kKindCount>, 3> buttons_;
  std::array<std::vector<std::pair<platform::Node*, const std::string*>>, kKindCount> bound_;
  long boundGame_ = 0, boundLoad_ = -1;
  std::array<long, kKindCount> pressed_{};
  bool clean_ = true;
};

}  // namespace rel

namespace rel {

// After a fault: a scene switch, a pick and a short storm still work, with every invariant.
inline void expectGameGoesOn(Game& game, std::uint64_t seed = 5) {
  EXPECT_TRUE(game.launch("reel4f"));
  game.run();
  ASSERT_NE(game.vanity(), nullptr) << "the scene switch did not load its scene";
  EXPECT_EQ(game.loader().contentName(), "reel4f");
  EXPECT_TRUE(game.click(game.node("btns/dress_1")));
  EXPECT_TRUE(game.click(game.node("brder/dress_1_3")));
  game.run();
  EXPECT_TRUE(game.node("body/tops/dress_3").visible());
  Storm storm(game, seed, "reel4f");
  for (int i = 0; i < 100; ++i) {
    const std::string what = storm.step();
    ASSERT_EQ(brokenInvariant(game), "") << "after " << what;
  }
  EXPECT_TRUE(storm.clean());
}

}  // namespace rel
