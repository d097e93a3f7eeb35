// The page's ad placement API as the web SDK drives it: the network's script put on the page once,
// its configuration, and breaks at a natural pause of the game. What the API reports comes back
// through a Listener, between the loop's events. Every call may throw.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class AdPlacementApi {
 public:
  enum class Script { Loading, Loaded, Failed };

  // What the script's tag tells the network along with the publisher identifier.
  struct ScriptTag {
    std::string publisherId;
    int frequencyHintSeconds = 0;  // at most one advert in this long, on average
    bool childDirected = false;    // tagged for child-directed treatment
    bool nonPersonalised = false;  // no personalised advertising
  };

  class Listener {
   public:
    virtual ~Listener() = default;
    // The API is set up and has an advert preloaded.
    virtual void apiReady() = 0;
    // The advert of that break is about to cover the page; the game must be paused and silent
    // before this returns.
    virtual void beforeAd(int breakId) = 0;
    virtual void afterAd(int breakId) = 0;
    // Always the last word on a break: the API's status, whatever it was.
    virtual void breakDone(int breakId, std::string_view status) = 0;
  };

  virtual ~AdPlacementApi() = default;
  virtual void listen(Listener* listener) = 0;
  // The first call puts the script on the page with that tag; every call says how it goes.
  virtual Script loadScript(const ScriptTag& tag) = 0;
  // The game's configuration; preloading is asked for with the first call only.
  virtual void configure(bool preload, bool soundOn) = 0;
  // An interstitial break of the kind for a pause between levels, named `name`.
  virtual void placeBreak(int breakId, std::string_view name) = 0;
};

// A page without the API (no script for it, or a front end that has no page): every call raises.
class NoPlacementApi : public AdPlacementApi {
 public:
  void listen(Listener*) override {}
  Script loadScript(const ScriptTag& tag) override;
  void configure(bool preload, bool soundOn) override;
  void placeBreak(int breakId, std::string_view name) override;
};

}  // namespace platform
