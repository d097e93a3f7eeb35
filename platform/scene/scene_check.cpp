// The checks of `dressup check` on bytes already read; the command does the files.
#include "platform/scene/scene_check.hpp"

#include <algorithm>

namespace platform {

namespace {

void collectSounds(const Node& node, std::vector<CheckedScene::Sound>& out) {
  if (!node.sound().empty()) out.push_back({node.sound(), node.sourceLine()});
  for (const auto& child : node.children()) collectSounds(*child, out);
}

}  // namespace

CheckedScene checkSceneFile(std::string_view bytes, const RootClassRegistry& classes,
                            const SceneLimits& limits) {
  SceneDocument doc = readScene(bytes, limits);
  if (doc.ok()) validateRootClass(doc, classes);
  std::stable_sort(doc.problems.begin(), doc.problems.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  CheckedScene out;
  out.valid = doc.ok();
  out.className = doc.info.className;
  if (doc.root) {
    out.rootLine = doc.root->sourceLine();
    if (!doc.info.music.empty()) out.sounds.push_back({doc.info.music, out.rootLine});
    collectSounds(*doc.root, out.sounds);
  }
  out.problems = std::move(doc.problems);
  return out;
}

std::vector<Problem> checkScene(std::string_view bytes, const RootClassRegistry& classes,
                                const SceneLimits& limits) {
  return checkSceneFile(bytes, classes, limits).problems;
}

std::string formatProblem(std::string_view file, const Problem& problem) {
  std::string line(file);
  if (problem.line > 0) {
    line += ':';
    line += std::to_string(problem.line);
  }
  line += ": ";
  for (const char c : problem.message) {
    const auto u = static_cast<unsigned char>(c);
    line += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  return line;
}

}  // namespace platform
