// The script commands and their handlers. Their output is an interface that acceptance tests
// read, so every line is printed exactly as documented; reals in their shortest exact form.
#include "app/script_commands.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

#include "app/app.hpp"
#include "app/script_driver.hpp"
#include "platform/ads/fake/fake_sdk.hpp"
#include "platform/click_dispatch.hpp"
#include "platform/quoted.hpp"
#include "platform/root_class.hpp"

namespace app {
namespace {

using Args = ScriptArgs;
using Step = platform::FakeSdk::Step;

std::string real(double v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc{} ? std::string(buf, end) : std::string("nan");
}

template <class T>
bool number(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && end == text.data() + text.size();
}

bool inside(const platform::Node& node, const platform::Node& ancestor) {
  for (const platform::Node* n = &node; n; n = n->parent()) {
    if (n == &ancestor) return true;
  }
  return false;
}

void click(ScriptContext& c, platform::Node& target) {
  platform::dispatchClick(c.app.loop(), target, &c.app.mixer());
}

bool run(ScriptContext& c, Args) {
  c.app.loop().runPending();
  return true;
}

bool tick(ScriptContext& c, Args a) {
  int n = 1;
  if (a.size() == 1 && (!number(a[0], n) || n < 0 || n > 1000000)) return c.malformed();
  platform::Stage& stage = c.app.stage();
  for (int i = 0; i < n; ++i) {
    c.app.loop().post([&stage] { stage.tick(); });
    c.app.loop().runPending();
  }
  return true;
}

bool wait(ScriptContext& c, Args a) {
  std::int64_t ms = 0;
  if (!number(a[0], ms) || ms < 0) return c.malformed();
  c.app.loop().advance(ms);
  return true;
}

bool clickPath(ScriptContext& c, Args a) {
  platform::Node* node = c.resolve(a[0]);
  if (!node) return c.fail("no node " + platform::quoted(a[0], 60));
  const platform::Node* modal = c.app.stage().modal();
  if (!node->shownInTree()) {
    c.out << "hidden " << a[0] << "\n";
  } else if (modal && !inside(*node, *modal)) {
    c.out << "blocked " << a[0] << "\n";  // the advert on show takes every click
  } else {
    click(c, *node);
  }
  return true;
}

bool tap(ScriptContext& c, Args a) {
  double x = 0, y = 0;
  if (!number(a[0], x) || !number(a[1], y)) return c.malformed();
  platform::Node* target = c.app.stage().targetAt({x, y});
  if (!target) {
    c.out << "tap none\n";
  } else {
    c.out << "tap " << c.printable(*target) << "\n";
    click(c, *target);
  }
  return true;
}

bool get(ScriptContext& c, Args a) {
  platform::Node* n = c.resolve(a[0]);
  if (!n) return c.fail("no node " + platform::quoted(a[0], 60));
  const platform::Tint& t = n->tint();
  c.out << a[0] << " visible=" << (n->visible() ? 1 : 0) << " frame=" << n->currentFrame()
        << " tint=" << t.r << "," << t.g << "," << t.b << " x=" << real(n->x())
        << " y=" << real(n->y()) << " scale=" << real(n->scaleX()) << "," << real(n->scaleY())
        << "\n";
  return true;
}

bool cl(ScriptContext& c, Args) {
  platform::Node* scene = c.app.sceneRoot();
  const platform::Tint* tint =
      scene && scene->rootClass() ? scene->rootClass()->tintField("cl") : nullptr;
  if (!tint) return c.fail("no dress-up screen on show");
  c.out << "cl=" << tint->r << "," << tint->g << "," << tint->b << "\n";
  return true;
}

bool volume(ScriptContext& c, Args) {
  c.out << "volume=" << real(c.app.mixer().masterVolume()) << "\n";
  return true;
}

bool scene(ScriptContext& c, Args) {
  const std::string name = c.app.sceneName();
  c.out << (name.empty() ? "none" : name) << "\n";
  return true;
}

bool stage(ScriptContext& c, Args) {
  const platform::Stage& s = c.app.stage();
  c.out << "stage design=" << real(s.designWidth()) << "," << real(s.designHeight())
        << " window=" << s.windowWidth() << "," << s.windowHeight()
        << " scale=" << real(s.fitScaleX()) << "," << real(s.fitScaleY()) << "\n";
  return true;
}

bool window(ScriptContext& c, Args a) {
  int width = 0, height = 0;
  if (!number(a[0], width) || !number(a[1], height) || width < 1 || height < 1 || width > 16384 ||
      height > 16384) {
    return c.malformed();
  }
  c.app.stage().setWindowSize(width, height);
  if (c.hooks.resize) c.hooks.resize(width, height);
  return true;
}

bool draws(ScriptContext& c, Args a) {
  std::vector<double> queued;
  for (std::string_view word : a) {
    double u = 0;
    if (!number(word, u) || !(u >= 0 && u < 1)) return c.malformed();
    queued.push_back(u);
  }
  for (double u : queued) c.app.random().queue(u);
  return true;
}

bool sounds(ScriptContext& c, Args) {
  c.out << "sounds playing=" << c.app.mixer().playing() << "\n";
  return true;
}

bool ads(ScriptContext& c, Args) {
  const platform::FakeSdk& fake = *c.app.fakeAds();
  c.out << "ads init=" << fake.calls(Step::Init) << " setup=" << fake.calls(Step::Setup)
        << " subscribe=" << fake.calls(Step::Subscribe) << " request=" << fake.calls(Step::Request)
        << " load=" << fake.calls(Step::Load) << " show=" << fake.shows() << "\n";
  return true;
}

bool adFill(ScriptContext& c, Args) {
  c.app.fakeAds()->fill();
  return true;
}

bool adEvent(ScriptContext& c, Args a) {
  constexpr std::pair<std::string_view, platform::AdType> kTypes[] = {
      {"interstitial", platform::AdType::Interstitial},
      {"banner", platform::AdType::Banner},
      {"rewarded", platform::AdType::Rewarded},
      {"native", platform::AdType::Native},
  };
  for (const auto& [name, type] : kTypes) {
    if (a[0] == name) {
      c.app.fakeAds()->fireEvent(type);
      return true;
    }
  }
  return c.malformed();
}

bool adFail(ScriptContext& c, Args a) {
  constexpr std::pair<std::string_view, Step> kSteps[] = {
      {"init", Step::Init},       {"setup", Step::Setup}, {"subscribe", Step::Subscribe},
      {"request", Step::Request}, {"load", Step::Load},
  };
  for (const auto& [name, step] : kSteps) {
    if (a[0] == name) {
      c.app.fakeAds()->failStep(step);
      return true;
    }
  }
  return c.malformed();
}

bool screenshot(ScriptContext& c, Args a) {
  std::string why;
  const std::string file(a[0]);
  const bool ok =
      c.hooks.screenshot ? c.hooks.screenshot(file, why) : screenshotStage(c.app, file, why);
  if (!ok) return c.fail("screenshot " + platform::quoted(file, 60) + ": " + why);
  return true;
}

constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();
using Needs = ScriptCommand::Needs;

// In the order the help lists them.
constexpr ScriptCommand kCommands[] = {
    {"run", "", "deliver every event posted and due now", 0, 0, Needs::Nothing, run},
    {"tick", "[N]", "N frame ticks (1), each delivered with what it posts", 0, 1, Needs::Nothing,
     tick},
    {"wait", "MS", "move the clock on, delivering what falls due", 1, 1, Needs::Nothing, wait},
    {"click", "PATH", "click a node; prints `hidden PATH` or `blocked PATH` (under the advert)", 1,
     1, Needs::Nothing, clickPath},
    {"tap", "X Y", "tap a window pixel; prints `tap PATH` or `tap none`", 2, 2, Needs::Nothing,
     tap},
    {"get", "PATH", "print a node: visible, frame, tint, x, y, scale", 1, 1, Needs::Nothing, get},
    {"cl", "", "print the dress-up screen's working Tint", 0, 0, Needs::Nothing, cl},
    {"volume", "", "print the master volume", 0, 0, Needs::Nothing, volume},
    {"scene", "", "print the doll scene on show, or `none`", 0, 0, Needs::Nothing, scene},
    {"stage", "", "print the design size, window size and scale", 0, 0, Needs::Nothing, stage},
    {"window", "W H", "resize the window", 2, 2, Needs::Nothing, window},
    {"draws", "U...", "queue random draws in [0, 1), used before the seeded ones", 1, kAny,
     Needs::Nothing, draws},
    {"sounds", "", "print how many sounds play", 0, 0, Needs::Nothing, sounds},
    {"ads", "", "print the advert SDK's calls so far", 0, 0, Needs::FakeAds, ads},
    {"ad-fill", "", "an interstitial is loaded: ad-loaded fires", 0, 0, Needs::FakeAds, adFill},
    {"ad-event", "TYPE", "ad-loaded fires with TYPE (interstitial, banner, rewarded, native)", 1, 1,
     Needs::FakeAds, adEvent},
    {"ad-fail", "STEP", "STEP raises from now on (init, setup, subscribe, request, load)", 1, 1,
     Needs::FakeAds, adFail},
    {"screenshot", "FILE", "write the stage as drawn to a PNG", 1, 1, Needs::Nothing, screenshot},
};

}  // namespace

platform::Node* ScriptContext::resolve(std::string_view path) const {
  if (!path.starts_with('/')) {
    platform::Node* scene = app.sceneRoot();
    return scene ? scene->find(path) : nullptr;
  }
  const std::string_view rest = path.substr(1);
  if (rest.empty()) return nullptr;
  if (platform::Node* outer = app.outerRoot()) {
    if (platform::Node* n = outer->find(rest)) return n;
  }
  for (const auto& root : app.stage().children()) {
    if (root.get() == app.outerRoot()) continue;
    if (platform::Node* n = root->find(rest)) return n;
  }
  return nullptr;
}

std::string ScriptContext::printable(const platform::Node& node) const {
  if (platform::Node* scene = app.sceneRoot(); scene && inside(node, *scene)) {
    return platform::pathFrom(*scene, node);
  }
  const platform::Node* root = &node;
  while (root->parent() && root->parent() != &app.stage()) root = root->parent();
  if (root->parent() != &app.stage()) root = &app.stage();
  std::string path = "/";
  path += platform::pathFrom(*root, node);
  return path;
}

bool ScriptContext::fail(std::string why) {
  error = std::move(why);
  return false;
}

bool ScriptContext::malformed() {
  return fail("malformed arguments to " + platform::quoted(command, 60));
}

std::span<const ScriptCommand> scriptCommands() {
  return kCommands;
}

const ScriptCommand* findScriptCommand(std::string_view name) {
  for (const ScriptCommand& c : kCommands) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

std::string scriptCommandHelp() {
  std::size_t width = 0;
  for (const ScriptCommand& c : kCommands) {
    width = std::max(width, c.name.size() + 1 + c.arguments.size());
  }
  std::string out;
  for (const ScriptCommand& c : kCommands) {
    std::string head(c.name);
    if (!c.arguments.empty()) head.append(" ").append(c.arguments);
    out += "  " + head + std::string(width - head.size() + 2, ' ') + std::string(c.help);
    if (c.needs == ScriptCommand::Needs::FakeAds) out += " (--ads fake)";
    out += "\n";
  }
  return out;
}

}  // namespace app
