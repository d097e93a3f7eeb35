// Benchmarks of the game's hot paths beside librsvg on the same scene files: reading and
// constructing a scene, each kind of interaction alone and with its redraw, full redraws, hit
// tests, and the copy of one frame that the interactions are measured against. It only reads
// the shipped scenes; bench/targets turns its JSON into the ratios we promise.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/game_services.hpp"
#include "dressup/register.hpp"
#include "platform/ads/fake/fake_sdk.hpp"
#include "platform/ads/house/house_sdk.hpp"
#include "platform/click_dispatch.hpp"
#include "platform/drawn_bounds.hpp"
#include "platform/render/cairo/cairo_canvas.hpp"
#include "platform/render/draw_tree.hpp"
#include "platform/render/layered_frame.hpp"
#include "platform/root_class.hpp"
#include "platform/scene/scene_reader.hpp"
#include "shell/register.hpp"

namespace {

// One scene per doll variant.
const char* const kScenes[] = {"reel1f", "reel4f", "reel7f"};
struct Size {
  int width, height;
};
const Size kSizes[] = {{1280, 800}, {2560, 1600}};

std::string sceneBytes(const std::string& scene) {
  std::ifstream in(std::string(DRESSUP_SCENES) + "/" + scene + ".svg", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  if (s.str().empty()) throw std::runtime_error("cannot read " + scene);
  return s.str();
}

// The services a scene's root class is constructed on, as the loader gives them.
struct Headless : platform::Services {
  Headless() : Services(app::headlessParts(DRESSUP_SCENES)) {}
};

// Reading a scene file and constructing its root class, as a scene load does.
void BM_ReadScene(benchmark::State& state, const char* scene) {
  const std::string bytes = sceneBytes(scene);
  Headless headless;
  platform::Runtime runtime = headless.runtime();
  for (auto _ : state) {
    platform::SceneDocument doc = platform::readScene(bytes);
    platform::createRootClass(doc, runtime);
    if (!doc.ok() || !doc.root || !doc.root->rootClass()) state.SkipWithError("no scene");
    benchmark::DoNotOptimize(doc.root.get());
  }
}

void BM_RsvgRead(benchmark::State& state, const char* scene) {
  const std::string bytes = sceneBytes(scene);
  for (auto _ : state) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()),
                                                   bytes.size(), &error);
    if (!handle) {
      state.SkipWithError("librsvg cannot read the scene");
      if (error) g_error_free(error);
      break;
    }
    g_object_unref(handle);
  }
}

// The file alone on a stage of the given size, in its start state, as `dressup render` draws it.
void BM_SceneRedraw(benchmark::State& state, const char* scene, Size size) {
  Headless headless;
  platform::Runtime runtime = headless.runtime();
  platform::SceneDocument doc = platform::readScene(sceneBytes(scene));
  platform::createRootClass(doc, runtime);
  if (!doc.ok()) return state.SkipWithError("no scene");
  platform::Stage& stage = headless.stage;
  platform::Node& root = stage.addChild(std::move(doc.root));
  if (platform::Node* play1 = root.childNamed("play1")) play1->setVisible(false);
  stage.setDesignSize(doc.info.width, doc.info.height);
  stage.setWindowSize(size.width, size.height);
  stage.setAlign(platform::StageAlign::TopLeft);
  stage.setScaleMode(platform::ScaleMode::ExactFit);
  platform::CairoCanvas canvas(size.width, size.height);
  for (auto _ : state) platform::drawStage(canvas, stage);
}

// librsvg drawing the same file stretched over the same size, into a kept image.
void BM_RsvgRender(benchmark::State& state, const char* scene, Size size) {
  const std::string bytes = sceneBytes(scene);
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()),
                                                 bytes.size(), &error);
  if (!handle) return state.SkipWithError("librsvg cannot read the scene");
  gdouble w = 0, h = 0;
  rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h);
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height);
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0, 0, w, h};
  for (auto _ : state) {
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, size.width / w, size.height / h);
    if (!rsvg_handle_render_document(handle, cr, &viewport, nullptr)) {
      state.SkipWithError("librsvg cannot draw the scene");
    }
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  g_object_unref(handle);
}

