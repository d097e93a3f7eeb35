// The services a scene's root class is constructed on when no game runs around it: `render`,
// the benchmarks and the fuzzer. Sounds play nowhere, adverts are the fake SDK.
#pragma once

#include <string>

#include "platform/ads/fake_sdk.hpp"
#include "platform/event_loop.hpp"
#include "platform/file_source.hpp"
#include "platform/mixer.hpp"
#include "platform/random.hpp"
#include "platform/root_class.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"

namespace app {

struct HeadlessServices {
  // Scenes a root class asks for (the menu's start scene) are read from `scenesFolder`.
  explicit HeadlessServices(const std::string& scenesFolder);
  ~HeadlessServices();
  HeadlessServices(const HeadlessServices&) = delete;
  HeadlessServices& operator=(const HeadlessServices&) = delete;

  platform::EventLoop loop;
  platform::Stage stage;
  platform::DiskFileSource files;
  platform::NullMixer mixer;
  platform::SeededRandom seeded;
  platform::ScriptedRandom random;
  platform::FakeSdk ads;
  platform::RootClassRegistry classes;  // every root class of the game
  platform::Runtime runtime;
};

}  // namespace app
