// A whole shell on the headless runtime for the shell's tests: the fixture scenes in memory, a
// test-only doll class in place of the dress-up screen, and clicks delivered as the loop does.
// It must never reach the dress-up screen's code or the shipped scenes.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ads/fake_sdk.hpp"
#include "platform/click_dispatch.hpp"
#include "platform/event_loop.hpp"
#include "platform/file_source.hpp"
#include "platform/loader.hpp"
#include "platform/mixer.hpp"
#include "platform/node.hpp"
#include "platform/random.hpp"
#include "platform/root_class.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_reader.hpp"
#include "platform/stage.hpp"
#include "shell/reel.hpp"
#include "shell/register.hpp"
#include "tests/support/slow_files.hpp"
#include "tests/support/sound_fixture.hpp"

namespace shelltest {

using testing_support::SlowFiles;

inline std::string fixture(const std::string& name) {
  std::ifstream in(std::string(DRESSUP_FIXTURES) + "/shell/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What the doll scenes did, in order.
struct DollLog {
  int constructed = 0;
  std::vector<std::string> events;
  std::function<void()> onButton;  // runs inside the screen's button handler
};

// Stands in for the dress-up screen: binds `play1` as a field, and its button changes the state.
class FakeDoll : public platform::RootClass {
 public:
  FakeDoll(platform::Node& root, DollLog& log)
      : play1_(root.childNamed("play1")), shirt_(root.childNamed("shirt")), log_(log) {
    ++log_.constructed;
    root.childNamed("btn")->onClick({this, "btn"}, [this](const platform::ClickEvent&) {
      shirt_->setVisible(false);
      log_.events.push_back("btn");
      if (log_.onButton) log_.onButton();
    });
  }
  platform::Node* field(std::string_view name) const override {
    return name == "play1" ? play1_ : nullptr;
  }

 private:
  platform::Node* play1_;
  platform::Node* shirt_;
  DollLog& log_;
};

inline void registerFakeDoll(platform::RootClassRegistry& classes, DollLog& log) {
  classes.add("FakeDoll", {[](const platform::Node& root, const platform::SceneInfo&) {
                             std::vector<std::string> problems;
                             for (const char* name : {"play1", "shirt", "btn"}) {
                               if (!root.childNamed(name))
                                 problems.push_back(std::string("missing ") + name);
                             }
                             return problems;
                           },
                           [&log](platform::Node& root, const platform::SceneInfo&,
                                  platform::Runtime&) -> std::unique_ptr<platform::RootClass> {
                             return std::make_unique<FakeDoll>(root, log);
                           }});
}

using SdkMaker = std::function<std::unique_ptr<platform::InterstitialSdk>(
    platform::EventLoop&, platform::Stage&, platform::FileSource&, platform::Mixer&,
    const platform::RootClassRegistry&)>;

inline SdkMaker fakeSdk() {
  return
      [](platform::EventLoop& loop, platform::Stage&, platform::FileSource&, platform::Mixer&,
         const platform::RootClassRegistry&) { return std::make_unique<platform::FakeSdk>(loop); };
}

inline const std::vector<std::string>& launchers() {
  return shell::Reel::launcherNames();
}

class Shell {
 public:
  explicit Shell(SdkMaker makeSdk = fakeSdk()) {
    loop.setAbsorbedObserver([this](std::string_view what) { absorbed.emplace_back(what); });
    shell::registerShell(classes);
    registerFakeDoll(classes, dolls);
    for (const auto& name : launchers()) files.put(name + ".svg", fixture("doll.svg"));
    files.put("sounds/theme.wav", sound_fixture::wavMs(5000));
    files.put("sounds/press.wav", sound_fixture::wavMs(800));
    files.put("ads/house.svg", fixture("house.svg"));
    ads = makeSdk(loop, stage, files, mixer, classes);
    fake = dynamic_cast<platform::FakeSdk*>(ads.get());
    runtime = std::make_unique<platform::Runtime>(platform::Runtime{
        loop, stage, mixer, random, *ads, files, classes, {"test-app-id", "test-unit-id"}});
  }
  ~Shell() {
    // The scenes go before the services their root classes point at.
    while (!stage.children().empty()) stage.removeChild(*stage.children().back());
  }

  // The outer scene on the stage, then its root class, as the app starts it.
  void start(const std::string& menu = fixture("menu.svg")) {
    platform::SceneDocument doc = platform::readScene(menu);
    platform::validateRootClass(doc, classes);
    ASSERT_TRUE(doc.ok());
    stage.setDesignSize(doc.info.width, doc.info.height);
    stage.setWindowSize(static_cast<int>(doc.info.width), static_cast<int>(doc.info.height));
    outer = &stage.addChild(std::move(doc.root));
    outer->setRootClass(classes.find(doc.info.className)->create(*outer, doc.info, *runtime));
  }

  shell::Reel& reel() const { return *static_cast<shell::Reel*>(outer->rootClass()); }
  platform::Loader& load() const { return *reel().Load; }
  platform::Node* scene() const { return load().content(); }
  platform::Node& launcher(const std::string& name) const { return *outer->childNamed(name); }
  platform::Node& inScene(const std::string& name) const { return *scene()->childNamed(name); }

  // A click as the front end delivers it: one event of the loop.
  void click(platform::Node& target) { platform::dispatchClick(loop, target, &mixer); }
  void clickLauncher(const std::string& name) { click(launcher(name)); }

  platform::EventLoop loop;
  platform::Stage stage;
  SlowFiles files{loop};
  platform::NullMixer mixer{loop, files};
  platform::SeededRandom random{7};
  platform::RootClassRegistry classes;
  DollLog dolls;
  std::unique_ptr<platform::InterstitialSdk> ads;
  platform::FakeSdk* fake = nullptr;
  std::unique_ptr<platform::Runtime> runtime;
  platform::Node* outer = nullptr;
  std::vector<std::string> absorbed;  // what escaped a handler, as the loop was told
};

}  // namespace shelltest
