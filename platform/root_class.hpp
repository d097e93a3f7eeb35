// The classes that scene roots name (`dressup:class`), and the registry that makes them. A class
// may refuse a scene (a missing node of its contract): the scene then fails to load.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tint.hpp"

namespace platform {

class Node;
struct Runtime;

// What the root element of a scene file says about the scene.
struct SceneInfo {
  std::string className;  // dressup:class
  std::string variant;    // dressup:variant
  std::string music;      // dressup:music
  double width = 0;       // design size
  double height = 0;
  double fps = 24;
};

class RootClass {
 public:
  virtual ~RootClass() = default;
  // A node the class holds under that field name, for the few places that reach into a scene
  // they do not know (the shell takes `play1` this way); nullptr when there is none.
  virtual Node* field(std::string_view name) const;
  // A Tint the class holds under that field name (the screen's working Tint `cl`), for the
  // headless driver; nullptr when there is none.
  virtual const Tint* tintField(std::string_view name) const;
};

struct RootClassType {
  // Every reason the class cannot run on this scene; empty when it can.
  std::function<std::vector<std::string>(const Node& root, const SceneInfo& info)> validate;
  // Binds the scene and runs the class's construction. Only called after validate passed.
  std::function<std::unique_ptr<RootClass>(Node& root, const SceneInfo& info, Runtime& runtime)>
      create;
};

class RootClassRegistry {
 public:
  void add(std::string name, RootClassType type);
  const RootClassType* find(std::string_view name) const;

 private:
  std::map<std::string, RootClassType, std::less<>> types_;
};

}  // namespace platform
