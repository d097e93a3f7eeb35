// Builds the doll fixtures from the screen's own contract table, so a fixture always holds exactly
// the nodes a variant needs; a test drops one node to see the refusal.
#include "tests/support/rig_fixture.hpp"

#include <gtest/gtest.h>

#include "dressup/register.hpp"
#include "platform/click_dispatch.hpp"

namespace test {

namespace {

using platform::Node;
using platform::NodeKind;

bool startsWith(const std::string& path, const std::string& prefix) {
  return !prefix.empty() && path.compare(0, prefix.size(), prefix) == 0 &&
         (path.size() == prefix.size() || path[prefix.size()] == '/');
}

std::shared_ptr<const platform::Shape> rect(int index) {
  auto shape = std::make_shared<platform::Shape>();
  const double x = (index % 40) * 12.0, y = (index / 40) * 12.0;
  shape->path.moveTo({x, y});
  shape->path.lineTo({x + 10, y});
  shape->path.lineTo({x + 10, y + 10});
  shape->path.lineTo({x, y + 10});
  shape->path.close();
  shape->fill.kind = platform::Paint::Kind::Solid;
  shape->bounds = shape->path.controlBounds();
  return shape;
}

void addShape(Node& group, int& counter) {
  auto leaf = std::make_unique<Node>(NodeKind::Shape);
  leaf->setShape(rect(counter++));
  group.addChild(std::move(leaf));
}

// Buttons where a player presses; the screen does not depend on the kind.
NodeKind kindFor(const std::string& path) {
  if (path == "_on" || path == "_stop") return NodeKind::Button;
  if (path.rfind("brder/", 0) == 0 || path.rfind("btns/", 0) == 0) return NodeKind::Button;
  return NodeKind::Clip;
}

Node& ensurePath(Node& root, const std::string& path, int& counter) {
  Node* at = &root;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string step = path.substr(start, slash - start);
    Node* next = at->childNamed(step);
    if (!next) {
      const std::string sofar = path.substr(0, slash);
      next = &at->addChild(std::make_unique<Node>(kindFor(sofar), step));
      addShape(*next, counter);
    }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return *at;
}

void addFrames(Node& clip, int frames, int startFrame, int& counter) {
  for (int f = 1; f <= frames; ++f) {
    auto frame = std::make_unique<Node>(NodeKind::Clip);
    frame->setFrameRole(f);
    addShape(*frame, counter);
    clip.addChild(std::move(frame));
  }
  clip.updateFrameCount();
  clip.gotoAndStop(startFrame);
}

platform::SceneInfo infoFor(dressup::Variant v, const RigOptions& options) {
  platform::SceneInfo info;
  info.className = "Vanity";
  info.variant = options.variantText.value_or(std::string(dressup::variantName(v)));
  info.width = 800;
  info.height = 600;
  return info;
}

}  // namespace

std::unique_ptr<Node> makeRig(dressup::Variant v, const RigOptions& options) {
  auto root = std::make_unique<Node>(NodeKind::Clip, "Vanity");
  int counter = 0;
  for (const dressup::FamilyDef& def : dressup::rigContract()) {
    if (!dressup::carries(def, v)) continue;
    for (int n = 1; n <= def.count; ++n) {
      const std::string path = dressup::familyPath(def, n);
      if (startsWith(path, options.without)) continue;
      Node& node = ensurePath(*root, path, counter);
      const int frames = path == options.shortClip ? options.shortFrames : def.frames;
      if (frames > 0) addFrames(node, frames, std::min(options.startFrame, frames), counter);
    }
  }
  return root;
}

namespace {

// The screen alone, seeded, its files in memory, no build identifiers.
platform::ServiceParts dollParts() {
  platform::ServiceParts parts;
  parts.seed = 7;
  parts.classes = dressup::registerDressup;
  parts.ads = [](platform::Services& services) {
    return std::make_unique<platform::FakeSdk>(services.loop);
  };
  return parts;
}

}  // namespace

DollRuntime::DollRuntime()
    : services_(dollParts()),
      loop(services_.loop),
      stage(services_.stage),
      files(static_cast<platform::MemoryFileSource&>(services_.files())),
      mixer(static_cast<platform::NullMixer&>(services_.mixer())),
      random(services_.random()),
      ads(static_cast<platform::FakeSdk&>(services_.ads())),
      classes(services_.classes()),
      runtime(services_.runtime()) {
  // The screen's handlers never fail: one that does fails the test, though the loop goes on.
  loop.setAbsorbedObserver(
      [](std::string_view what) { ADD_FAILURE() << "a click handler failed: " << what; });
}

std::vector<std::string> DollRuntime::refusals(dressup::Variant v,
                                               const RigOptions& options) const {
  const auto root = makeRig(v, options);
  return classes.find("Vanity")->validate(*root, infoFor(v, options));
}

dressup::Vanity* DollRuntime::load(dressup::Variant v, const RigOptions& options) {
  if (root_) {
    stage.removeChild(*root_);
    root_ = nullptr;
    vanity_ = nullptr;
  }
  auto root = makeRig(v, options);
  const platform::SceneInfo info = infoFor(v, options);
  const platform::RootClassType* type = classes.find("Vanity");
  if (!type->validate(*root, info).empty()) return nullptr;
  auto made = type->create(*root, info, runtime);
  vanity_ = static_cast<dressup::Vanity*>(made.get());
  root->setRootClass(std::move(made));
  root_ = &stage.addChild(std::move(root));
  return vanity_;
}

Node& DollRuntime::node(const std::string& path) const {
  Node* found = root_->find(path);
  if (!found) ADD_FAILURE() << "no node " << path;
  return *found;
}

bool DollRuntime::click(const std::string& path) {
  Node& target = node(path);
  if (!target.shownInTree()) return false;
  platform::dispatchClick(loop, target, &mixer);
  loop.runPending();
  return true;
}

void DollRuntime::queueDraws(const std::vector<double>& draws) {
  for (double u : draws) random.queue(u);
}

std::vector<int> shownItems(const DollRuntime& rt, const std::string& prefix, int count) {
  std::vector<int> shown;
  for (int n = 1; n <= count; ++n) {
    if (rt.node(prefix + std::to_string(n)).visible()) shown.push_back(n);
  }
  return shown;
}

double drawFor(int index, int entries) {
  return (index + 0.5) / entries;
}

double drawForOffset(int offset) {
  return drawFor(offset + 150, 400);
}

}  // namespace test
