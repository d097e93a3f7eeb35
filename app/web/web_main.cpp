// The web module's entry: one game on the page, run like the desktop one. The page's animation
// frames move the loop's clock, ticks come at the design frame rate, and the canvas is redrawn
// only when the tree changed. Nothing draws in the middle of an event. The page is told how
// start-up and scene loads go (page_status.hpp), so it can show progress; the game shows none.
#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app.hpp"
#include "app/frame_clock.hpp"
#include "app/pointer_input.hpp"
#include "app/web/back_canvas.hpp"
#include "app/web/frame_in_pieces.hpp"
#include "app/web/frame_pace.hpp"
#include "app/web/page_status.hpp"
#include "app/web/recent_taps.hpp"
#include "app/web/view_ahead.hpp"
#include "app/web/web_ad_placement.hpp"
#include "app/web/web_file_source.hpp"
#include "app/web/web_mixer.hpp"
#include "dressup/vanity.hpp"
#include "platform/ads/house/house_sdk.hpp"
#include "platform/ads/web/web_sdk.hpp"
#include "platform/quoted.hpp"
#include "platform/render/canvas2d/canvas2d_canvas.hpp"
#include "platform/render/draw_tree.hpp"

// From web/glue.js: listeners on the canvas, the resize watch and the animation frames.
extern "C" void dressup_page_start();

namespace app {
namespace {

class WebGame {
 public:
  WebGame() {
    auto files = std::make_unique<WebFileSource>();
    auto mixer = std::make_unique<WebMixer>(*files);
    mixer_ = mixer.get();
    files_ = files.get();
    AppOptions options;
    options.seed = freshSeed();
    // The advert SDK by the name the build wrote into the page.
    PageAdverts adverts = readPageAdverts();
    options.ads = adverts.sdk;
    std::unique_ptr<platform::AdPlacementApi> placement;
    if (adverts.sdk == "web") {
      options.adSettings = adverts.ids;
      placement = std::make_unique<WebAdPlacement>(adverts.script, adverts.queue);
    }
    app_ = std::make_unique<App>(options, std::move(mixer), std::move(files), std::move(placement));
    app_->runtime().readPace = &pace_;
    // A switch back to a scene read before makes it from its copy: the read was some 100 ms of
    // a cached switch on the throttled phone. Kept as many as the file source keeps files.
    app_->runtime().keptScenes = static_cast<int>(WebFileSource::kKeptScenes);
    webAds_ = dynamic_cast<platform::WebSdk*>(&app_->ads());
    pointer_ = std::make_unique<PointerInput>(*app_);
    ahead_ = std::make_unique<ViewAhead>(app_->stage(), back_);
    // Kept for report(): the loop absorbs a handler's exception and the game goes on.
    app_->loop().setAbsorbedObserver([this](std::string_view what) {
      ++absorbed_;
      lastAbsorbed_ = what;
    });
  }

  void start() {
    files_->fetch("menu.svg", [this](std::optional<std::string> bytes) {
      if (!bytes || !app_->startWith(*bytes)) {
        std::fprintf(stderr, "dressup: menu.svg: %s\n",
                     bytes ? app_->startError().c_str() : "cannot fetch the outer scene");
        tellPage(PageEvent::StartFailed);
        return;
      }
      started_ = true;
      clock_ = std::make_unique<FrameClock>(*app_);
      applySize();
      tellPage(PageEvent::Started);
    });
  }

  void resize(int width, int height) {
    canvas_.setSize(width, height);
    fullRedraw_ = true;
    pieces_.cancel();
    ahead_->drop();
    applySize();
  }

  // One animation frame of the page, at `nowMs` on its clock.
  void frame(double nowMs) {
    // Paused while the network's advert covers the page; the clock catches up after it.
    if (!clock_ || paused()) return;
    ++frames_;
    lastFrameAt_ = emscripten_get_now();
    lastNow_ = nowMs;
    // A frame that reads a scene draws it in the next one: reading and drawing it in one task
    // would hold a slow phone's page for both. The read itself goes on a slice per frame.
    const bool loading = app_->sceneLoading();
    if (pace_.beginFrame()) app_->loop().runPending();
    if (watch_.mayRead(loading)) readArrivals();
    const bool read = loading && !app_->sceneLoading();
    const bool arrived = read && app_->sceneRoot() != nullptr;
    // A load that failed leaves the container empty, drawn in this frame, before the page says so.
    if (read && !arrived) files_->dropKept();
    // A scene that arrived is drawn in pieces from the next frame on, what was on screen staying
    // there until then.
    if (arrived && app_->stage().fullRedraw()) {
      ahead_->drop();
      pieces_.start();
    }
    clock_->advanceTo(nowMs);
    if (!app_->sceneLoading()) {
      loadSince_.reset();
    } else if (!loadSince_) {
      loadSince_ = nowMs;
    }
    const bool drew = !arrived && !holding(nowMs) && draw();
    if (!drew && !arrived) drawAhead();
    watch_.follow(app_->sceneLoading(), app_->sceneRoot() != nullptr, drew);
  }

