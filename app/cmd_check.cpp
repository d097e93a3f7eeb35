// `dressup check FILE|DIR...`: every problem of each scene file, one line each, on standard
// output. Scene files are outside input: nothing in one may stop the check or crash it. A folder
// with a menu is a scenes folder and is also checked as the game reads it, across its files.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <new>

#include "app/commands.hpp"
#include "app/game_services.hpp"
#include "dressup/register.hpp"
#include "platform/ads/ad_sdks.hpp"
#include "platform/file_source.hpp"
#include "platform/root_class.hpp"
#include "platform/scene/scene_check.hpp"
#include "platform/scene_name.hpp"
#include "shell/reel.hpp"
#include "shell/register.hpp"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: dressup check FILE|DIR...\n";
constexpr const char* kPartsFolder = "parts";
constexpr const char* kMenuFile = "menu.svg";
constexpr const char* kSoundsFolder = "sounds";

// The files of a scenes folder that the game reads by name, and the root class each must name.
struct Expected {
  std::string file;
  std::string className;
  bool required;
};

std::vector<Expected> expectedFiles() {
  std::vector<Expected> out{{kMenuFile, shell::kReelClass, true}};
  for (const platform::AdSdkType& sdk : platform::adSdks()) {
    if (!sdk.sceneFile.empty()) {
      out.push_back({std::string(sdk.sceneFile), std::string(sdk.sceneClass), false});
    }
  }
  for (const std::string& launcher : shell::Reel::launcherNames()) {
    out.push_back({platform::sceneFile(launcher), dressup::kVanityClass, true});
  }
  return out;
}

// Whether `path` resolves inside `folder` (both as they are now on disk).
bool resolvesInside(const fs::path& path, const fs::path& folder) {
  std::error_code ec1, ec2;
  const fs::path real = fs::canonical(path, ec1), root = fs::canonical(folder, ec2);
  if (ec1 || ec2) return false;
  const std::string r = root.string(), p = real.string();
  return p.size() > r.size() && p.compare(0, r.size(), r) == 0 && p[r.size()] == '/';
}

class Checker {
 public:
  using CheckedScene = platform::CheckedScene;

  Checker() { registerGameClasses(classes_); }

  void checkArgument(const std::string& arg) {
    std::error_code ec;
    if (fs::is_directory(fs::status(arg, ec))) {
      checkFolder(arg);
    } else {
      checkFile(arg);
    }
  }

  bool anyProblem() const { return anyProblem_; }

 private:
  void checkFolder(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      std::error_code typeError;
      // `parts/` folders hold the editable pieces scenes are assembled from, not scenes.
      if (it->path().filename() == kPartsFolder && it->is_directory(typeError)) {
        it.disable_recursion_pending();
        continue;
      }
      const std::string name = it->path().filename().string();
      const bool scene = it->path().extension() == ".svg";
      if (!scene && !platform::isSafeSoundFile(name)) continue;
      if (!it->is_regular_file(typeError)) {
        if (!it->is_directory(typeError)) report(it->path().string(), "not a regular file");
      } else if (!resolvesInside(it->path(), folder)) {
        report(it->path().string(), "resolves outside the folder " + folder);
      } else if (scene) {
        files.push_back(it->path().string());
      }
    }
    if (ec) report(folder, "cannot read the folder: " + ec.message());
    std::sort(files.begin(), files.end());
    std::map<std::string, CheckedScene> checked;
    for (const std::string& file : files) checked.emplace(file, checkFile(file));
    std::error_code menuError;
    if (fs::symlink_status(fs::path(folder) / kMenuFile, menuError).type() !=
        fs::file_type::not_found) {
      checkAcross(fs::path(folder), checked);
    }
  }

  // The folder as the game reads it: the files it opens by name, each of its class, and every
  // sound a scene there names.
  void checkAcross(const fs::path& folder, const std::map<std::string, CheckedScene>& checked) {
    const std::vector<Expected> expected = expectedFiles();
    for (const Expected& e : expected) {
      const std::string file = (folder / e.file).string();
      const auto it = checked.find(file);
      if (it == checked.end()) {
        std::error_code ec;
        // One not there at all; one that is there but unreadable was reported as it was found.
        if (e.required && !fs::exists(fs::symlink_status(file, ec))) {
          report(file, "no such file: the game opens it");
        }
        continue;
      }
      const CheckedScene& scene = it->second;
      if (scene.valid && scene.className != e.className) {
        print(platform::formatProblem(
            file, {scene.rootLine, "the root class is " + scene.className + ", not " + e.className +
                                       " (the game opens this file as " + e.className + ")"}));
      }
    }
    const fs::path sounds = folder / kSoundsFolder;
    for (const auto& [file, scene] : checked) {
      // The game reads the scenes at the top of the folder and the adverts', no others.
      const fs::path where = fs::path(file).lexically_relative(folder).parent_path();
      if (std::none_of(expected.begin(), expected.end(), [&](const Expected& e) {
            return fs::path(e.file).parent_path() == where;
          })) {
        continue;
      }
      // Each missing sound once, at the first place that names it.
      std::map<std::string, std::pair<int, int>> missing;  // file: first line, times named
      for (const CheckedScene::Sound& sound : scene.sounds) {
        const fs::path path = sounds / sound.file;
        std::error_code ec;
        if (fs::is_regular_file(fs::status(path, ec)) && resolvesInside(path, folder)) continue;
        auto [it, added] = missing.emplace(sound.file, std::make_pair(sound.line, 0));
        ++it->second.second;
      }
      for (const auto& [sound, where] : missing) {
        const std::string times =
            where.second > 1 ? " (named " + std::to_string(where.second) + " times)" : "";
        print(platform::formatProblem(
            file, {where.first,
                   "sound \"" + sound + "\"" + times + " is no file in " + sounds.string()}));
      }
    }
  }

  CheckedScene checkFile(const std::string& file) {
    CheckedScene scene;
    // Out of memory in one file is that file's problem; the next is checked as usual.
    try {
      std::string bytes;
      switch (platform::readRegularFile(file, limits_.maxBytes + 1, bytes)) {
        case platform::FileRead::Ok:
          break;
        case platform::FileRead::Missing:
          report(file, "no such file or folder");
          return scene;
        case platform::FileRead::NotRegular:
          report(file, "not a regular file");
          return scene;
        case platform::FileRead::Unreadable:
          report(file, "cannot read the file");
          return scene;
      }
      scene = platform::checkSceneFile(bytes, classes_, limits_);
      for (const platform::Problem& p : scene.problems) print(platform::formatProblem(file, p));
    } catch (const std::bad_alloc&) {
      scene = {};
      report(file, "not enough memory to check the file");
    }
    return scene;
  }

  void report(const std::string& file, std::string message) {
    print(platform::formatProblem(file, {0, std::move(message), true}));
  }

  void print(const std::string& line) {
    anyProblem_ = true;
    std::cout << line << '\n';
  }

  platform::RootClassRegistry classes_;
  platform::SceneLimits limits_;
  bool anyProblem_ = false;
};

}  // namespace

int runCheckCommand(const Args& args) {
  std::vector<std::string> paths;
  bool options = true;
  for (const std::string& arg : args) {
    if (options && arg == "--") {
      options = false;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      std::cerr << "dressup check: unknown option " << arg << '\n' << kUsage;
      return 2;
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  try {
    Checker checker;
    for (const std::string& path : paths) checker.checkArgument(path);
    std::cout.flush();
    return checker.anyProblem() ? 1 : 0;
  } catch (const std::bad_alloc&) {
    std::cout << "dressup check: not enough memory\n";
    return 1;
  }
}

}  // namespace app
