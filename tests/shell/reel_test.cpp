// The shell as the player meets it: start-up, the start scene, the ten launchers, `play1`, loads
// given up or failed, sound across a switch and the exact fit. Runs on fixture scenes only.
#include <gtest/gtest.h>

#include "shell_harness.hpp"

namespace shelltest {
namespace {

using platform::Node;

TEST(ReelStartUp, WiresEverythingBeforeAnyEvent) {
  Shell s;
  s.start();
  shell::Reel& reel = s.reel();

  // Nothing has been delivered yet: the start scene is only requested.
  EXPECT_EQ(s.stage.align(), platform::StageAlign::TopLeft);
  EXPECT_EQ(reel.url.name, "reel10f");
  ASSERT_NE(reel.Load, nullptr);
  EXPECT_TRUE(reel.Load->loading());
  EXPECT_EQ(reel.Load->content(), nullptr);
  ASSERT_FALSE(reel.reel->children().empty());
  EXPECT_EQ(reel.reel->children().back().get(), reel.Load);
  EXPECT_EQ(reel.reel->children().size(), 1u);

  Node* const fields[] = {reel.reel1f, reel.reel2f, reel.reel3f, reel.reel4f, reel.reel5f,
                          reel.reel6f, reel.reel7f, reel.reel8f, reel.reel9f, reel.reel10f};
  for (std::size_t i = 0; i < launchers().size(); ++i) {
    ASSERT_NE(fields[i], nullptr);
    EXPECT_EQ(fields[i], &s.launcher(launchers()[i]));
    EXPECT_TRUE(fields[i]->hasClickHandler({&reel, "clickEvent"})) << launchers()[i];
    EXPECT_EQ(reel.field(launchers()[i]), fields[i]);
  }
  EXPECT_EQ(reel.field("reel"), reel.reel);
  EXPECT_EQ(reel.field("Load"), reel.Load);
  // No advert trigger and no volume change at start-up.
  EXPECT_FALSE(s.outer->hasClickHandler({&reel, "addedToStages"}));
  EXPECT_EQ(s.mixer.masterVolume(), 1.0);
}

TEST(ReelStartUp, CompletionHandlersSeeTheStartScene) {
  Shell s;
  s.start();
  s.loop.runPending();

  ASSERT_NE(s.scene(), nullptr);
  EXPECT_EQ(s.load().contentName(), "reel10f");
  EXPECT_EQ(s.dolls.constructed, 1);
  EXPECT_TRUE(s.scene()->shownInTree());
  // Both handlers ran: play1 went to the shell and then out of the tree.
  EXPECT_EQ(s.scene()->childNamed("play1"), nullptr);
  EXPECT_EQ(s.outer->childNamed("play1"), nullptr);
}

TEST(ReelStartUp, ExactFitFromTheFirstTickInAnyWindow) {
  Shell s;
  s.start();
  s.stage.setWindowSize(1000, 1000);  // design is 1280x800: other proportions
  s.stage.tick();
  EXPECT_EQ(s.stage.scaleMode(), platform::ScaleMode::ExactFit);
  EXPECT_DOUBLE_EQ(s.stage.fitScaleX(), 1000.0 / 1280.0);
  EXPECT_DOUBLE_EQ(s.stage.fitScaleY(), 1000.0 / 800.0);

  // Someone else changing the mode is undone on the next tick.
  s.stage.setScaleMode(platform::ScaleMode::NoScale);
  s.stage.setWindowSize(640, 1136);
  s.stage.tick();
  EXPECT_EQ(s.stage.scaleMode(), platform::ScaleMode::ExactFit);
  EXPECT_DOUBLE_EQ(s.stage.fitScaleX(), 640.0 / 1280.0);
  EXPECT_DOUBLE_EQ(s.stage.fitScaleY(), 1136.0 / 800.0);
}

// Every launcher, also the one of the scene on show, brings its scene back in its start state.
TEST(ReelLaunchers, EveryLauncherReloadsItsSceneFromTheStart) {
  Shell s;
  s.start();
  s.loop.runPending();
  std::vector<std::string> order = launchers();
  order.insert(order.begin(), "reel10f");  // the scene on show first
  order.push_back("reel10f");              // and the start scene again
  for (const std::string& name : order) {
    SCOPED_TRACE(name);
    s.click(s.inScene("btn"));
    ASSERT_FALSE(s.inScene("shirt").visible());  // the player changed something
    const int before = s.dolls.constructed;

    s.clickLauncher(name);
    EXPECT_EQ(s.scene(), nullptr);  // discarded at once
    EXPECT_TRUE(s.load().loading());
    s.loop.runPending();

    ASSERT_NE(s.scene(), nullptr);
    EXPECT_EQ(s.load().contentName(), name);
    EXPECT_EQ(s.dolls.constructed, before + 1);
    EXPECT_TRUE(s.inScene("shirt").visible());
    EXPECT_EQ(s.scene()->childNamed("play1"), nullptr);
    EXPECT_EQ(s.reel().reel->children().back().get(), &s.load());
  }
}

TEST(ReelLaunchers, ClickInsideAClipLauncherOpensThatLaunchersScene) {
  Shell s;
  s.start();
  s.loop.runPending();
  // reel7f is a clip whose artwork sits in a group of its own, which a hit would target.
  s.click(*s.launcher("reel7f").childNamed("reel7f_icon"));
  s.loop.runPending();
  EXPECT_EQ(s.load().contentName(), "reel7f");
}

TEST(ReelPlay1, LeavesEverySceneHiddenAndAliveForTheScreen) {
  Shell s;
  s.start();
  s.loop.runPending();
  for (const std::string& name : launchers()) {
    SCOPED_TRACE(name);
    s.clickLauncher(name);
    s.loop.runPending();
    Node* play1 = s.scene()->rootClass()->field("play1");
    ASSERT_NE(play1, nullptr);
    // Out of the scene and out of the shell: nothing on the stage can draw it.
    EXPECT_EQ(play1->parent(), nullptr);
    EXPECT_FALSE(play1->visible());
    EXPECT_EQ(s.scene()->childNamed("play1"), nullptr);
    for (const auto& child : s.outer->children()) EXPECT_NE(child->name(), "play1");
    EXPECT_EQ(play1->name(), "play1");  // still a live node the screen may read
  }
}

TEST(ReelLoads, ALauncherClickDuringALoadGivesItUp) {
  Shell s;
  s.files.delayMs = 300;
  s.start();
  int completions = 0;
  std::string completed;
  s.load().onComplete({&s, "probe"}, [&](const platform::LoadEvent&) {
    ++completions;
    completed = s.load().contentName();
  });
  s.loop.advance(100);
  s.clickLauncher("reel3f");  // gives up the start scene
  s.loop.advance(100);
  s.clickLauncher("reel5f");  // gives up reel3f
  s.loop.advance(1000);

  EXPECT_EQ(completions, 1);
  EXPECT_EQ(completed, "reel5f");
  EXPECT_EQ(s.dolls.constructed, 1);
  EXPECT_EQ(s.load().contentName(), "reel5f");
  EXPECT_EQ(s.scene()->childNamed("play1"), nullptr);
  EXPECT_EQ(s.outer->childNamed("play1"), nullptr);
}

struct FailedLoad {
  const char* name;
  std::function<void(Shell&)> spoil;  // what is wrong with reel4f
};

TEST(ReelLoads, AFailedLoadLeavesReelEmptyAndTheNextLauncherWorks) {
  const std::vector<FailedLoad> cases = {
      {"missing file", [](Shell& s) { s.files.remove("reel4f.svg"); }},
      {"broken file", [](Shell& s) { s.files.put("reel4f.svg", fixture("broken.svg")); }},
      {"refused by its class",
       [](Shell& s) { s.files.put("reel4f.svg", fixture("doll_no_play1.svg")); }},
      {"unknown class",
       [](Shell& s) {
         std::string bytes = fixture("doll.svg");
         bytes.replace(bytes.find("FakeDoll"), 8, "NoSuchClass");
         s.files.put("reel4f.svg", bytes);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shell s;
    c.spoil(s);
    s.start();
    s.loop.runPending();
    int completions = 0;
    s.load().onComplete({&s, "probe"}, [&](const platform::LoadEvent&) { ++completions; });

    s.clickLauncher("reel4f");
    s.loop.runPending();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(s.scene(), nullptr);
    EXPECT_FALSE(s.load().loading());
    ASSERT_EQ(s.reel().reel->children().size(), 1u);
    EXPECT_EQ(s.reel().reel->children().back().get(), &s.load());

    s.clickLauncher("reel2f");
    s.loop.runPending();
    EXPECT_EQ(completions, 1);
    ASSERT_NE(s.scene(), nullptr);
    EXPECT_EQ(s.load().contentName(), "reel2f");
    EXPECT_EQ(s.scene()->childNamed("play1"), nullptr);
  }
}

TEST(ReelSound, AMutedGameStaysMutedAcrossASwitch) {
  Shell s;
  s.start();
  s.loop.runPending();
  ASSERT_GE(s.mixer.playing(), 1);  // the scene's music
  s.mixer.setMasterVolume(0);       // what the screen's mute button does

  s.clickLauncher("reel1f");  // its press sound starts, then the switch silences everything
  EXPECT_EQ(s.mixer.playing(), 0);
  EXPECT_EQ(s.mixer.masterVolume(), 0.0);
  s.loop.runPending();
  EXPECT_EQ(s.mixer.masterVolume(), 0.0);
  EXPECT_EQ(s.load().contentName(), "reel1f");

  s.mixer.setMasterVolume(1);
  s.clickLauncher("reel2f");
  s.loop.runPending();
  EXPECT_EQ(s.mixer.masterVolume(), 1.0);
}

TEST(ReelValidate, RefusesAnOuterSceneWithoutItsNodes) {
  std::vector<std::string> required = launchers();
  required.insert(required.begin(), "reel");
  for (const std::string& missing : required) {
    SCOPED_TRACE(missing);
    std::string menu = fixture("menu.svg");
    const std::string id = "id=\"" + missing + "\"";
    menu.replace(menu.find(id), id.size(), "id=\"other\"");
    platform::SceneDocument doc = platform::readScene(menu);
    platform::RootClassRegistry classes;
    shell::registerShell(classes);
    platform::validateRootClass(doc, classes);
    EXPECT_FALSE(doc.ok());
    int mentions = 0;
    for (const auto& p : doc.problems) {
      if (p.message.find("missing " + missing) != std::string::npos) ++mentions;
    }
    EXPECT_EQ(mentions, 1);
  }

  // Missing two: one line each.
  platform::Node root(platform::NodeKind::Clip, "root");
  root.addChild(std::make_unique<platform::Node>(platform::NodeKind::Clip, "reel"));
  for (const auto& name : launchers()) {
    if (name != "reel3f" && name != "reel9f") {
      root.addChild(std::make_unique<platform::Node>(platform::NodeKind::Button, name));
    }
  }
  EXPECT_EQ(shell::Reel::validate(root),
            (std::vector<std::string>{"missing reel3f", "missing reel9f"}));
}

}  // namespace
}  // namespace shelltest
