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

#include "platform/ads/fake/fake_sdk.hpp"
#include "platform/click_dispatch.hpp"
#include "platform/loader.hpp"
#include "platform/node.hpp"
#include "platform/scene/scene_reader.hpp"
#include "platform/services.hpp"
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

// Makes the shell's advert SDK from its services.
using SdkMaker = std::function<std::unique_ptr<platform::InterstitialSdk>(platform::Services&)>;

inline SdkMaker fakeSdk() {
  return [](platform::Services& services) {
    return std::make_unique<platform::FakeSdk>(services.loop);
  };
}

inline const std::vector<std::string>& launchers() {
  return shell::Reel::launcherNames();
}

class Shell {
 public:
  explicit Shell(SdkMaker makeSdk = fakeSdk())
      : services_(parts(std::move(makeSdk))),
        loop(services_.loop),
        stage(services_.stage),
        files(static_cast<SlowFiles&>(services_.files())),
        mixer(static_cast<platform::NullMixer&>(services_.mixer())),
        classes(services_.classes()),
        ads(services_.ads()),
        fake(dynamic_cast<platform::FakeSdk*>(&ads)) {
    loop.setAbsorbedObserver([this](std::string_view what) { absorbed.emplace_back(what); });
    for (const auto& name : launchers()) files.put(name + ".svg", fixture("doll.svg"));
    files.put("sounds/theme.wav", sound_fixture::wavMs(5000));
    files.put("sounds/press.wav", sound_fixture::wavMs(800));
    files.put("ads/house.svg", fixture("house.svg"));
  }

  // The outer scene on the stage, then its root class, as the app starts it.
  void start(const std::string& menu = fixture("menu.svg")) {
    platform::SceneDocument doc = platform::readScene(menu);
    platform::validateRootClass(doc, classes);
    ASSERT_TRUE(doc.ok());
    stage.setDesignSize(doc.info.width, doc.info.height);
    stage.setWindowSize(static_cast<int>(doc.info.width), static_cast<int>(doc.info.height));
    outer = &stage.addChild(std::move(doc.root));
    outer->setRootClass(
        classes.find(doc.info.className)->create(*outer, doc.info, services_.runtime()));
  }

  shell::Reel& reel() const { return *static_cast<shell::Reel*>(outer->rootClass()); }
  platform::Loader& load() const { return *reel().Load; }
  platform::Node* scene() const { return load().content(); }
  platform::Node& launcher(const std::string& name) const { return *outer->childNamed(name); }
  platform::Node& inScene(const std::string& name) const { return *scene()->childNamed(name); }

  // A click as the front end delivers it: one event of the loop.
  void click(platform::Node& target) { platform::dispatchClick(loop, target, &mixer); }
  void clickLauncher(const std::string& name) { click(launcher(name)); }

  DollLog dolls;  // before the services: the doll class registered there writes here

 private:
  // The shell's classes and the test's doll, never the dress-up screen's.
  platform::ServiceParts parts(SdkMaker makeSdk) {
    platform::ServiceParts parts;
    parts.files = [](platform::EventLoop& loop) { return std::make_unique<SlowFiles>(loop); };
    parts.seed = 7;
    parts.classes = [this](platform::RootClassRegistry& registry) {
      shell::registerShell(registry);
      registerFakeDoll(registry, dolls);
    };
    parts.ads = std::move(makeSdk);
    parts.adSettings = {"test-app-id", "test-unit-id"};
    return parts;
  }

  platform::Services services_;

 public:
  platform::EventLoop& loop;
  platform::Stage& stage;
  SlowFiles& files;
  platform::NullMixer& mixer;
  platform::RootClassRegistry& classes;
  platform::InterstitialSdk& ads;
  platform::FakeSdk* fake = nullptr;
  platform::Node* outer = nullptr;
  std::vector<std::string> absorbed;  // what escaped a handler, as the loop was told
};

}  // namespace shelltest