// The whole game as the player has it: the menu, the doll scene on top, a window of the size.
class Game {
 public:
  Game(const char* scene, Size size) : canvas_(size.width, size.height) {
    app::AppOptions options;
    options.scenes = DRESSUP_SCENES;
    options.ads = "none";
    app_ = std::make_unique<app::App>(options);
    if (!app_->start()) throw std::runtime_error(app_->startError());
    app_->loop().runPending();
    click(*app_->outerRoot()->childNamed(scene));
    if (app_->sceneName() != scene) throw std::runtime_error(std::string("no scene ") + scene);
    app_->stage().setWindowSize(size.width, size.height);
    app_->loop().deliver([this] { app_->stage().tick(); });  // the shell stretches the stage
    redraw();
  }

  platform::Node& node(const std::string& path) {
    platform::Node* n = app_->sceneRoot()->find(path);
    if (!n) throw std::runtime_error("no node " + path);
    return *n;
  }
  void click(platform::Node& target) {
    platform::dispatchClick(app_->loop(), target, &app_->mixer());
    app_->loop().runPending();
  }
  // What the desktop window does when the stage is dirty, and then while it waits for input
  // (not timed: the player sees the frame before it).
  void redraw(benchmark::State* state = nullptr) {
    frame_.draw(canvas_, app_->stage());
    app_->stage().markDrawn();
    if (!frame_.hasPendingWork(app_->stage())) return;
    if (state) state->PauseTiming();
    // A piece an idle turn: the layers not drawn yet, then an advert waiting to be shown.
    for (int piece = 0; piece < 2 && frame_.hasPendingWork(app_->stage()); ++piece) {
      frame_.finishPendingWork(app_->stage());
    }
    if (state) state->ResumeTiming();
  }
  void fullRedraw() {
    platform::drawStage(canvas_, app_->stage());
    app_->stage().markDrawn();
  }
  platform::Stage& stage() { return app_->stage(); }
  app::App& app() { return *app_; }
  // What the kept layers hold, in megabytes, for bench/targets' memory row.
  void countLayers(benchmark::State& state) const {
    state.counters["layer_mb"] = static_cast<double>(frame_.layerBytes()) / (1 << 20);
  }

 private:
  std::unique_ptr<app::App> app_;
  platform::CairoCanvas canvas_;
  platform::LayeredFrame frame_;
};

// What a player does, one tap at a time. Every kind but the last three is a pair of buttons.
enum class Click {
  Swatch,
  Pick,
  Category,
  Shuffle,
  ZoomAt1,
  ZoomAt2,
  DoneIn,
  DoneOut,
  BackdropSwatch,
  Advert,
  FullRedraw,
};

// Two buttons that take turns, so that every click changes something; the state before them.
// With `timeSecondOnly`, the first button of each pair only sets the stage for the second.
struct ClickPlan {
  std::vector<std::string> before;
  std::string first, second;
  bool timeFirstOnly = false, timeSecondOnly = false;
};

ClickPlan plan(Click kind) {
  switch (kind) {
    case Click::Swatch:  // tops open, top 3 worn, two colours in turn
      return {{"btns/dress_1", "brder/dress_1_3"}, "brder/c_12", "brder/c_22"};
    case Click::Pick:
      return {{"btns/dress_1"}, "brder/dress_1_3", "brder/dress_1_5"};
    case Click::Category:
      return {{}, "btns/dress_1", "btns/shoes"};
    case Click::Shuffle:
      return {{}, "btns/shuffle", "btns/shuffle"};
    case Click::ZoomAt1:  // 1.0 and 1.1 in turn
      return {{}, "btns/plus", "btns/minus"};
    case Click::ZoomAt2:  // 2.0 and 2.1 in turn
      return {std::vector<std::string>(10, "btns/plus"), "btns/plus", "btns/minus"};
    case Click::DoneIn:
      return {{}, "btns/ok", "btns/for_back", true, false};
    case Click::DoneOut:
      return {{}, "btns/ok", "btns/for_back", false, true};
    case Click::BackdropSwatch:
      return {{"btns/backs"}, "brder/c_12", "brder/c_22"};
    case Click::Advert:
    case Click::FullRedraw:
      break;
  }
  return {};
}

