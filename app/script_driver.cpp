// The headless driver's commands. Its output is an interface that acceptance tests read, so
// every line is printed exactly as documented; reals in their shortest exact form.
#include "app/script_driver.hpp"

#include <charconv>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/app.hpp"
#include "platform/ads/fake_sdk.hpp"
#include "platform/click_dispatch.hpp"
#include "platform/root_class.hpp"

namespace app {
namespace {

std::string real(double v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc{} ? std::string(buf, end) : std::string("nan");
}

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// A word of the script for a message: a long one is cut, so an error stays one short line.
std::string shown(std::string_view word) {
  constexpr std::size_t kMax = 60;
  std::string out(word.substr(0, kMax));
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  if (word.size() > kMax) out += "... (" + std::to_string(word.size()) + " characters)";
  return out;
}

template <class T>
bool number(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && end == text.data() + text.size();
}

std::optional<platform::FakeSdk::Step> parseStep(std::string_view s) {
  using Step = platform::FakeSdk::Step;
  if (s == "init") return Step::Init;
  if (s == "setup") return Step::Setup;
  if (s == "subscribe") return Step::Subscribe;
  if (s == "request") return Step::Request;
  if (s == "load") return Step::Load;
  return std::nullopt;
}

std::optional<platform::AdType> parseAdType(std::string_view s) {
  if (s == "interstitial") return platform::AdType::Interstitial;
  if (s == "banner") return platform::AdType::Banner;
  if (s == "rewarded") return platform::AdType::Rewarded;
  if (s == "native") return platform::AdType::Native;
  return std::nullopt;
}

bool inside(const platform::Node& node, const platform::Node& ancestor) {
  for (const platform::Node* n = &node; n; n = n->parent()) {
    if (n == &ancestor) return true;
  }
  return false;
}

}  // namespace

ScriptDriver::ScriptDriver(App& app, std::ostream& out, std::ostream& err, std::string who,
                           Hooks hooks)
    : app_(app), out_(out), err_(err), who_(std::move(who)), hooks_(std::move(hooks)) {
  app_.loop().setAbsorbedObserver([this](std::string_view what) {
    out_.flush();
    err_ << who_ << ": line " << lineNumber_ << ": an event failed"
         << (what.empty() ? std::string() : ": " + shown(what)) << "\n";
  });
}

ScriptDriver::~ScriptDriver() {
  app_.loop().setAbsorbedObserver({});
}

bool ScriptDriver::runLine(std::string_view line, int lineNumber) {
  lineNumber_ = lineNumber;
  const auto w = words(line);
  if (w.empty() || w[0].front() == '#') return true;
  const std::string_view cmd = w[0];
  auto fail = [&](const std::string& what) {
    error_ = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  auto arity = [&](std::size_t min, std::size_t max) {
    return w.size() - 1 >= min && w.size() - 1 <= max;
  };
  auto malformed = [&] { return fail("malformed arguments to \"" + shown(cmd) + "\""); };

  // A path from the scene on show, or with a leading slash from the shell root; nodes of what
  // else stands on the stage (a shown advert) are found, and printed, from its root the same way.
  auto stageRoots = [&] {
    std::vector<platform::Node*> roots;
    if (app_.outerRoot()) roots.push_back(app_.outerRoot());
    for (const auto& c : app_.stage().children()) {
      if (c.get() != app_.outerRoot()) roots.push_back(c.get());
    }
    return roots;
  };
  auto resolve = [&](std::string_view path) -> platform::Node* {
    if (path.starts_with('/')) {
      const std::string_view rest = path.substr(1);
      if (rest.empty()) return nullptr;
      for (platform::Node* root : stageRoots()) {
        if (platform::Node* n = root->find(rest)) return n;
      }
      return nullptr;
    }
    platform::Node* scene = app_.sceneRoot();
    return scene ? scene->find(path) : nullptr;
  };
  auto printable = [&](const platform::Node& node) {
    if (platform::Node* scene = app_.sceneRoot(); scene && inside(node, *scene)) {
      return platform::pathFrom(*scene, node);
    }
    for (platform::Node* root : stageRoots()) {
      if (inside(node, *root)) return "/" + platform::pathFrom(*root, node);
    }
    return "/" + platform::pathFrom(app_.stage(), node);
  };
  auto deliverClick = [&](platform::Node& target) {
    platform::dispatchClick(app_.loop(), target, &app_.mixer());
  };

  platform::EventLoop& loop = app_.loop();
  platform::Stage& stage = app_.stage();

  if (cmd == "run") {
    if (!arity(0, 0)) return malformed();
    loop.runPending();
  } else if (cmd == "tick") {
    if (!arity(0, 1)) return malformed();
    int n = 1;
    if (w.size() == 2 && (!number(w[1], n) || n < 0 || n > 1000000)) return malformed();
    for (int i = 0; i < n; ++i) {
      loop.post([&stage] { stage.tick(); });
      loop.runPending();
    }
  } else if (cmd == "wait") {
    std::int64_t ms = 0;
    if (!arity(1, 1) || !number(w[1], ms) || ms < 0) return malformed();
    loop.advance(ms);
  } else if (cmd == "click") {
    if (!arity(1, 1)) return malformed();
    platform::Node* node = resolve(w[1]);
    if (!node) return fail("no node \"" + shown(w[1]) + "\"");
    if (!node->shownInTree()) {
      out_ << "hidden " << w[1] << "\n";
    } else if (stage.modal() && !inside(*node, *stage.modal())) {
      out_ << "blocked " << w[1] << "\n";  // the advert on show takes every click
    } else {
      deliverClick(*node);
    }
  } else if (cmd == "tap") {
    double x = 0, y = 0;
    if (!arity(2, 2) || !number(w[1], x) || !number(w[2], y)) return malformed();
    platform::Node* target = stage.targetAt({x, y});
    if (!target) {
      out_ << "tap none\n";
    } else {
      out_ << "tap " << printable(*target) << "\n";
      deliverClick(*target);
    }
  } else if (cmd == "get") {
    if (!arity(1, 1)) return malformed();
    platform::Node* n = resolve(w[1]);
    if (!n) return fail("no node \"" + shown(w[1]) + "\"");
    const platform::Tint& t = n->tint();
    out_ << w[1] << " visible=" << (n->visible() ? 1 : 0) << " frame=" << n->currentFrame()
         << " tint=" << t.r << "," << t.g << "," << t.b << " x=" << real(n->x())
         << " y=" << real(n->y()) << " scale=" << real(n->scaleX()) << "," << real(n->scaleY())
         << "\n";
  } else if (cmd == "cl") {
    if (!arity(0, 0)) return malformed();
    platform::Node* scene = app_.sceneRoot();
    const platform::Tint* cl =
        scene && scene->rootClass() ? scene->rootClass()->tintField("cl") : nullptr;
    if (!cl) return fail("no dress-up screen on show");
    out_ << "cl=" << cl->r << "," << cl->g << "," << cl->b << "\n";
  } else if (cmd == "volume") {
    if (!arity(0, 0)) return malformed();
    out_ << "volume=" << real(app_.mixer().masterVolume()) << "\n";
  } else if (cmd == "scene") {
    if (!arity(0, 0)) return malformed();
    const std::string name = app_.sceneName();
    out_ << (name.empty() ? "none" : name) << "\n";
  } else if (cmd == "stage") {
    if (!arity(0, 0)) return malformed();
    out_ << "stage design=" << real(stage.designWidth()) << "," << real(stage.designHeight())
         << " window=" << stage.windowWidth() << "," << stage.windowHeight()
         << " scale=" << real(stage.fitScaleX()) << "," << real(stage.fitScaleY()) << "\n";
  } else if (cmd == "window") {
    int width = 0, height = 0;
    if (!arity(2, 2) || !number(w[1], width) || !number(w[2], height) || width < 1 || height < 1 ||
        width > 16384 || height > 16384) {
      return malformed();
    }
    stage.setWindowSize(width, height);
    if (hooks_.resize) hooks_.resize(width, height);
  } else if (cmd == "draws") {
    if (w.size() < 2) return malformed();
    std::vector<double> draws;
    for (std::size_t i = 1; i < w.size(); ++i) {
      double u = 0;
      if (!number(w[i], u) || !(u >= 0 && u < 1)) return malformed();
      draws.push_back(u);
    }
    for (double u : draws) app_.random().queue(u);
  } else if (cmd == "sounds") {
    if (!arity(0, 0)) return malformed();
    out_ << "sounds playing=" << app_.mixer().playing() << "\n";
  } else if (cmd == "ads" || cmd == "ad-fill" || cmd == "ad-event" || cmd == "ad-fail") {
    platform::FakeSdk* fake = app_.fakeAds();
    if (!fake) return fail("\"" + shown(cmd) + "\" needs --ads fake");
    using Step = platform::FakeSdk::Step;
    if (cmd == "ads") {
      if (!arity(0, 0)) return malformed();
      out_ << "ads init=" << fake->calls(Step::Init) << " setup=" << fake->calls(Step::Setup)
           << " subscribe=" << fake->calls(Step::Subscribe)
           << " request=" << fake->calls(Step::Request) << " load=" << fake->calls(Step::Load)
           << " show=" << fake->shows() << "\n";
    } else if (cmd == "ad-fill") {
      if (!arity(0, 0)) return malformed();
      fake->fill();
    } else if (cmd == "ad-event") {
      if (!arity(1, 1)) return malformed();
      const auto type = parseAdType(w[1]);
      if (!type) return malformed();
      fake->fireEvent(*type);
    } else {
      if (!arity(1, 1)) return malformed();
      const auto step = parseStep(w[1]);
      if (!step) return malformed();
      fake->failStep(*step);
    }
  } else if (cmd == "screenshot") {
    if (!arity(1, 1)) return malformed();
    std::string why;
    const std::string file(w[1]);
    const bool ok =
        hooks_.screenshot ? hooks_.screenshot(file, why) : screenshotStage(app_, file, why);
    if (!ok) return fail("screenshot " + shown(file) + ": " + why);
  } else {
    return fail("unknown command \"" + shown(cmd) + "\"");
  }
  out_.flush();
  return true;
}

int runScript(App& app, std::istream& in, std::ostream& out, std::ostream& err,
              const ScriptDriver::Hooks& hooks) {
  ScriptDriver driver(app, out, err, "dressup script", hooks);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!driver.runLine(line, number)) {
      out.flush();
      err << "dressup script: " << driver.error() << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace app
