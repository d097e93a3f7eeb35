// The whole game on the headless runtime for the reliability tests: the shipped scenes in memory
// (or hostile bytes in their place), an advert SDK of the test's choice, taps and clicks made as
// a player makes them, and the checks that must hold after every one. It never writes a file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_services.hpp"
#include "dressup/vanity.hpp"
#include "platform/ads/fake/fake_sdk.hpp"
#include "platform/click_dispatch.hpp"
#include "platform/loader.hpp"
#include "platform/node.hpp"
#include "platform/scene/scene_reader.hpp"
#include "platform/services.hpp"
#include "tests/support/slow_files.hpp"

namespace rel {

using testing_support::SlowFiles;

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file of the scenes folder (scenes, the advert, the sounds), read once per process.
inline const std::map<std::string, std::string>& shippedFiles() {
  static const std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> out;
    const std::filesystem::path root(DRESSUP_SCENES);
    for (const char* dir : {"", "ads", "sounds"}) {
      const std::filesystem::path folder = root / dir;
      if (!std::filesystem::is_directory(folder)) continue;
      for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        const std::string name = e.path().filename().string();
        out[std::string(dir).empty() ? name : std::string(dir) + "/" + name] = readFile(e.path());
      }
    }
    return out;
  }();
  return files;
}

// The .svg files of a fixtures folder, sorted by name; none when the folder does not exist.
inline std::vector<std::filesystem::path> fixtureFiles(const std::string& folder) {
  std::vector<std::filesystem::path> out;
  const std::filesystem::path dir = std::filesystem::path(DRESSUP_FIXTURES) / folder;
  if (!std::filesystem::is_directory(dir)) return out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.is_regular_file() && e.path().extension() == ".svg") out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A count from the environment (long runs raise them), else the CI default.
inline long envCount(const char* name, long fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  return end && *end == '\0' && n > 0 ? n : fallback;
}

// The doll of the scene on show, as its file lays it out.
struct LaidOut {
  double x = 0, scaleX = 1, scaleY = 1;
};

// Makes the game's advert SDK from its services; none given: the recording SDK.
using SdkMaker = std::function<std::unique_ptr<platform::InterstitialSdk>(platform::Services&)>;

// One game, started as the app starts it: the menu on the stage, its shell constructed, the
// start scene requested, on services built as the app builds them.
class Game {
 public:
  explicit Game(std::uint64_t seed = 1, SdkMaker makeSdk = {})
      : services_(parts(seed, std::move(makeSdk))),
        loop(services_.loop),
        stage(services_.stage),
        files(static_cast<SlowFiles&>(services_.files())),
        mixer(static_cast<platform::NullMixer&>(services_.mixer())) {
    loop.setAbsorbedObserver([this](std::string_view) { ++absorbed; });
    for (const auto& [path, bytes] : shippedFiles()) files.put(path, bytes);
  }

  // Puts the menu up and runs its start-up; the start scene completes on the next run().
  void start() {
    std::string menu;
    files.fetch("menu.svg", [&](std::optional<std::string> b) { menu = b.value_or(""); });
    platform::SceneDocument doc = platform::readScene(menu);
    ASSERT_TRUE(doc.ok()) << "menu.svg does not read";
    stage.setDesignSize(doc.info.width, doc.info.height);
    stage.setWindowSize(static_cast<int>(doc.info.width), static_cast<int>(doc.info.height));
    outer_ = platform::attachScene(stage, doc, services_.runtime());
    ASSERT_NE(outer_, nullptr) << "menu.svg is no shell scene";
    platform::Node& root = *outer_;
    loader_ = dynamic_cast<platform::Loader*>(root.rootClass()->field("Load"));
    ASSERT_NE(loader_, nullptr);
    // After the shell's own handler: which launcher ran last, however it was reached.
    for (int i = 1; i <= 10; ++i) {
      const std::string name = "reel" + std::to_string(i) + "f";
      root.childNamed(name)->onClick({this, "test"}, [this, name](const platform::ClickEvent&) {
        lastLaunched = name;
        ++switches;
      });
    }
    // After the shell's own handlers: the doll as its file lays it out, before any click.
    loader_->onComplete({this, "test"}, [this](const platform::LoadEvent& e) {
      ++loadsCompleted;
      platform::Node* body = e.root ? e.root->find("body") : nullptr;
      laidOut = body ? LaidOut{body->x(), body->scaleX(), body->scaleY()} : LaidOut{};
    });
  }

  void run() { loop.runPending(); }
  void advance(std::int64_t ms) { loop.advance(ms); }
  void tick() {
    loop.deliver([this] { stage.tick(); });
  }

  // A click on a node as the loop delivers it; false when something escaped a handler.
  bool click(platform::Node& target) {
    const long before = absorbed;
    platform::dispatchClick(loop, target, &mixer);
    ++clicks;
    return absorbed == before;
  }
  // A tap at a window pixel, as the front ends make it: the stage's mapping, hit testing on the
  // modal node while one is up. Returns false when something escaped a handler.
  bool tap(double x, double y) {
    platform::Node* target = targetAt(x, y);
    ++taps;
    return target ? click(*target) : true;
  }
  // What a tap at a window pixel would click, without clicking it.
  platform::Node* targetAt(double x, double y) { return stage.targetAt({x, y}); }
  bool launch(const std::string& launcher) {
    platform::Node* n = outer_->childNamed(launcher);
    EXPECT_NE(n, nullptr) << launcher;
    return n ? click(*n) : false;
  }

  platform::Node& outer() const { return *outer_; }
  platform::Loader& loader() const { return *loader_; }
  platform::Node* scene() const { return loader_->content(); }
  dressup::Vanity* vanity() const {
    platform::Node* s = scene();
    return s ? dynamic_cast<dressup::Vanity*>(s->rootClass()) : nullptr;
  }
  platform::Node& node(const std::string& path) const {
    platform::Node* n = scene() ? scene()->find(path) : nullptr;
    if (!n) throw std::runtime_error("no node " + path);
    return *n;
  }
  platform::RootClassRegistry& classes() { return services_.classes(); }
  platform::FakeSdk* fakeAds() const { return dynamic_cast<platform::FakeSdk*>(&ads()); }
  platform::InterstitialSdk& ads() const { return services_.ads(); }

 private:
  platform::Services services_;  // first: built before, and torn down after, all below

 public:
  platform::EventLoop& loop;
  platform::Stage& stage;
  SlowFiles& files;
  platform::NullMixer& mixer;
  long clicks = 0, taps = 0, switches = 0;  // switches: launcher clicks, however made
  long absorbed = 0;                        // exceptions that escaped a handler
  std::string lastLaunched;
  // Which game and which completed load: what cached node pointers are good for.
  const long id = nextId();
  long loadsCompleted = 0;
  LaidOut laidOut;

 private:
  static long nextId() {
    static long n = 0;
    return ++n;
  }
  static platform::ServiceParts parts(std::uint64_t seed, SdkMaker makeSdk) {
    platform::ServiceParts parts = app::headlessParts();
    parts.files = [](platform::EventLoop& loop) { return std::make_unique<SlowFiles>(loop); };
    parts.seed = seed;
    if (makeSdk) parts.ads = std::move(makeSdk);
    parts.adSettings = {"app-id", "unit-id"};
    return parts;
  }

  platform::Node* outer_ = nullptr;
  platform::Loader* loader_ = nullptr;
};

}  // namespace rel
