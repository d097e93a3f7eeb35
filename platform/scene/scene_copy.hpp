// A copy of a scene as read, before its root class is made: a loader that keeps one can make
// the scene again without reading its file. Shapes are shared (they never change once read), and
// so is what drawing prepared for their outlines.
#pragma once

#include <memory>
#include <string>

#include "platform/node.hpp"
#include "platform/scene/scene_reader.hpp"

namespace platform {

// A scene as read, kept to be copied: its tree is never shown itself.
struct KeptScene {
  explicit KeptScene(SceneDocument doc) : doc(std::move(doc)) {}
  SceneDocument doc;
};

// The node and its subtree as the reader leaves them: names, roles, visibility, frames, clips
// playing, Tints, positions and matrices, sounds, lines and shapes, the shapes being the
// original's, which `owner` keeps (it holds the original tree). Handlers and root classes, which
// come after the read, are not copied.
std::unique_ptr<Node> copyTree(const Node& node, const std::shared_ptr<const void>& owner);

// The kept scene's read again: the tree (none when there is none), its settings and problems.
SceneDocument copyScene(const std::shared_ptr<const KeptScene>& kept);

}  // namespace platform
