// The ad placement API through web/ads_glue.js. The glue catches the page's errors and reports
// them as results; the errors are raised here, where the SDK's callers absorb them.
#include "app/web/web_ad_placement.hpp"

#include <cstdlib>
#include <stdexcept>

#include "platform/ads/ad_sdks.hpp"

// From web/ads_glue.js.
extern "C" {
char* dressup_ads_setting(const char* name);
int dressup_ads_load(const char* script, const char* queue, const char* publisherId,
                     int frequencyHintSeconds, int childDirected, int nonPersonalised);
int dressup_ads_configure(int preload, int soundOn);
int dressup_ads_break(int breakId, const char* name);
}

namespace app {

namespace {
std::string pageSetting(const char* name) {
  char* text = dressup_ads_setting(name);
  if (!text) return {};
  std::string value(text);
  std::free(text);
  return value;
}
}  // namespace

PageAdverts readPageAdverts() {
  PageAdverts page;
  const std::string sdk = pageSetting("sdk");
  if (platform::findAdSdk(sdk, platform::kAdsInPage)) page.sdk = sdk;
  if (page.sdk == "web") {
    page.ids = {pageSetting("application"), pageSetting("unit")};
    page.script = pageSetting("script");
    page.queue = pageSetting("queue");
  }
  return page;
}

WebAdPlacement* WebAdPlacement::current_ = nullptr;

WebAdPlacement::WebAdPlacement(std::string script, std::string queue)
    : script_(std::move(script)), queue_(std::move(queue)) {
  current_ = this;
}

WebAdPlacement::~WebAdPlacement() {
  if (current_ == this) current_ = nullptr;
}

platform::AdPlacementApi::Script WebAdPlacement::loadScript(const ScriptTag& tag) {
  if (script_.empty() || queue_.empty()) throw std::runtime_error("no ad placement script");
  switch (dressup_ads_load(script_.c_str(), queue_.c_str(), tag.publisherId.c_str(),
                           tag.frequencyHintSeconds, tag.childDirected, tag.nonPersonalised)) {
    case 0:
      return Script::Loading;
    case 1:
      return Script::Loaded;
    default:
      return Script::Failed;
  }
}

void WebAdPlacement::configure(bool preload, bool soundOn) {
  if (!dressup_ads_configure(preload, soundOn)) throw std::runtime_error("adConfig failed");
}

void WebAdPlacement::placeBreak(int breakId, std::string_view name) {
  if (!dressup_ads_break(breakId, std::string(name).c_str())) {
    throw std::runtime_error("adBreak failed");
  }
}

}  // namespace app

// The API's callbacks, from web/ads_glue.js. Nothing may escape into the page's code.
extern "C" {

void dressup_ad_ready() {
  auto* placement = app::WebAdPlacement::current();
  if (!placement || !placement->listener()) return;
  try {
    placement->listener()->apiReady();
  } catch (...) {
  }
}

// kind: 0 before the advert, 1 after it.
void dressup_ad_shows(int breakId, int kind) {
  auto* placement = app::WebAdPlacement::current();
  if (!placement || !placement->listener()) return;
  try {
    if (kind == 0) {
      placement->listener()->beforeAd(breakId);
    } else {
      placement->listener()->afterAd(breakId);
    }
  } catch (...) {
  }
}

// `status` is malloc'ed by the page and freed here.
void dressup_ad_done(int breakId, char* status) {
  const std::string text(status ? status : "");
  std::free(status);
  auto* placement = app::WebAdPlacement::current();
  if (!placement || !placement->listener()) return;
  try {
    placement->listener()->breakDone(breakId, text);
  } catch (...) {
  }
}

}  // extern "C"
