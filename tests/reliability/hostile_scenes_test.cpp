// Hostile scene files: read, constructed and clicked around on their own, and placed as a doll
// scene in the running game, where each must leave the container empty and the next launcher
// working. The files are the malformed fixtures, every input the fuzzer ever failed on, and
// broken copies of a shipped scene made here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_services.hpp"
#include "fuzz/scene_exercise.hpp"
#include "platform/quoted.hpp"
#include "tests/reliability/game_harness.hpp"
#include "tests/reliability/invariants.hpp"
#include "tests/reliability/storm.hpp"

namespace rel {
namespace {

struct HostileFile {
  std::string name;
  std::string bytes;
};

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  const auto at = s.find(from);
  if (at == std::string::npos) throw std::runtime_error("no " + from + " in the scene");
  return s.replace(at, from.size(), to);
}

// Broken copies of a shipped doll scene: each is one fault away from a scene that plays.
std::vector<HostileFile> brokenCopies() {
  const std::string good = shippedFiles().at("reel3f.svg");
  std::vector<HostileFile> out;
  // A rig node renamed away, one of each kind of place in the contract.
  for (const char* label : {"_on", "_stop", "play1", "btns", "brder", "for_back", "c_48",
                            "eyeshadow02", "bang06", "hair06", "lips05"}) {
    const std::string from = std::string("inkscape:label=\"") + label + "\"";
    out.push_back({std::string("without_") + label, replaced(good, from, from + "x")});
  }
  // Body x on a number that does not read, and one too large for a double.
  out.push_back({"bad_translate", replaced(good, "translate(470,142)", "translate(47x0,142)")});
  out.push_back({"huge_translate", replaced(good, "translate(470,142)", "translate(1e999,142)")});
  out.push_back({"bad_variant", replaced(good, "dressup:variant=\"A\"", "dressup:variant=\"Z\"")});
  out.push_back(
      {"other_variant", replaced(good, "dressup:variant=\"A\"", "dressup:variant=\"B\"")});
  out.push_back({"no_class", replaced(good, "dressup:class=\"Vanity\"", "")});
  out.push_back({"truncated", good.substr(0, good.size() / 2)});
  out.push_back({"entity", "<!DOCTYPE svg [<!ENTITY a \"aaaaaaaa\">]>" + good});
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "<g>";
  for (int i = 0; i < 200; ++i) deep += "</g>";
  out.push_back({"too_deep", replaced(good, "</svg>", deep + "</svg>")});
  out.push_back(
      {"too_large", replaced(good, "</svg>", "<!--" + std::string(9u << 20, 'x') + "--></svg>")});
  // Well-formed scenes of the other root classes, where a doll scene belongs.
  out.push_back({"menu_as_doll", shippedFiles().at("menu.svg")});
  out.push_back({"house_as_doll", shippedFiles().at("ads/house.svg")});
  out.push_back({"nul_bytes", replaced(good, "<svg ", std::string("<svg \0\0\0 ", 9))});
  return out;
}

// The malformed fixtures, every past fuzz failure, and the broken copies.
std::vector<HostileFile> hostileFiles() {
  std::vector<HostileFile> out;
  for (const char* folder : {"hostile", "fuzz"}) {
    for (const auto& path : fixtureFiles(folder)) {
      out.push_back({std::string(folder) + "/" + path.filename().string(), readFile(path)});
    }
  }
  for (auto& f : brokenCopies()) out.push_back(std::move(f));
  return out;
}

// Files that are well-formed scenes of another root class: they construct on their own, and
// the house adverts among them load in a doll scene's place (no doll, but nothing malformed).
// The menu's shell runs only as the outer scene, so in a doll's place it is refused.
bool validElsewhere(const std::string& name) {
  for (const char* other : {"hostile/valid.svg", "hostile/script.svg",
                            "hostile/unknown_element.svg", "house_as_doll", "menu_as_doll"}) {
    if (name == other) return true;
  }
  return false;
}
bool loadsAsOtherClass(const std::string& name) {
  return validElsewhere(name) && name != "menu_as_doll";
}

TEST(HostileScenes, ReadConstructAndClickAroundWithoutFault) {
  for (const auto& f : hostileFiles()) {
    SCOPED_TRACE(f.name);
    const fuzzing::ExerciseResult r = fuzzing::exerciseScene(f.bytes, 7, 300);
    if (!validElsewhere(f.name) && !f.name.starts_with("fuzz/")) {
      EXPECT_FALSE(r.created);
    }
  }
  // The shipped scenes are the fuzzer's seeds: they construct and take every click.
  for (const auto& [path, bytes] : shippedFiles()) {
    if (!path.ends_with(".svg")) continue;
    SCOPED_TRACE(path);
    const fuzzing::ExerciseResult r = fuzzing::exerciseScene(bytes, 7, 300);
    EXPECT_TRUE(r.created);
    EXPECT_GT(r.clicks, 250);
  }
}

// The reader keeps the variant as the file writes it: the screen's own message refuses one it
// does not know, with the text quoted as it came.
TEST(HostileScenes, AVariantTheScreenDoesNotKnowIsTheScreensToRefuse) {
  platform::RootClassRegistry classes;
  app::registerGameClasses(classes);
  for (const std::string text : {"Z", "a", "AB", "A "}) {
    SCOPED_TRACE(text);
    platform::SceneDocument doc =
        platform::readScene(replaced(shippedFiles().at("reel3f.svg"), "dressup:variant=\"A\"",
                                     "dressup:variant=\"" + text + "\""));
    platform::validateRootClass(doc, classes);
    std::vector<std::string> messages;
    for (const platform::Problem& p : doc.problems) messages.push_back(p.message);
    EXPECT_EQ(messages, std::vector<std::string>{"unknown variant " + platform::quoted(text)});
  }
}

TEST(HostileScenes, AsDollSceneLeaveTheContainerEmptyAndTheNextLauncherWorks) {
  for (const auto& f : hostileFiles()) {
    SCOPED_TRACE(f.name);
    Game game;
    game.files.put("reel3f.svg", f.bytes);
    game.start();
    ASSERT_FALSE(HasFatalFailure());
    // While the start scene still loads, which gives that load up.
    EXPECT_TRUE(game.launch("reel3f"));
    game.run();
    for (int i = 0; i < 3; ++i) game.tick();
    if (!loadsAsOtherClass(f.name)) {
      EXPECT_EQ(game.scene(), nullptr);
      EXPECT_TRUE(game.loader().children().empty());
      EXPECT_FALSE(game.loader().loading());
    }
    // Taps on the empty container and the menu go nowhere harmful.
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(game.tap(i * 25.0, i * 13.0));
    game.run();

    expectGameGoesOn(game);
    for (int i = 0; i < 3; ++i) game.tick();
  }
}

}  // namespace
}  // namespace rel
