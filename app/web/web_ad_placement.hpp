// The page's ad placement API for the web SDK (web/ads_glue.js), and what the build wrote into
// the page about adverts: which SDK, the identifiers, the network's script and its command queue.
// A page that says nothing keeps the house advert and loads nothing from elsewhere.
#pragma once

#include <string>
#include <string_view>

#include "platform/ads/interstitial_sdk.hpp"
#include "platform/ads/web/ad_placement_api.hpp"

namespace app {

struct PageAdverts {
  std::string sdk = "house";  // a name of platform/ads/ad_sdks.cpp offered in the page
  platform::AdSettings ids;
  std::string script;  // the network's script, https
  std::string queue;   // the global its commands are pushed onto
};

// From the page's `dressup-ads` meta (web/site.mjs writes it from the build settings).
PageAdverts readPageAdverts();

class WebAdPlacement : public platform::AdPlacementApi {
 public:
  WebAdPlacement(std::string script, std::string queue);
  ~WebAdPlacement() override;

  void listen(Listener* listener) override { listener_ = listener; }
  Script loadScript(const ScriptTag& tag) override;
  void configure(bool preload, bool soundOn) override;
  void placeBreak(int breakId, std::string_view name) override;

  // The page's one placement, for the API's callbacks.
  static WebAdPlacement* current() { return current_; }
  Listener* listener() const { return listener_; }

 private:
  std::string script_, queue_;
  Listener* listener_ = nullptr;
  static WebAdPlacement* current_;
};

}  // namespace app