  void pointer(int phase, double x, double y) {
    taps_.add(phase, x, y, emscripten_get_now());
    if (paused()) {
      pointer_->cancel();
      return;
    }
    const platform::Point p{x, y};
    switch (phase) {
      case 0:
        pointer_->down(p);
        break;
      case 1:
        pointer_->move(p);
        break;
      case 2:
        pointer_->up(p);
        break;
      default:
        pointer_->cancel();
        break;
    }
    app_->loop().runPending();
    watch_.follow(app_->sceneLoading(), app_->sceneRoot() != nullptr, false);
  }

  // Files are read at the start of a frame; only the outer scene comes before the first one.
  void fetched(int id, std::optional<std::string> bytes) {
    arrivals_.emplace_back(id, std::move(bytes));
    if (!clock_) readArrivals();
  }

  void soundEnded(int voice) { mixer_->ended(voice); }

  // The scene on screen: none while its first frame is still drawn in pieces.
  std::string sceneName() const {
    return started_ && !pieces_.active() ? app_->sceneName() : std::string{};
  }
  const ViewAhead& ahead() const { return *ahead_; }
  bool adShown() const {
    auto* house = dynamic_cast<platform::HouseSdk*>(&app_->ads());
    return (house && house->shown()) || paused();
  }

  // What the game is doing, on one line, for the page's tests to print when a wait gives up: a
  // tap the game was handed, a load under way, a first frame in pieces, a frame held back.
  std::string report() const {
    const double now = emscripten_get_now();
    auto yes = [](bool on) { return std::string(on ? "yes" : "no"); };
    auto count = [](auto n) { return std::to_string(n); };
    std::string text = "frames " + count(frames_);
    if (frames_) text += " (last " + count(std::lround(now - lastFrameAt_)) + " ms ago)";
    text += ", paused by an advert " + yes(paused());
    text += "; pointer pressed " + yes(pointer_->active()) + ", taps " + taps_.describe(now);
    if (!started_) return text + "; not started";
    text += "; scene " + platform::quoted(app_->sceneName()) + ", on show " +
            platform::quoted(sceneName());
    text += "; loading " + yes(app_->sceneLoading()) + " (page told " + yes(watch_.told()) +
            ", fetching [" + files_->waitingPaths() + "], fetched unread " +
            count(arrivals_.size() + files_->keptAnswersDue()) + ", read piece waiting " +
            yes(pace_.pieceWaiting()) + ", old frame held " + yes(holding(lastNow_)) +
            ", drawn awaited " + yes(watch_.awaitingDraw()) + ")";
    text += "; pieces " + yes(pieces_.active()) + "; done view ahead " + yes(ahead_->ready()) +
            " (shown " + count(ahead_->shownCount()) + ")";
    const platform::Stage& stage = app_->stage();
    text += "; stage dirty " + yes(stage.dirty()) + ", full redraw " +
            yes(fullRedraw_ || stage.fullRedraw());
    const platform::EventLoop& loop = app_->loop();
    text += "; loop idle " + yes(loop.idle());
    if (loop.nextTimerAt() >= 0) {
      text += ", next timer in " + count(loop.nextTimerAt() - loop.now()) + " ms";
    }
    text += "; exceptions absorbed " + count(absorbed_);
    if (absorbed_) text += ", the last " + platform::quoted(lastAbsorbed_, 120);
    return text;
  }

 private:
  bool paused() const { return webAds_ && webAds_->onShow(); }

  void applySize() {
    if (started_ && canvas_.width() > 0 && canvas_.height() > 0) {
      app_->stage().setWindowSize(canvas_.width(), canvas_.height());
    }
  }

  void readArrivals() {
    std::vector<std::pair<int, std::optional<std::string>>> now;
    now.swap(arrivals_);
    for (auto& [id, bytes] : now) files_->arrived(id, std::move(bytes));
    files_->answerKept();
    app_->loop().runPending();
  }

  // A launcher switch keeps the old scene on the page while the new one's file comes and is
  // read, instead of painting the empty container in between (a whole repaint on a slow phone),
  // until the page's switching sign shows (page.css). A failed load ends it, and so does a
  // resize, which leaves nothing on the page.
  bool holding(double nowMs) const {
    return loadSince_ && frontHasScene_ && !fullRedraw_ && nowMs - *loadSince_ < kHoldMs;
  }
  static constexpr double kHoldMs = 350;

