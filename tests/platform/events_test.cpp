// The event loop, click bubbling and the stage mapping.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/click_dispatch.hpp"
#include "platform/event_loop.hpp"
#include "platform/node.hpp"
#include "platform/random.hpp"
#include "platform/root_class.hpp"
#include "platform/stage.hpp"

namespace platform {
namespace {

std::unique_ptr<Node> clip(std::string name) {
  return std::make_unique<Node>(NodeKind::Clip, std::move(name));
}

TEST(EventLoop, TasksInOrderTimersByDueTime) {
  EventLoop loop;
  std::string seen;
  loop.postAfter(20, [&] { seen += "c"; });
  loop.postAfter(10, [&] { seen += "b"; });
  loop.post([&] { seen += "a"; });
  const auto cancelled = loop.postAfter(15, [&] { seen += "x"; });
  loop.cancel(cancelled);
  loop.runPending();
  EXPECT_EQ(seen, "a");
  loop.advance(10);
  EXPECT_EQ(seen, "ab");
  loop.advance(100);
  EXPECT_EQ(seen, "abc");
  EXPECT_EQ(loop.now(), 110);
}

TEST(EventLoop, ATimerSetByATimerFallsDueOnItsOwnTime) {
  EventLoop loop;
  std::vector<std::int64_t> at;
  loop.postAfter(10, [&] {
    at.push_back(loop.now());
    loop.postAfter(5, [&] { at.push_back(loop.now()); });
  });
  loop.advance(100);
  EXPECT_EQ(at, (std::vector<std::int64_t>{10, 15}));
}

TEST(EventLoop, AnExceptionEndsItsOwnEventOnlyAndIsTold) {
  EventLoop loop;
  int ran = 0;
  std::vector<std::string> told;
  loop.setAbsorbedObserver([&](std::string_view what) {
    told.emplace_back(what);
    throw std::logic_error("an observer that fails too");
  });
  loop.post([] { throw std::runtime_error("boom"); });
  loop.post([] { throw 42; });
  loop.post([&] { ++ran; });
  EXPECT_NO_THROW(loop.runPending());
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(told, (std::vector<std::string>{"boom", ""}));
  loop.setAbsorbedObserver({});
  loop.post([] { throw std::runtime_error("unheard"); });
  EXPECT_NO_THROW(loop.runPending());
  EXPECT_EQ(told.size(), 2u);
}

TEST(EventLoop, RetiredNodesLiveUntilTheTaskEnds) {
  EventLoop loop;
  auto root = clip("root");
  Node* child = &root->addChild(clip("child"));
  bool stillThere = false;
  loop.post([&] {
    loop.retire(root->removeChild(*child));
    stillThere = child->name() == "child";  // freed only after this task
  });
  loop.runPending();
  EXPECT_TRUE(stillThere);
  EXPECT_TRUE(root->children().empty());
}

TEST(Click, BubblesFromTheTargetToTheTopInOrder) {
  EventLoop loop;
  auto top = clip("stage");
  Node& scene = top->addChild(clip("scene"));
  Node& bar = scene.addChild(clip("btns"));
  Node& button = bar.addChild(std::make_unique<Node>(NodeKind::Button, "ok"));
  std::vector<std::string> order;
  for (Node* n : {&button, &bar, &scene, top.get()}) {
    n->onClick({n, "h"}, [&order, n](const ClickEvent& e) {
      order.push_back(n->name() + "<" + e.target->name());
      EXPECT_EQ(e.currentTarget, n);
    });
  }
  button.onClick({&button, "second"}, [&](const ClickEvent&) { order.push_back("ok2"); });
  dispatchClick(loop, button);
  EXPECT_EQ(order, (std::vector<std::string>{"ok<ok", "ok2", "btns<ok", "scene<ok", "stage<ok"}));
}

TEST(Click, AHandlerSubscribedOnTheWayRunsWhenTheClickGetsThere) {
  EventLoop loop;
  auto top = clip("shell");
  Node& launcher = top->addChild(clip("launcher"));
  int ahead = 0, behind = 0;
  launcher.onClick({&launcher, "clickEvent"}, [&](const ClickEvent&) {
    top->onClick({top.get(), "trigger"}, [&](const ClickEvent&) { ++ahead; });
    launcher.onClick({&launcher, "late"}, [&](const ClickEvent&) { ++behind; });
  });
  dispatchClick(loop, launcher);
  EXPECT_EQ(ahead, 1) << "the ancestor not yet reached runs it";
  EXPECT_EQ(behind, 0) << "the node already reached does not";
  dispatchClick(loop, launcher);
  EXPECT_EQ(ahead, 2) << "subscribed once, it runs once per click";
  EXPECT_EQ(behind, 1);
}

TEST(Click, AThrowingHandlerEndsItsClickAtTheLoop) {
  EventLoop loop;
  std::vector<std::string> absorbed;
  loop.setAbsorbedObserver([&](std::string_view what) { absorbed.emplace_back(what); });
  auto top = clip("top");
  Node& n = top->addChild(clip("n"));
  int reachedTop = 0;
  n.onClick({&n, "bad"}, [](const ClickEvent&) { throw std::runtime_error("x"); });
  top->onClick({top.get(), "after"}, [&](const ClickEvent&) { ++reachedTop; });
  EXPECT_NO_THROW(dispatchClick(loop, n));
  EXPECT_EQ(absorbed, (std::vector<std::string>{"x"}));
  EXPECT_EQ(reachedTop, 0) << "the rest of the path is that click's";
}

// Whoever calls, a node a handler takes off the tree (and retires) lives until the click is
// over, so the handlers further up still run on live nodes.
TEST(Click, ANodeRetiredOnTheWayLivesUntilTheClickEnds) {
  EventLoop loop;
  auto top = clip("top");
  Node& scene = top->addChild(clip("scene"));
  Node& button = scene.addChild(std::make_unique<Node>(NodeKind::Button, "close"));
  std::vector<std::string> order;
  button.onClick({&button, "close"}, [&](const ClickEvent&) {
    order.push_back("close");
    loop.retire(top->removeChild(scene));
  });
  scene.onClick({&scene, "up"}, [&](const ClickEvent& e) {
    order.push_back(e.currentTarget->name() + "<" + e.target->name());
  });
  dispatchClick(loop, button);
  EXPECT_EQ(order, (std::vector<std::string>{"close", "scene<close"}));
  EXPECT_TRUE(top->children().empty());
}

TEST(Stage, ExactFitMapsWindowPixelsToDesignUnitsPerAxis) {
  Stage stage;
  stage.setDesignSize(1280, 800);
  stage.setWindowSize(640, 800);
  EXPECT_EQ(stage.windowToDesign({320, 400}), (Point{640, 400})) << "unscaled, centred";
  stage.setAlign(StageAlign::TopLeft);
  stage.setScaleMode(ScaleMode::ExactFit);
  EXPECT_EQ(stage.fitScaleX(), 0.5);
  EXPECT_EQ(stage.fitScaleY(), 1);
  EXPECT_EQ(stage.windowToDesign({320, 400}), (Point{640, 400}));
  EXPECT_EQ(stage.designToWindow().apply(Point{1280, 800}), (Point{640, 800}));
  stage.setWindowSize(2560, 400);
  EXPECT_EQ(stage.windowToDesign({2560, 400}), (Point{1280, 800}));
}

TEST(Stage, TickRunsHandlersThenAdvancesPlayingClips) {
  Stage stage;
  Node& c = stage.addChild(clip("spinner"));
  for (int i = 1; i <= 3; ++i) {
    auto f = clip("f");
    f->setFrameRole(i);
    c.addChild(std::move(f));
  }
  c.updateFrameCount();
  c.setPlaying(true);
  std::vector<int> seenFrames;
  stage.onTick({&stage, "t"}, [&] { seenFrames.push_back(c.currentFrame()); });
  for (int i = 0; i < 4; ++i) stage.tick();
  EXPECT_EQ(seenFrames, (std::vector<int>{1, 2, 3, 1}));
}

TEST(Stage, TickFindsPlayingClipsWhereverTheyJoinOrLeaveTheTree) {
  Stage stage;
  auto group = clip("group");
  Node& inner = group->addChild(clip("inner"));
  Node& c = inner.addChild(clip("spinner"));
  for (int i = 1; i <= 3; ++i) {
    auto f = clip("f");
    f->setFrameRole(i);
    c.addChild(std::move(f));
  }
  c.updateFrameCount();
  c.setPlaying(true);  // before its branch is on the stage
  Node& added = stage.addChild(std::move(group));
  EXPECT_EQ(stage.playingInside(), 1);
  stage.tick();
  EXPECT_EQ(c.currentFrame(), 2) << "a clip playing in a branch added later";

  c.setPlaying(true);
  EXPECT_EQ(stage.playingInside(), 1) << "playing twice counts once";
  std::unique_ptr<Node> taken = stage.removeChild(added);
  EXPECT_EQ(stage.playingInside(), 0) << "a branch taken off takes its clips along";
  EXPECT_EQ(taken->playingInside(), 1);
  Node& back = stage.addChild(std::move(taken));
  c.gotoAndStop(1);
  EXPECT_EQ(stage.playingInside(), 0) << "showing a frame stops it for the whole tree";
  EXPECT_EQ(back.playingInside(), 0);
  stage.tick();
  EXPECT_EQ(c.currentFrame(), 1);
}

// The scene roots a subtree holds, counted the slow way: what scenesInside() must always say.
int walkedScenes(const Node& node) {
  int n = node.rootClass() ? 1 : 0;
  for (const auto& c : node.children()) n += walkedScenes(*c);
  return n;
}

void expectCountsKept(const Node& node, const std::string& step) {
  EXPECT_EQ(node.scenesInside(), walkedScenes(node)) << step << ": " << node.name();
  for (const auto& c : node.children()) expectCountsKept(*c, step);
}

TEST(Stage, ScenesInsideFollowsEveryChangeOfTheTree) {
  Stage stage;
  auto menuOwned = clip("menu");
  Node& menu = *menuOwned;
  Node& slot = menu.addChild(clip("slot"));
  Node& doll = slot.addChild(clip("doll"));
  doll.addChild(clip("body"));
  std::unique_ptr<Node> held;  // a branch off the tree between two steps
  struct Step {
    const char* what;
    std::function<void()> apply;
    int onStage;
  };
  const Step steps[] = {
      {"a class set before the branch joins",
       [&] { doll.setRootClass(std::make_unique<RootClass>()); }, 0},
      {"the branch joins", [&] { stage.addChild(std::move(menuOwned)); }, 1},
      {"the host gets its class", [&] { menu.setRootClass(std::make_unique<RootClass>()); }, 2},
      {"a second class in place of the first",
       [&] { doll.setRootClass(std::make_unique<RootClass>()); }, 2},
      {"a class taken off", [&] { doll.setRootClass(nullptr); }, 1},
      {"taken off twice", [&] { doll.setRootClass(nullptr); }, 1},
      {"given back", [&] { doll.setRootClass(std::make_unique<RootClass>()); }, 2},
      {"the hosted scene leaves", [&] { held = slot.removeChild(doll); }, 1},
      {"and moves to the stage itself", [&] { stage.addChild(std::move(held)); }, 2},
      {"the host leaves with its slot", [&] { held = stage.removeChild(menu); }, 1},
      {"and comes back with its slot empty", [&] { stage.addChild(std::move(held)); }, 2},
  };
  for (const Step& step : steps) {
    step.apply();
    EXPECT_EQ(stage.scenesInside(), step.onStage) << step.what;
    expectCountsKept(stage, step.what);
    if (held) expectCountsKept(*held, step.what);
  }
  EXPECT_EQ(doll.scenesInside(), 1);
  EXPECT_EQ(slot.scenesInside(), 0) << "the doll moved out of the slot";
}

TEST(Random, SeededDrawsStayInRangeAndQueuedDrawsComeFirst) {
  SeededRandom seeded(7);
  for (int i = 0; i < 10000; ++i) {
    const double u = seeded.next();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
  SeededRandom a(3), b(3);
  EXPECT_EQ(a.next(), b.next()) << "a seed repeats its sequence";
  ScriptedRandom scripted(seeded);
  scripted.queue(0.25);
  scripted.queue(0.999);
  EXPECT_EQ(scripted.next(), 0.25);
  EXPECT_EQ(scripted.next(), 0.999);
  EXPECT_EQ(scripted.queued(), 0u);
}

}  // namespace
}  // namespace platform
