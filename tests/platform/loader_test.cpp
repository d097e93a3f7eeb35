// The scene loader: completion later on the loop, newer requests give up older ones, failures
// leave nothing behind, unload stops the scene's sounds; a read spread over a front end's turns.
#include <gtest/gtest.h>

#include <deque>

#include "platform/ads/fake/fake_sdk.hpp"
#include "platform/event_loop.hpp"
#include "platform/file_source.hpp"
#include "platform/loader.hpp"
#include "platform/mixer.hpp"
#include "platform/random.hpp"
#include "platform/root_class.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_reader.hpp"
#include "platform/stage.hpp"
#include "tests/support/sound_fixture.hpp"

namespace platform {
namespace {

std::string scene(const std::string& extra = "") {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:dressup="urn:dressup:scene:1"
  width="100" height="50" viewBox="0 0 100 50" dressup:class="Probe" dressup:music="theme.wav" )" +
         extra + R"(><g id="play1"><rect width="10" height="10"/></g></svg>)";
}

struct Probe : RootClass {
  static inline int created = 0;
  static inline const Node* constructedUnder = nullptr;
  explicit Probe(Node& root) {
    ++created;
    constructedUnder = root.parent();
  }
};

struct LoaderFixture : ::testing::Test {
  EventLoop loop;
  Stage stage;
  MemoryFileSource files;
  NullMixer mixer{loop, files};
  SeededRandom seeded{1};
  ScriptedRandom random{seeded};
  FakeSdk ads{loop};
  RootClassRegistry classes;
  Runtime runtime{loop, stage, mixer, random, ads, files, classes, {}};
  Loader& loader = static_cast<Loader&>(stage.addChild(std::make_unique<Loader>(runtime)));
  std::vector<std::string> completed;

  // The loader stops its scene's sounds as it goes: it goes before the mixer.
  ~LoaderFixture() override { stage.removeChild(loader); }

  LoaderFixture() {
    Probe::created = 0;
    classes.add("Probe", {[](const Node& root, const SceneInfo&) {
                            std::vector<std::string> why;
                            if (!root.childNamed("play1")) why.push_back("missing play1");
                            return why;
                          },
                          [](Node& root, const SceneInfo&, Runtime&) {
                            return std::make_unique<Probe>(root);
                          }});
    for (const char* name : {"one", "two", "three"}) files.put(std::string(name) + ".svg", scene());
    files.put("sounds/theme.wav", sound_fixture::wavMs(2000));
    files.put("sounds/press.wav", sound_fixture::wavMs(100));
    files.put("broken.svg", "<svg");
    files.put("refused.svg", R"(<svg xmlns:dressup="urn:dressup:scene:1" width="1" height="1"
        dressup:class="Probe"><g id="other"/></svg>)");
    files.put("unknown.svg", R"(<svg xmlns:dressup="urn:dressup:scene:1" width="1" height="1"
        dressup:class="Nobody"/>)");
    loader.onComplete({this, "done"}, [this](const LoadEvent& e) {
      completed.push_back(loader.contentName());
      EXPECT_EQ(e.root, loader.content());
    });
  }
};

TEST_F(LoaderFixture, CompletionIsPostedLaterWithTheConstructedRoot) {
  loader.load({"one"});
  EXPECT_TRUE(completed.empty()) << "never inside the request";
  EXPECT_EQ(loader.content(), nullptr);
  loop.runPending();
  EXPECT_EQ(completed, (std::vector<std::string>{"one"}));
  ASSERT_NE(loader.content(), nullptr);
  EXPECT_NE(loader.content()->rootClass(), nullptr);
  EXPECT_EQ(mixer.playing(), 1) << "the scene's music plays";
}

TEST_F(LoaderFixture, ANewerRequestGivesUpAnOlderOne) {
  loader.load({"one"});
  loader.load({"two"});
  loader.unloadAndStop();
  loader.load({"three"});
  loop.runPending();
  EXPECT_EQ(completed, (std::vector<std::string>{"three"}));
  EXPECT_EQ(Probe::created, 1) << "given-up loads construct nothing";
  EXPECT_EQ(loader.children().size(), 1u);
}

TEST_F(LoaderFixture, AFailedLoadReportsNothingAndLeavesTheLoaderEmpty) {
  for (const char* name : {"broken", "refused", "unknown", "missing", "../one", "a/b", ""}) {
    loader.load({"one"});
    loop.runPending();
    loader.unloadAndStop();
    completed.clear();
    loader.load({name});
    loop.runPending();
    EXPECT_TRUE(completed.empty()) << name;
    EXPECT_EQ(loader.content(), nullptr) << name;
    EXPECT_FALSE(loader.loading()) << name;
  }
  loader.load({"two"});
  loop.runPending();
  EXPECT_EQ(completed, (std::vector<std::string>{"two"})) << "the next load works";
}

TEST_F(LoaderFixture, UnloadAndStopDiscardsTheSceneAndStopsItsSounds) {
  loader.load({"one"});
  loop.runPending();
  mixer.play("press.wav", true, 0);  // not the scene's
  ASSERT_EQ(mixer.playing(), 2);
  loader.unloadAndStop();
  EXPECT_EQ(loader.content(), nullptr);
  EXPECT_EQ(mixer.playing(), 1);
  EXPECT_EQ(mixer.masterVolume(), 1);
}

TEST_F(LoaderFixture, AttachSceneConstructsTheClassWhereItWillRun) {
  SceneDocument doc = readScene(scene());
  Node* root = attachScene(stage, doc, runtime);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Probe::constructedUnder, &stage);
  EXPECT_EQ(stage.children().back().get(), root);

