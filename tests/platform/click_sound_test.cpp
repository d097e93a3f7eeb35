// Which sound a click plays: the nearest group on its path that has one, so a worn garment (a
// clip) plays its take-off sound and a button inside it still plays its own; one sound a click.
#include <gtest/gtest.h>

#include "platform/click_dispatch.hpp"
#include "platform/event_loop.hpp"
#include "platform/file_source.hpp"
#include "platform/hit_test.hpp"
#include "platform/mixer.hpp"
#include "platform/node.hpp"
#include "platform/scene/scene_reader.hpp"

namespace platform {
namespace {

std::string scene(const std::string& body) {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:dressup="urn:dressup:scene:1"
  viewBox="0 0 400 100" dressup:class="Probe">)" +
         body + "</svg>";
}

// A doll with a worn top (a clip with the take-off sound) holding a badge button with a sound of
// its own and a plain button without; a bar button; a backdrop with no sound anywhere.
const char* const kDoll = R"(
  <rect id="backdrop" width="400" height="100" fill="#eee"/>
  <g id="body"><g id="tops" dressup:sound="takeoff.mp3">
    <g id="dress_3"><g id="art"><rect width="100" height="100"/></g></g>
    <g id="badge" dressup:kind="button" dressup:sound="badge.mp3"><rect x="110" width="40" height="40"/></g>
    <g id="quiet" dressup:kind="button"><rect x="160" width="40" height="40"/></g>
  </g></g>
  <g id="btns"><g id="shuffle" dressup:kind="button" dressup:sound="shuffle.mp3">
    <rect x="300" width="50" height="50"/></g></g>)";

TEST(ClickSound, TheNearestGroupWithASoundPlaysIt) {
  SceneDocument doc = readScene(scene(kDoll));
  ASSERT_TRUE(doc.ok()) << (doc.problems.empty() ? "" : doc.problems[0].message);
  EventLoop loop;
  MemoryFileSource files;
  NullMixer mixer(loop, files);
  struct Row {
    Point tap;
    const char* target;
    const char* sound;  // "" for none
  };
  const Row rows[] = {
      {{50, 50}, "art", "takeoff.mp3"},     // deep inside the worn garment
      {{130, 20}, "badge", "badge.mp3"},    // a button inside it keeps its own
      {{180, 20}, "quiet", "takeoff.mp3"},  // one without a sound takes the garment's
      {{320, 20}, "shuffle", "shuffle.mp3"},
      {{250, 80}, "", ""},  // the backdrop: the root, with no sound on its path
  };
  for (const Row& r : rows) {
    Node* target = hitTest(*doc.root, r.tap);
    ASSERT_NE(target, nullptr) << r.target;
    EXPECT_EQ(target->name(), r.target);
    const std::size_t before = mixer.history().size();
    dispatchClick(loop, *target, &mixer);
    if (*r.sound) {
      ASSERT_EQ(mixer.history().size(), before + 1) << r.target << ": one sound a click";
      EXPECT_EQ(mixer.history().back().sound, r.sound) << r.target;
      EXPECT_FALSE(mixer.history().back().loop);
    } else {
      EXPECT_EQ(mixer.history().size(), before) << r.target;
    }
  }
}

TEST(ClickSound, ASoundStandsOnAButtonOrAClipButNotOnAFrameOrState) {
  struct Row {
    const char* body;
    const char* problem;  // "" when the file is valid
  };
  const Row rows[] = {
      {R"(<g id="c" dressup:sound="a.mp3"><rect width="1" height="1"/></g>)", ""},
      {R"(<g id="b" dressup:kind="button" dressup:sound="a.wav"/>)", ""},
      {R"(<g id="c"><g dressup:frame="1" dressup:sound="a.mp3"/></g>)",
       "dressup:sound on a frame or state group"},
      {R"(<g id="b" dressup:kind="button"><g dressup:state="up" dressup:sound="a.mp3"/></g>)",
       "dressup:sound on a frame or state group"},
      {R"(<g id="c" dressup:sound="a.ogg"/>)", "unsafe sound file \"a.ogg\""},
      {R"(<g id="c" dressup:sound="../a.mp3"/>)", "unsafe sound file \"../a.mp3\""},
  };
  for (const Row& r : rows) {
    const SceneDocument doc = readScene(scene(r.body));
    std::string all;
    for (const auto& p : doc.problems) all += p.message + "\n";
    if (!*r.problem) {
      EXPECT_TRUE(doc.ok()) << r.body << "\n" << all;
    } else {
      EXPECT_FALSE(doc.ok()) << r.body;
      EXPECT_NE(all.find(r.problem), std::string::npos) << r.body << "\n" << all;
    }
  }
  const SceneDocument doc = readScene(scene(R"(<g id="c" dressup:sound="a.mp3"/>)"));
  ASSERT_TRUE(doc.ok());
  EXPECT_EQ(doc.root->find("c")->sound(), "a.mp3");
}

}  // namespace
}  // namespace platform