  bool draw() {
    platform::Stage& stage = app_->stage();
    if (!started_ || canvas_.width() < 1 || canvas_.height() < 1) return false;
    if (pieces_.active()) {
      if (!pieces_.drawNext(stage)) return false;
    } else {
      if (!stage.dirty()) return false;
      // A resized canvas has lost its pixels: all of it is drawn again. A frame drawn ahead
      // saves the whole redraw of the view it shows.
      if (fullRedraw_ || !stage.fullRedraw() || !ahead_->show(canvas_)) {
        platform::drawDamage(canvas_, stage, {255, 255, 255}, fullRedraw_);
      }
      stage.markDrawn();
    }
    fullRedraw_ = false;
    frontHasScene_ = app_->sceneRoot() != nullptr;
    return true;
  }

  // In a frame that drew nothing, while a doll scene is edited: a piece of its done view.
  void drawAhead() {
    if (!started_ || pieces_.active() || app_->sceneLoading()) return;
    platform::Node* root = app_->sceneRoot();
    auto* vanity = root ? dynamic_cast<dressup::Vanity*>(root->rootClass()) : nullptr;
    if (!vanity) return ahead_->drop();
    if (vanity->doneViewShown()) return;
    ahead_->aim(vanity->doneView());
    ahead_->drawPiece();
  }

  WebMixer* mixer_ = nullptr;
  WebFileSource* files_ = nullptr;
  FramePace pace_;  // outlives the app, whose loader hands it pieces of reads
  std::unique_ptr<App> app_;
  platform::WebSdk* webAds_ = nullptr;
  std::unique_ptr<PointerInput> pointer_;
  platform::Canvas2dCanvas canvas_;
  BackCanvas back_{canvas_};
  FrameInPieces pieces_{back_};
  std::unique_ptr<ViewAhead> ahead_;  // watches the app's stage: destroyed before the app
  bool started_ = false;
  bool fullRedraw_ = true;
  bool frontHasScene_ = false;       // the page shows a scene in the container
  std::optional<double> loadSince_;  // the frame a load under way was first seen in
  std::unique_ptr<FrameClock> clock_;
  std::vector<std::pair<int, std::optional<std::string>>> arrivals_;  // fetched, not read yet
  SceneWatch watch_;
  // For report() only.
  int frames_ = 0;
  double lastFrameAt_ = 0;  // the page's clock when the last frame came
  double lastNow_ = 0;      // that frame's time
  RecentTaps taps_;
  int absorbed_ = 0;
  std::string lastAbsorbed_;
};

// The one game of the page, for the calls that come from it.
std::unique_ptr<WebGame> game;

}  // namespace
}  // namespace app

extern "C" {

void dressup_frame(double nowMs) {
  if (app::game) app::game->frame(nowMs);
}

void dressup_resize(int width, int height) {
  if (app::game) app::game->resize(width, height);
}

// phase: 0 down, 1 move, 2 up, 3 cancel; x and y in canvas pixels.
void dressup_pointer(int phase, double x, double y) {
  if (app::game) app::game->pointer(phase, x, y);
}

// `data` (malloc'ed by the page, freed here) holds `length` bytes; length < 0 for no file.
void dressup_fetched(int id, char* data, int length) {
  std::optional<std::string> bytes;
  if (length >= 0) bytes.emplace(data ? data : "", data ? static_cast<std::size_t>(length) : 0);
  std::free(data);
  if (app::game) app::game->fetched(id, std::move(bytes));
}

void dressup_sound_ended(int voice) {
  if (app::game) app::game->soundEnded(voice);
}

// Read-only views for the page's tests.
const char* dressup_scene_name() {
  static std::string name;
  name = app::game ? app::game->sceneName() : std::string{};
  return name.c_str();
}

int dressup_ad_shown() {
  return app::game && app::game->adShown() ? 1 : 0;
}

// What the game is doing, on one line.
const char* dressup_game_state() {
  static std::string state;
  state = app::game ? app::game->report() : std::string{"no game"};
  return state.c_str();
}

// The done view drawn ahead: whether it is whole, and how often it was shown.
int dressup_ahead_ready() {
  return app::game && app::game->ahead().ready() ? 1 : 0;
}

int dressup_ahead_shown() {
  return app::game ? app::game->ahead().shownCount() : 0;
}

}  // extern "C"

int main() {
  app::game = std::make_unique<app::WebGame>();
  dressup_page_start();
  app::game->start();
  return 0;
}