  const std::size_t before = stage.children().size();
  SceneDocument refused = readScene(R"(<svg xmlns:dressup="urn:dressup:scene:1" width="1"
      height="1" dressup:class="Probe"><g id="other"/></svg>)");
  EXPECT_EQ(attachScene(stage, refused, runtime), nullptr);
  EXPECT_EQ(stage.children().size(), before) << "a refused scene leaves nothing behind";
  EXPECT_FALSE(refused.ok());
}

// A front end's turns, by hand: each gives the read `steps` steps, the rest waits.
struct StepPace : ReadPace {
  int steps = 1;
  int left = 0;
  std::deque<std::function<void()>> waiting;
  bool moreTime() override { return left-- > 1; }
  void later(std::function<void()> piece) override { waiting.push_back(std::move(piece)); }
  // One turn: the piece that waited longest; false when none waits.
  bool turn() {
    if (waiting.empty()) return false;
    auto piece = std::move(waiting.front());
    waiting.pop_front();
    left = steps;
    piece();
    return true;
  }
};

struct PacedLoaderFixture : LoaderFixture {
  StepPace pace;
  PacedLoaderFixture() { runtime.readPace = &pace; }
  int turnsUntilIdle() {
    int turns = 0;
    while (pace.turn()) {
      ++turns;
      loop.runPending();
    }
    return turns;
  }
};

TEST_F(PacedLoaderFixture, AReadInPiecesKeepsTheHeldSceneUntilTheNewOneIsWhole) {
  loader.load({"one"});
  loop.runPending();
  EXPECT_GT(turnsUntilIdle(), 2);
  ASSERT_EQ(completed, (std::vector<std::string>{"one"}));
  const Node* held = loader.content();

  loader.load({"two"});
  loop.runPending();
  int turns = 0;
  while (!pace.waiting.empty()) {
    EXPECT_TRUE(loader.loading());
    EXPECT_EQ(loader.content(), held) << "the held scene stays on until the new one is whole";
    EXPECT_EQ(loader.contentName(), "one");
    pace.turn();
    loop.runPending();
    ++turns;
  }
  EXPECT_GT(turns, 2);
  EXPECT_FALSE(loader.loading());
  EXPECT_EQ(completed, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(loader.children().size(), 1u);
  EXPECT_EQ(mixer.playing(), 1) << "only the new scene's music";
}

TEST_F(PacedLoaderFixture, ANewerRequestOrAnUnloadGivesUpAReadInPieces) {
  pace.steps = 2;
  loader.load({"one"});
  loop.runPending();
  pace.turn();
  loader.load({"two"});  // the rest of one's read still waits for its turn
  loop.runPending();
  turnsUntilIdle();
  EXPECT_EQ(completed, (std::vector<std::string>{"two"}));
  EXPECT_EQ(Probe::created, 1) << "the given-up read constructs nothing";

  loader.load({"three"});
  loop.runPending();
  loader.unloadAndStop();
  turnsUntilIdle();
  EXPECT_EQ(completed, (std::vector<std::string>{"two"}));
  EXPECT_EQ(loader.content(), nullptr);
  EXPECT_FALSE(loader.loading());
}

TEST_F(PacedLoaderFixture, APieceThatOutlivesItsLoaderDoesNothing) {
  loader.load({"one"});
  loop.runPending();
  ASSERT_FALSE(pace.waiting.empty());
  loop.retire(stage.removeChild(loader));
  loop.runPending();
  turnsUntilIdle();
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(Probe::created, 0);
}

// Scenes kept as read: a file that comes back the same is made from the copy, at once and with
// the same shapes; a changed file is read again; the one used longest ago makes room.
struct KeptLoaderFixture : PacedLoaderFixture {
  KeptLoaderFixture() { runtime.keptScenes = 2; }
  const Shape* shapeOf() const { return loader.content()->find("play1")->children()[0]->shape(); }
  // Loads `name` to its end: the turns its read took.
  int loadWhole(const std::string& name) {
    loader.load({name});
    loop.runPending();
    return turnsUntilIdle();
  }
};

TEST_F(KeptLoaderFixture, AFileThatComesBackTheSameIsMadeFromItsCopy) {
  EXPECT_GT(loadWhole("one"), 0);
  const Shape* first = shapeOf();
  loader.content()->find("play1")->setVisible(false);  // played with: the copy stays as read
  loadWhole("two");
  EXPECT_EQ(loadWhole("one"), 0) << "no read";
  EXPECT_EQ(completed.back(), "one");
  EXPECT_EQ(shapeOf(), first);
  EXPECT_TRUE(loader.content()->find("play1")->visible());
  EXPECT_EQ(Probe::created, 3) << "its root class made anew";
  EXPECT_EQ(mixer.playing(), 1) << "and its music";

  files.put("one.svg", scene("data-changed=\"1\""));
  EXPECT_GT(loadWhole("one"), 0) << "a changed file is read";

  // Two kept: three and two are the last used, so one is read again.
  loadWhole("three");
  loadWhole("two");
  EXPECT_EQ(loadWhole("three"), 0);
  EXPECT_GT(loadWhole("one"), 0);
  EXPECT_EQ(loader.children().size(), 1u);
}

TEST_F(KeptLoaderFixture, NothingIsKeptOfAFileThatFails) {
  for (const char* name : {"broken", "refused", "broken"}) loadWhole(name);
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(loader.content(), nullptr);
  loadWhole("one");
  EXPECT_EQ(completed, (std::vector<std::string>{"one"}));
}

}  // namespace
}  // namespace platform
