// The scene loader: a node that loads, holds and unloads one scene at a time. A request names a
// scene; the file is read and the scene created (its root class constructed) in the background,
// and completion is reported later, on the loop. A newer request gives up an older one; a failed
// load reports nothing and leaves the loader empty.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/click.hpp"
#include "platform/node.hpp"

namespace platform {

struct Runtime;

struct SceneRequest {
  std::string name;  // letters, digits, `_` and `-`; anything else fails to load
};

struct LoadEvent {
  Node* root = nullptr;  // the loaded scene's root, now the loader's child
};

class Loader : public Node {
 public:
  explicit Loader(Runtime& runtime, std::string name = "Load");
  ~Loader() override;

  void load(const SceneRequest& request);
  // Discards the held scene (its sounds stop, its handlers go with it) and gives up a load.
  void unloadAndStop();
  bool onComplete(HandlerId id, std::function<void(const LoadEvent&)> handler);

  Node* content() const;  // the held scene's root, or nullptr
  const std::string& contentName() const { return contentName_; }  // its scene name
  bool loading() const { return loading_; }

 private:
  void finish(std::uint64_t generation, const std::string& name, std::optional<std::string> bytes);

  Runtime& runtime_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for callbacks that outlive us
  std::uint64_t generation_ = 0;
  std::uint64_t owner_ = 0;  // the mixer owner of the held scene's sounds
  bool loading_ = false;
  std::string contentName_;
  struct CompleteSubscription {
    HandlerId id;
    std::function<void(const LoadEvent&)> handler;
  };
  std::vector<CompleteSubscription> completeHandlers_;
};

}  // namespace platform
