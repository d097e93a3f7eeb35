// `dressup render FILE -o OUT.png [--size WxH]`: a scene as the player first sees it, constructed
// in its start state and stretched by exact fit. Headless: it never opens a window or a sound.
#include <filesystem>
#include <iostream>
#include <new>
#include <string>

#include "app/commands.hpp"
#include "app/game_services.hpp"
#include "app/options.hpp"
#include "platform/file_source.hpp"
#include "platform/render/cairo/cairo_canvas.hpp"
#include "platform/render/draw_tree.hpp"
#include "platform/scene/scene_check.hpp"
#include "platform/scene/scene_reader.hpp"
#include "platform/stage.hpp"

namespace app {
namespace {

constexpr const char* kRenderUsage = "usage: dressup render FILE -o OUT.png [--size WxH]\n";

int usage(const std::string& why) {
  std::cerr << "dressup render: " << why << "\n" << kRenderUsage;
  return 2;
}

void printProblems(const std::string& file, const platform::SceneDocument& doc) {
  bool any = false;
  for (const platform::Problem& p : doc.problems) {
    if (!p.fatal) continue;
    any = true;
    std::cerr << platform::formatProblem(file, p) << "\n";
  }
  if (!any) std::cerr << file << ": not a scene\n";
}

int render(const std::string& file, const std::string& out, bool sized, int width, int height);

}  // namespace

int runRenderCommand(const Args& args) {
  std::string file, out;
  int width = 0, height = 0;
  bool sized = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "-o" && hasValue) {
      out = args[++i];
    } else if (a == "--size" && hasValue) {
      if (!parseSize(args[++i], width, height)) return usage("bad size \"" + args[i] + "\"");
      sized = true;
    } else if (!a.starts_with("-") && file.empty()) {
      file = a;
    } else {
      return usage("unexpected argument \"" + a + "\"");
    }
  }
  if (file.empty()) return usage("no scene file given");
  if (out.empty()) return usage("no output file given (-o OUT.png)");
  // A file that needs more memory than there is is refused like any other.
  try {
    return render(file, out, sized, width, height);
  } catch (const std::bad_alloc&) {
    std::cerr << file << ": not enough memory to render the file\n";
    return 1;
  }
}

namespace {

int render(const std::string& file, const std::string& out, bool sized, int width, int height) {
  const platform::SceneLimits limits;
  std::string bytes;
  switch (platform::readRegularFile(file, limits.maxBytes + 1, bytes)) {
    case platform::FileRead::Ok:
      break;
    case platform::FileRead::Missing:
      std::cerr << file << ": no such file\n";
      return 1;
    case platform::FileRead::NotRegular:
      std::cerr << file << ": not a regular file\n";
      return 1;
    case platform::FileRead::Unreadable:
      std::cerr << file << ": cannot read the file\n";
      return 1;
  }
  platform::SceneDocument doc = platform::readScene(bytes, limits);
  if (!doc.ok()) {
    printProblems(file, doc);
    return 1;
  }
  if (!(doc.info.width > 0 && doc.info.height > 0)) {
    std::cerr << file << ": the scene has no design size\n";
    return 1;
  }

  // Scenes beside it (the menu's start scene) are found in the same folder.
  const std::filesystem::path parent = std::filesystem::path(file).parent_path();
  platform::Services headless(headlessParts(parent.empty() ? std::string(".") : parent.string()));
  platform::Runtime& runtime = headless.runtime();
  platform::Stage& stage = headless.stage;
  platform::Node* root = nullptr;
  if (doc.info.className.empty()) {
    root = &stage.addChild(std::move(doc.root));  // artwork without a root class, as it is
  } else if (!(root = platform::attachScene(stage, doc, runtime))) {
    printProblems(file, doc);
    return 1;
  }
  // The shell takes `play1` away as a scene arrives; the player never sees it.
  if (platform::Node* play1 = root->childNamed("play1")) play1->setVisible(false);
  // Whatever the start-up requested (the menu's start scene) arrives before the picture.
  headless.loop.runPending();

  if (!sized) {
    width = std::max(1, static_cast<int>(doc.info.width + 0.5));
    height = std::max(1, static_cast<int>(doc.info.height + 0.5));
  }
  stage.setDesignSize(doc.info.width, doc.info.height);
  stage.setWindowSize(width, height);
  stage.setAlign(platform::StageAlign::TopLeft);
  stage.setScaleMode(platform::ScaleMode::ExactFit);

  platform::CairoCanvas canvas(width, height);
  if (!canvas.ok()) {
    std::cerr << "dressup render: cannot make a " << width << "x" << height << " image\n";
    return 1;
  }
  platform::drawStage(canvas, stage);
  if (!canvas.drawingError().empty()) {
    std::cerr << file << ": drawing failed: " << canvas.drawingError() << "\n";
    return 1;
  }
  std::string error;
  if (!canvas.writePng(out, error)) {
    std::cerr << "dressup render: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

}  // namespace app
