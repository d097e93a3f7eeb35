// The scene loader: a node that loads, holds and unloads one scene at a time. A request names a
// scene; the file is read and the scene created (its root class constructed) in the background,
// and completion is reported later, on the loop. A newer request gives up an older one; a failed
// load reports nothing and leaves the loader empty. The held scene stays until the new one is
// whole, and the read may be spread over several turns of the front end (ReadPace). A few scenes
// may be kept as read (Runtime::keptScenes), so that a file that comes back the same is made
// from its copy instead of read again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/click.hpp"
#include "platform/node.hpp"
#include "platform/scene/scene_copy.hpp"
#include "platform/scene/scene_reader.hpp"

namespace platform {

struct Runtime;

// How a scene's read shares the thread with the player: the loader reads on while moreTime()
// says so, then hands its next piece to later(), which runs it in a later turn of the front end.
class ReadPace {
 public:
  virtual ~ReadPace() = default;
  virtual bool moreTime() = 0;
  virtual void later(std::function<void()> piece) = 0;
};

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
  void readOn(std::uint64_t generation);
  void arrive(std::string name, SceneDocument doc);
  SceneDocument keep(const std::string& name, std::string bytes, SceneDocument doc);

  Runtime& runtime_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for callbacks that outlive us
  std::uint64_t generation_ = 0;
  std::uint64_t owner_ = 0;  // the mixer owner of the held scene's sounds
  bool loading_ = false;
  std::string contentName_;
  std::unique_ptr<SceneRead> read_;  // the newest request's file, read so far
  std::string readName_;             // its scene name
  std::string readBytes_;            // and its bytes, while the read is to be kept
  struct Kept {
    std::string name, bytes;
    std::shared_ptr<const KeptScene> scene;
  };
  std::vector<Kept> kept_;  // the last one read last
  struct CompleteSubscription {
    HandlerId id;
    std::function<void(const LoadEvent&)> handler;
  };
  std::vector<CompleteSubscription> completeHandlers_;
};

}  // namespace platform