// The house advert coming up over the game (timed) and closed again (not timed). The advert is
// one of our own on the game's stage, so that no shell trigger shows it on its own.
void advertTurns(benchmark::State& state, Game& game) {
  app::App& app = game.app();
  platform::HouseSdk sdk(app.services(), platform::HouseSdk::Options{0, 0, 0});
  platform::HouseSdk* house = &sdk;
  for (auto _ : state) {
    state.PauseTiming();
    house->load(house->createRequest());
    game.app().loop().advance(1);
    game.app().loop().runPending();
    if (!house->isLoaded()) return state.SkipWithError("the advert did not load");
    // In play the advert is read when its bytes come and is ready after the load's delay; the
    // game draws frames meanwhile, and their idle work draws the advert ahead, once a load.
    game.redraw();
    state.ResumeTiming();
    game.app().loop().deliver([&] { house->show(); });
    game.redraw(&state);
    state.PauseTiming();
    game.countLayers(state);
    game.app().loop().deliver([&] { house->close(); });
    game.redraw();
    state.ResumeTiming();
  }
}

void BM_Click(benchmark::State& state, const char* scene, Click kind, Size size, bool draw) {
  Game game(scene, size);
  if (kind == Click::Advert) return advertTurns(state, game);
  if (kind == Click::FullRedraw) {
    // What a new window size asks for: everything drawn again.
    for (auto _ : state) {
      game.stage().setDesignSize(game.stage().designWidth(), game.stage().designHeight());
      game.redraw(&state);
    }
    return game.countLayers(state);
  }
  const ClickPlan p = plan(kind);
  for (const auto& path : p.before) game.click(game.node(path));
  game.redraw();
  platform::Node* buttons[2] = {&game.node(p.first), &game.node(p.second)};
  long turn = 0;
  for (auto _ : state) {
    const bool first = (turn++ & 1) == 0;
    const bool untimed = (first && p.timeSecondOnly) || (!first && p.timeFirstOnly);
    if (untimed) state.PauseTiming();
    game.click(*buttons[first ? 0 : 1]);
    if (draw) {
      game.redraw(untimed ? nullptr : &state);
    } else {
      game.stage().markDrawn();
    }
    if (untimed) state.ResumeTiming();
  }
  game.countLayers(state);
}

// A launcher tap that opens `scene` from another one: reading the file, constructing its class
// and the first frame. Going back is not timed.
void BM_SceneSwitch(benchmark::State& state, const char* scene, Size size) {
  const char* other = std::strcmp(scene, "reel10f") == 0 ? "reel1f" : "reel10f";
  Game game(other, size);
  platform::Node* outer = game.app().outerRoot();
  platform::Node* launchers[2] = {outer->childNamed(scene), outer->childNamed(other)};
  for (auto _ : state) {
    game.click(*launchers[0]);
    game.redraw(&state);
    state.PauseTiming();
    if (game.app().sceneName() != scene) return state.SkipWithError("the scene did not open");
    game.click(*launchers[1]);
    game.redraw();
    state.ResumeTiming();
  }
  game.countLayers(state);
}

// Copying one frame of pixels, the yardstick the interactions are measured against. Frames
// take turns in a ring larger than the processor's caches, so every copy reads and writes
// memory as a window's present does, not the cache.
void BM_FrameCopy(benchmark::State& state, Size size) {
  constexpr int kFrames = 8;
  const std::size_t bytes = static_cast<std::size_t>(size.width) * size.height * 4;
  std::vector<std::vector<unsigned char>> frames(kFrames, std::vector<unsigned char>(bytes, 1));
  int turn = 0;
  for (auto _ : state) {
    unsigned char* to = frames[(turn + 1) % kFrames].data();
    std::memcpy(to, frames[turn].data(), bytes);
    benchmark::DoNotOptimize(to);
    benchmark::ClobberMemory();
    turn = (turn + 1) % kFrames;
  }
}

void BM_FullRedraw(benchmark::State& state, const char* scene, Size size) {
  Game game(scene, size);
  for (auto _ : state) game.fullRedraw();
}

