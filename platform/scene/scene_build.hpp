// The scene builder over an element tree, a step at a time: first the survey of the whole file
// (limits, ids, references, gradients), then the tree one element per step, then the drawing
// budget. SceneRead drives it over what pugixml parsed.
#pragma once

#include <functional>
#include <memory>

#include "platform/scene/scene_reader.hpp"

namespace platform {

class XmlElement;

class SceneBuild {
 public:
  // `root` and every element under it outlive the build.
  SceneBuild(const XmlElement& root, const SceneLimits& limits);
  ~SceneBuild();
  SceneBuild(const SceneBuild&) = delete;
  SceneBuild& operator=(const SceneBuild&) = delete;

  // Builds on (a step at least) while goOn() is true; true once the document is whole.
  bool step(const std::function<bool()>& goOn);
  SceneDocument take();  // once step() gave true

 private:
  class Builder;
  std::unique_ptr<Builder> builder_;
};

}  // namespace platform
