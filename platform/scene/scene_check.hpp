// What `dressup check` finds in one scene file: every problem of reading it, then the refusals
// of its root class. Shared by the command and its tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/scene_reader.hpp"

namespace platform {

// Reading first; the root class checks only run on a file that reads without a fatal problem,
// so one broken thing gives one line.
std::vector<Problem> checkScene(std::string_view bytes, const RootClassRegistry& classes,
                                const SceneLimits& limits = {});

// The same, with what other files of a scenes folder are checked against.
struct CheckedScene {
  std::vector<Problem> problems;
  bool valid = false;     // no problem kept it from loading
  std::string className;  // the root class the file names
  int rootLine = 0;
  struct Sound {
    std::string file;
    int line = 0;
  };
  std::vector<Sound> sounds;  // every sound the scene names, its music first
};
CheckedScene checkSceneFile(std::string_view bytes, const RootClassRegistry& classes,
                            const SceneLimits& limits = {});

// `FILE:LINE: message`, or `FILE: message` where no line applies; one line whatever the message
// holds (control characters become `?`).
std::string formatProblem(std::string_view file, const Problem& problem);

}  // namespace platform