// A tap on a swatch: the stage's mapping and hit testing, as a press does.
void BM_HitTest(benchmark::State& state, const char* scene) {
  Game game(scene, {1280, 800});
  const platform::Rect box = platform::drawnBounds(game.node("brder/c_22"));
  const platform::Point at = game.stage().designToWindow().apply(
      platform::Point{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
  for (auto _ : state) {
    platform::Node* target = game.stage().targetAt(at);
    if (!target) state.SkipWithError("the tap hits nothing");
    benchmark::DoNotOptimize(target);
  }
}

std::string sizeName(Size s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

const char* clickName(Click c) {
  switch (c) {
    case Click::Swatch:
      return "swatch";
    case Click::Pick:
      return "pick";
    case Click::Category:
      return "category";
    case Click::Shuffle:
      return "shuffle";
    case Click::ZoomAt1:
      return "zoom_at_1";
    case Click::ZoomAt2:
      return "zoom_at_2";
    case Click::DoneIn:
      return "done_in";
    case Click::DoneOut:
      return "done_out";
    case Click::BackdropSwatch:
      return "backdrop_swatch";
    case Click::Advert:
      return "advert";
    case Click::FullRedraw:
      return "full_redraw";
  }
  return "";
}

// The kinds drawn at every size; the others only at the largest, where the targets are.
constexpr Click kEverySize[] = {Click::Swatch, Click::Pick, Click::Category, Click::Shuffle};
constexpr Click kLargestOnly[] = {Click::ZoomAt1,   Click::ZoomAt2,        Click::DoneIn,
                                  Click::DoneOut,   Click::BackdropSwatch, Click::Advert,
                                  Click::FullRedraw};

// Names are read by bench/targets: kind/scene[/click][/size].
void registerAll() {
  constexpr auto ms = benchmark::kMillisecond;
  constexpr auto us = benchmark::kMicrosecond;
  const Size largest = kSizes[std::size(kSizes) - 1];
  benchmark::RegisterBenchmark(("frame_copy/" + sizeName(largest)).c_str(), BM_FrameCopy, largest)
      ->Unit(ms);
  for (const char* scene : kScenes) {
    const std::string s = scene;
    benchmark::RegisterBenchmark(("read/" + s).c_str(), BM_ReadScene, scene)->Unit(ms);
    benchmark::RegisterBenchmark(("rsvg_read/" + s).c_str(), BM_RsvgRead, scene)->Unit(ms);
    for (Size size : kSizes) {
      const std::string z = sizeName(size);
      benchmark::RegisterBenchmark(("scene_redraw/" + s + "/" + z).c_str(), BM_SceneRedraw, scene,
                                   size)
          ->Unit(ms);
      benchmark::RegisterBenchmark(("rsvg_render/" + s + "/" + z).c_str(), BM_RsvgRender, scene,
                                   size)
          ->Unit(ms);
      // The work of every thread, for comparing a tap's redraw with a full one whatever the
      // number of cores (cpu_time; real_time stays the wall clock).
      benchmark::RegisterBenchmark(("full_redraw/" + s + "/" + z).c_str(), BM_FullRedraw, scene,
                                   size)
          ->Unit(ms)
          ->MeasureProcessCPUTime();
    }
    for (Click c : kEverySize) {
      const std::string k = clickName(c);
      benchmark::RegisterBenchmark(("handler/" + s + "/" + k).c_str(), BM_Click, scene, c,
                                   kSizes[0], false)
          ->Unit(us);
      for (Size size : kSizes) {
        auto* b = benchmark::RegisterBenchmark(
            ("click_redraw/" + s + "/" + k + "/" + sizeName(size)).c_str(), BM_Click, scene, c,
            size, true);
        b->Unit(ms);
        if (c == Click::Swatch) b->MeasureProcessCPUTime();
      }
    }
    for (Click c : kLargestOnly) {
      benchmark::RegisterBenchmark(
          ("click_redraw/" + s + "/" + clickName(c) + "/" + sizeName(largest)).c_str(), BM_Click,
          scene, c, largest, true)
          ->Unit(ms);
    }
    benchmark::RegisterBenchmark(("scene_switch/" + s + "/" + sizeName(largest)).c_str(),
                                 BM_SceneSwitch, scene, largest)
        ->Unit(ms);
    benchmark::RegisterBenchmark(("hit_test/" + s).c_str(), BM_HitTest, scene)->Unit(us);
  }
}

}  // namespace

int main(int argc, char** argv) {
  registerAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
