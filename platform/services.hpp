// The services one game runs on, owned together: loop, stage, files, mixer, random, root
// classes, advert SDK, and the Runtime view of them that root classes get. The app, the headless
// tools, the tests and the fuzzer all build their game's services here, and all tear them down in
// the one safe order: the advert on show, then the scenes, then what they ran on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ads/interstitial_sdk.hpp"
#include "platform/event_loop.hpp"
#include "platform/file_source.hpp"
#include "platform/mixer.hpp"
#include "platform/random.hpp"
#include "platform/root_class.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"

namespace platform {

class Services;

// How the parts are made: each maker is called once, while the services are built, in this
// order, with what is built before it.
struct ServiceParts {
  std::function<std::unique_ptr<FileSource>(EventLoop&)> files;          // null: no files
  std::function<std::unique_ptr<Mixer>(EventLoop&, FileSource&)> mixer;  // null: NullMixer
  std::uint64_t seed = 0;
  std::function<void(RootClassRegistry&)> classes;  // registers the root classes scenes name
  std::function<std::unique_ptr<InterstitialSdk>(Services&)> ads;  // required
  AdSettings adSettings;
};

class Services {
 public:
  explicit Services(const ServiceParts& parts);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  EventLoop loop;
  Stage stage;

  FileSource& files() const { return *files_; }
  Mixer& mixer() const { return *mixer_; }
  // The game's draws: seeded, with exact ones queued in front (the headless driver).
  ScriptedRandom& random() { return random_; }
  RootClassRegistry& classes() { return classes_; }
  InterstitialSdk& ads() const { return *ads_; }
  Runtime& runtime() { return runtime_; }

 private:
  std::unique_ptr<FileSource> files_;
  std::unique_ptr<Mixer> mixer_;
  SeededRandom seeded_;
  ScriptedRandom random_;
  RootClassRegistry classes_;
  std::unique_ptr<InterstitialSdk> ads_;
  Runtime runtime_;
};

}  // namespace platform
