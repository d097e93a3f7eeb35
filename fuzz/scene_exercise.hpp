// Reads one scene file the way the loader does, constructs its root class on a headless runtime
// and plays with it: seeded taps and clicks on shown nodes, ticks, timers. Shared by the fuzz
// target and the regression test over its findings; it must never let an input touch the disk.
#pragma once

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "app/game_services.hpp"
#include "platform/ads/fake/fake_sdk.hpp"
#include "platform/click_dispatch.hpp"
#include "platform/node.hpp"
#include "platform/scene/scene_reader.hpp"
#include "platform/services.hpp"

namespace fuzzing {

struct ExerciseResult {
  bool created = false;  // the file read and its root class constructed
  int clicks = 0;        // clicks delivered
};

namespace detail {

// Groups a player could click: shown, with every ancestor up to the root shown.
inline void collectShown(platform::Node& node, std::vector<platform::Node*>& out) {
  if (!node.visible()) return;
  if (node.isGroup() && node.role() == platform::Role::Child) out.push_back(&node);
  for (const auto& c : node.children()) collectShown(*c, out);
}

}  // namespace detail

// Everything lives for one input only, so one input never sees another's state. The file source
// is empty memory: a scene that asks for more scenes or sounds gets nothing.
inline ExerciseResult exerciseScene(std::string_view bytes, std::uint64_t seed, int clicks) {
  platform::ServiceParts parts = app::headlessParts();
  parts.seed = seed;
  platform::Services services(parts);
  platform::EventLoop& loop = services.loop;
  platform::Stage& stage = services.stage;
  platform::Mixer& mixer = services.mixer();
  auto& ads = static_cast<platform::FakeSdk&>(services.ads());
  platform::Runtime& runtime = services.runtime();

  ExerciseResult result;
  platform::SceneDocument doc = platform::readScene(bytes);
  if (!doc.ok()) return result;
  const double width = doc.info.width > 0 && doc.info.width < 1e6 ? doc.info.width : 800;
  const double height = doc.info.height > 0 && doc.info.height < 1e6 ? doc.info.height : 600;
  stage.setDesignSize(width, height);
  stage.setWindowSize(static_cast<int>(width), static_cast<int>(height));
  if (doc.info.className == "Reel") {
    // The outer scene's class runs only on the stage: constructed as the app starts it.
    result.created = platform::attachScene(stage, doc, runtime) != nullptr;
    if (!result.created) return result;
  } else {
    // Every other class as the loader creates it.
    createRootClass(doc, runtime);
    if (!doc.ok() || !doc.root || !doc.root->rootClass()) return result;
    result.created = true;
    stage.addChild(std::move(doc.root));
  }
  loop.runPending();

  std::mt19937_64 rng(seed);
  std::vector<platform::Node*> shown;
  for (int i = 0; i < clicks; ++i) {
    platform::Node* target = nullptr;
    if (rng() % 4 == 0) {
      // A tap at a point of the window (the design area at its own size), as a player's.
      std::uniform_real_distribution<double> ux(-10, width + 10), uy(-10, height + 10);
      target = stage.targetAt({ux(rng), uy(rng)});
    } else {
      // The tree may have changed in the last click: never keep nodes across one.
      shown.clear();
      for (const auto& c : stage.children()) detail::collectShown(*c, shown);
      if (!shown.empty()) target = shown[rng() % shown.size()];
    }
    if (target) {
      platform::dispatchClick(loop, *target, &mixer);
      ++result.clicks;
    }
    if (rng() % 16 == 0) {
      loop.deliver([&] { stage.tick(); });
      ads.fill();
    }
    loop.runPending();
  }
  loop.advance(5000);

  return result;
}

}  // namespace fuzzing
