// The checks of `dressup check` on bytes already read; the command does the files.
#include "platform/scene/scene_check.hpp"

#include <algorithm>

namespace platform {

std::vector<Problem> checkScene(std::string_view bytes, const RootClassRegistry& classes,
                                const SceneLimits& limits) {
  SceneDocument doc = readScene(bytes, limits);
  if (doc.ok()) validateRootClass(doc, classes);
  std::stable_sort(doc.problems.begin(), doc.problems.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return std::move(doc.problems);
}

std::string formatProblem(std::string_view file, const Problem& problem) {
  std::string line(file);
  if (problem.line > 0) line += ":" + std::to_string(problem.line);
  line += ": ";
  for (const char c : problem.message) {
    const auto u = static_cast<unsigned char>(c);
    line += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  return line;
}

}  // namespace platform
