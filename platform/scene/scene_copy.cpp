// Copies through the nodes' own setters, so that what they keep from them (the count of clips
// playing inside) comes out as the reader's own tree has it.
#include "platform/scene/scene_copy.hpp"

namespace platform {

std::unique_ptr<Node> copyTree(const Node& node, const std::shared_ptr<const void>& owner) {
  auto copy = std::make_unique<Node>(node.kind(), node.name());
  if (node.role() == Role::Frame) copy->setFrameRole(node.roleFrame());
  if (node.role() == Role::State) copy->setStateRole(node.roleState());
  copy->setVisible(node.visible());
  copy->setTint(node.tint());
  copy->setX(node.x());
  copy->setY(node.y());
  copy->setScaleX(node.scaleX());
  copy->setScaleY(node.scaleY());
  copy->setFixedMatrix(node.fixedMatrix());
  copy->setHold(node.hold());
  copy->setSound(node.sound());
  copy->setSourceLine(node.sourceLine());
  if (const Shape* shape = node.shape()) copy->setShape(std::shared_ptr<const Shape>(owner, shape));
  for (const auto& child : node.children()) copy->addChild(copyTree(*child, owner));
  if (node.isGroup()) copy->updateFrameCount();
  if (node.frameCount() > 0) copy->gotoAndStop(node.currentFrame());
  copy->setPlaying(node.playing());
  copy->setPressed(node.pressed());
  return copy;
}

SceneDocument copyScene(const std::shared_ptr<const KeptScene>& kept) {
  SceneDocument copy;
  if (kept->doc.root) copy.root = copyTree(*kept->doc.root, kept);
  copy.info = kept->doc.info;
  copy.problems = kept->doc.problems;
  return copy;
}

}  // namespace platform
