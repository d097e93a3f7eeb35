// Loading runs as tasks on the loop: fetch, then read (at once, or in pieces as the pace allows)
// and create, then report. A generation counter gives up every load but the newest; a failed load
// leaves the loader empty and says nothing.
#include "platform/loader.hpp"

#include <algorithm>

#include "platform/event_loop.hpp"
#include "platform/file_source.hpp"
#include "platform/mixer.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_reader.hpp"
#include "platform/scene_name.hpp"

namespace platform {
namespace {
Mixer::Owner nextOwner = 0;
}

Loader::Loader(Runtime& runtime, std::string name)
    : Node(NodeKind::Clip, std::move(name)), runtime_(runtime) {}

Loader::~Loader() {
  *alive_ = false;
  if (content()) runtime_.mixer.stopOwner(owner_);
}

void Loader::load(const SceneRequest& request) {
  const std::uint64_t generation = ++generation_;
  loading_ = true;
  read_.reset();
  std::weak_ptr<bool> alive = alive_;
  const std::string name = request.name;
  auto report = [this, alive, generation, name](std::optional<std::string> bytes) {
    runtime_.loop.post([this, alive, generation, name, bytes = std::move(bytes)]() mutable {
      if (auto a = alive.lock(); a && *a) finish(generation, name, std::move(bytes));
    });
  };
  if (!isSafeName(name)) return report(std::nullopt);
  runtime_.files.fetch(sceneFile(name), report);
}

void Loader::finish(std::uint64_t generation, const std::string& name,
                    std::optional<std::string> bytes) {
  if (generation != generation_) return;  // given up for a newer request
  if (!bytes) {
    loading_ = false;
    return;
  }
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (it->name != name || it->bytes != *bytes) continue;
    std::rotate(it, it + 1, kept_.end());  // the last one used goes last
    loading_ = false;
    arrive(name, copyScene(kept_.back().scene));
    return;
  }
  read_ = std::make_unique<SceneRead>(*bytes);
  readName_ = name;
  if (runtime_.keptScenes > 0) readBytes_ = std::move(*bytes);
  readOn(generation);
}

void Loader::readOn(std::uint64_t generation) {
  if (generation != generation_ || !read_) return;  // given up meanwhile
  ReadPace* pace = runtime_.readPace;
  if (!read_->advance([pace] { return !pace || pace->moreTime(); })) {
    std::weak_ptr<bool> alive = alive_;
    pace->later([this, alive, generation] {
      if (auto a = alive.lock(); a && *a) readOn(generation);
    });
    return;
  }
  SceneDocument doc = read_->take();
  read_.reset();
  loading_ = false;
  if (runtime_.keptScenes > 0 && doc.ok())
    doc = keep(readName_, std::move(readBytes_), std::move(doc));
  readBytes_.clear();
  arrive(std::move(readName_), std::move(doc));
}

// The read kept, a copy of it to go on with; the one used longest ago makes room.
SceneDocument Loader::keep(const std::string& name, std::string bytes, SceneDocument doc) {
  std::erase_if(kept_, [&](const Kept& k) { return k.name == name; });
  kept_.push_back({name, std::move(bytes), std::make_shared<const KeptScene>(std::move(doc))});
  while (kept_.size() > static_cast<std::size_t>(runtime_.keptScenes)) kept_.erase(kept_.begin());
  return copyScene(kept_.back().scene);
}

void Loader::arrive(std::string name, SceneDocument doc) {
  if (!doc.ok()) return;
  createRootClass(doc, runtime_);
  if (!doc.ok() || !doc.root->rootClass()) return;

  if (Node* old = content()) {
    runtime_.mixer.stopOwner(owner_);
    runtime_.loop.retire(removeChild(*old));
  }
  Node& root = addChild(std::move(doc.root));
  contentName_ = std::move(name);
  owner_ = ++nextOwner;
  if (!doc.info.music.empty()) runtime_.mixer.play(doc.info.music, true, owner_);

  // Reported in the same task as the scene arrives, so nothing draws it before the handlers ran.
  const auto handlers = completeHandlers_;
  const LoadEvent event{&root};
  for (const auto& h : handlers) h.handler(event);
}

void Loader::unloadAndStop() {
  ++generation_;
  loading_ = false;
  read_.reset();
  if (Node* old = content()) {
    runtime_.mixer.stopOwner(owner_);
    runtime_.loop.retire(removeChild(*old));
  }
  contentName_.clear();
}

bool Loader::onComplete(HandlerId id, std::function<void(const LoadEvent&)> handler) {
  for (const auto& h : completeHandlers_) {
    if (h.id == id) return false;
  }
  completeHandlers_.push_back({std::move(id), std::move(handler)});
  return true;
}

Node* Loader::content() const {
  return children().empty() ? nullptr : children().front().get();
}

}  // namespace platform
