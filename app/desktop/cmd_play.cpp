// `dressup play`: the game in an SDL2 window. The design frame rate drives the ticks, the loop's
// clock follows real time, and the window is redrawn only when the tree changed: an idle game
// sleeps in SDL until the next tick. It never draws in the middle of an event.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "app/app.hpp"
#include "app/commands.hpp"
#include "app/desktop/desktop_window.hpp"
#include "app/desktop/sdl_mixer.hpp"
#include "app/frame_clock.hpp"
#include "app/options.hpp"
#include "app/pointer_input.hpp"
#include "app/script_driver.hpp"
#include "platform/file_source.hpp"

namespace app {
namespace {

int usage(const std::string& why) {
  std::cerr << "dressup play: " << why << "\n"
            << "usage: dressup play " << playArguments() << "\n";
  return 2;
}

// SDL's video for as long as the game runs; the game's mixer opens the audio itself.
struct SdlSession {
  bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  ~SdlSession() { SDL_Quit(); }
};

// Under X, the window surface is SDL's shared-memory image, which presents just the damaged
// boxes. SDL would otherwise put it in an OpenGL texture and upload the whole window on every
// present: with software GL (Xvfb, many VMs and laptops) a tap then costs ~10 ms at 2560x1600,
// ~100 MB and a few dozen threads more. Elsewhere (Wayland) SDL has no image of its own and
// keeps its texture. A value set in the environment wins.
void preferSharedImageUnderX() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string(driver) == "x11") {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  }
}

class DesktopGame {
 public:
  DesktopGame(App& app, DesktopWindow& window) : app_(app), window_(window), pointer_(app) {}

  // Runs until the window closes (0) or the script ends (its status).
  int run(std::istream* script);

 private:
  void handle(const SDL_Event& event);
  void followWindowSize();
  void drawIfDirty();
  void printFrameStats() const;
  // One line of the script; false once it has ended, with the status in `status_`.
  bool scriptStep();

  App& app_;
  DesktopWindow& window_;
  PointerInput pointer_;
  bool quit_ = false;
  int status_ = 0;
  std::istream* script_ = nullptr;
  std::unique_ptr<ScriptDriver> driver_;
  int lineNumber_ = 0;
  std::uint64_t lastFrameAt_ = 0;  // SDL ticks: milliseconds since SDL started
};

void DesktopGame::followWindowSize() {
  int width = 0, height = 0;
  window_.pixelSize(width, height);
  if (width > 0 && height > 0) app_.stage().setWindowSize(width, height);
}

void DesktopGame::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        followWindowSize();
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        window_.present();
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        pointer_.cancel();
      }
      break;
    // Touches arrive as fingers; the mouse events SDL makes from them are left out, so that
    // one tap is one click.
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        pointer_.down({static_cast<double>(event.button.x), static_cast<double>(event.button.y)});
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        pointer_.move({static_cast<double>(event.motion.x), static_cast<double>(event.motion.y)});
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        pointer_.up({static_cast<double>(event.button.x), static_cast<double>(event.button.y)});
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int width = 0, height = 0;
      window_.pixelSize(width, height);
      const platform::Point p{event.tfinger.x * width, event.tfinger.y * height};
      if (event.type == SDL_FINGERDOWN) pointer_.down(p);
      if (event.type == SDL_FINGERMOTION) pointer_.move(p);
      if (event.type == SDL_FINGERUP) pointer_.up(p);
      break;
    }
    default:
      break;
  }
}

void DesktopGame::drawIfDirty() {
  if (!app_.stage().dirty()) return;
  // A minimised window keeps the change for when it has an area again.
  if (window_.draw(app_.stage())) {
    app_.stage().markDrawn();
    lastFrameAt_ = SDL_GetTicks64();
  }
}

// With DRESSUP_FRAME_STATS set, how many frames were drawn and when the last one was (since
// SDL started, early in the process), so that an idle game can be seen to draw nothing.
void DesktopGame::printFrameStats() const {
  const char* wanted = std::getenv("DRESSUP_FRAME_STATS");
  if (!wanted || !*wanted || std::string(wanted) == "0") return;
  std::cerr << "dressup play: frames drawn " << window_.frames() << ", last at " << lastFrameAt_
            << " ms\n";
}

