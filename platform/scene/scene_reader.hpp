// Reading a scene file into a display tree. Loading never throws at the caller: the result says
// what went wrong and where, as `line: message` problems that `dressup check` prints.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/node.hpp"
#include "platform/root_class.hpp"
#include "platform/scene/scene_limits.hpp"

namespace platform {

class XmlElement;

struct Problem {
  int line = 0;  // 0 when no line applies
  std::string message;
  bool fatal = true;  // false: the scene still loads (an unsupported element is skipped)
};

struct SceneDocument {
  std::unique_ptr<Node> root;  // null when the file cannot be read at all
  SceneInfo info;
  std::vector<Problem> problems;

  bool ok() const;  // a root and no fatal problem
};

// Bytes of an SVG file, through pugixml.
SceneDocument readScene(std::string_view bytes, const SceneLimits& limits = {});

// The same read a piece at a time, for a front end that shares its thread with the player: the
// file is parsed at once, then built an element at a time for as long as `goOn` allows each
// call. The bytes may go once it is constructed.
class SceneRead {
 public:
  explicit SceneRead(std::string_view bytes, const SceneLimits& limits = {});
  ~SceneRead();
  SceneRead(const SceneRead&) = delete;
  SceneRead& operator=(const SceneRead&) = delete;

  // Reads on (a step at least) while goOn() is true; true once the document is whole.
  bool advance(const std::function<bool()>& goOn);
  // The document, once advance() said it is whole.
  SceneDocument take();

 private:
  struct Parsed;
  std::unique_ptr<Parsed> parsed_;  // null once whole, or when the file could not be parsed
  SceneDocument doc_;
};

// Runs the root class the file names on a read document: a refusal, an unknown class or a
// missing class become fatal problems and leave no root class. On success the root class is set
// on doc.root.
void createRootClass(SceneDocument& doc, Runtime& runtime);
// The same, with the scene put under `parent` as its top child first, so that its class is
// constructed where it will run (the outer scene's on the stage). On a refusal the scene leaves
// `parent` again (back in doc.root) and nullptr comes back, the reasons in doc.problems.
Node* attachScene(Node& parent, SceneDocument& doc, Runtime& runtime);
// The checks createRootClass would make, without constructing anything.
void validateRootClass(SceneDocument& doc, const RootClassRegistry& classes);

}  // namespace platform
