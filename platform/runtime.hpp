// The services a scene's root class runs on. The app owns them for its whole life.
#pragma once

#include "platform/ads/interstitial_sdk.hpp"

namespace platform {

class EventLoop;
class Stage;
class Mixer;
class Random;
class FileSource;
class RootClassRegistry;
class ReadPace;

struct Runtime {
  EventLoop& loop;
  Stage& stage;
  Mixer& mixer;
  Random& random;
  InterstitialSdk& ads;
  FileSource& files;
  const RootClassRegistry& classes;
  AdSettings adSettings;
  // How the loader spreads a scene's read over the front end's turns; none: read at once.
  ReadPace* readPace = nullptr;
  // Scenes the loader keeps as read, to make one again from its copy when its file comes back
  // the same, without reading it: none natively, where a read is quick.
  int keptScenes = 0;
};

}  // namespace platform