bool DesktopGame::scriptStep() {
  std::string line;
  if (!std::getline(*script_, line)) return false;
  ++lineNumber_;
  if (!driver_->runLine(line, lineNumber_)) {
    std::cerr << "dressup play: " << driver_->error() << "\n";
    status_ = 1;
    return false;
  }
  return true;
}

int DesktopGame::run(std::istream* script) {
  script_ = script;
  if (script_) {
    ScriptDriver::Hooks hooks;
    hooks.screenshot = [this](const std::string& file, std::string& error) {
      // What the player sees: the tree as it is now, on the real window.
      app_.loop().runPending();
      drawIfDirty();
      return window_.screenshot(file, error);
    };
    hooks.resize = [this](int width, int height) { window_.setSize(width, height); };
    driver_ = std::make_unique<ScriptDriver>(app_, std::cout, std::cerr, "dressup play", hooks);
  }
  followWindowSize();
  FrameClock clock(app_);
  auto now = [] { return static_cast<double>(SDL_GetTicks64()); };
  while (!quit_) {
    // Sleep until the next tick or the next timer of the loop, whichever comes first.
    const double wait = clock.msUntilNext(now());
    SDL_Event event;
    if (wait > 0 && SDL_WaitEventTimeout(&event, static_cast<int>(wait) + 1)) handle(event);
    while (!quit_ && SDL_PollEvent(&event)) handle(event);
    if (clock.advanceTo(now()) && script_ && !scriptStep()) break;
    drawIfDirty();
    // A frame drawn straight from the tree leaves layers to draw, and an advert loaded is drawn
    // ahead of its showing: now, if nothing waits.
    if (window_.hasIdleWork(app_.stage()) && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
      window_.doIdleWork(app_.stage());
    }
  }
  printFrameStats();
  return status_;
}

}  // namespace

int runPlayCommand(const Args& args) {
  AppOptions options;
  options.scenes = defaultScenesFolder();
  options.seed = freshSeed();
  int width = 0, height = 0;
  std::string scriptFile;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--scenes" && hasValue) {
      options.scenes = args[++i];
    } else if (a == "--ads" && hasValue) {
      options.ads = args[++i];
      if (!platform::findAdSdk(options.ads, platform::kAdsInWindow)) {
        return usage("unknown advert kind \"" + args[i] + "\"");
      }
    } else if (a == "--window" && hasValue) {
      if (!parseSize(args[++i], width, height)) return usage("bad window size \"" + args[i] + "\"");
    } else if (a == "--script" && hasValue) {
      scriptFile = args[++i];
    } else {
      return usage("unexpected argument \"" + a + "\"");
    }
  }
  std::ifstream script;
  if (!scriptFile.empty()) {
    script.open(scriptFile);
    if (!script) {
      std::cerr << "dressup play: cannot read " << scriptFile << "\n";
      return 1;
    }
  }

  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SdlSession sdl;
  if (!sdl.ok) {
    std::cerr << "dressup play: cannot start SDL: " << SDL_GetError() << "\n";
    return 1;
  }
  preferSharedImageUnderX();
  App app(options,
          std::make_unique<SdlMixer>(std::make_unique<platform::DiskFileSource>(options.scenes)),
          nullptr);
  if (!app.start()) {
    std::cerr << "dressup play: " << options.scenes << "/" << app.startError() << "\n";
    return 1;
  }
  if (width == 0) {
    width = std::max(1, app.stage().windowWidth());
    height = std::max(1, app.stage().windowHeight());
  }
  DesktopWindow window;
  std::string error;
  if (!window.open("Dress-up", width, height, error)) {
    std::cerr << "dressup play: cannot open a window: " << error << "\n";
    return 1;
  }
  DesktopGame game(app, window);
  return game.run(scriptFile.empty() ? nullptr : &script);
}

}  // namespace app
