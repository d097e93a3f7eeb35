// `dressup check FILE|DIR...`: every problem of each scene file, one line each, on standard
// output. Scene files are outside input: nothing in one may stop the check or crash it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "app/commands.hpp"
#include "dressup/register.hpp"
#include "platform/root_class.hpp"
#include "platform/scene/scene_check.hpp"
#include "shell/register.hpp"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: dressup check FILE|DIR...\n";
constexpr const char* kPartsFolder = "parts";

class Checker {
 public:
  Checker() {
    shell::registerShell(classes_);
    dressup::registerDressup(classes_);
  }

  void checkArgument(const std::string& arg) {
    std::error_code ec;
    const fs::file_status status = fs::status(arg, ec);
    if (fs::is_directory(status)) {
      checkFolder(arg);
    } else if (fs::is_regular_file(status)) {
      checkFile(arg);
    } else if (!fs::exists(status)) {
      report(arg, "no such file or folder");
    } else {
      report(arg, "not a regular file");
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
      if (it->path().extension() == ".svg" && it->is_regular_file(typeError)) {
        files.push_back(it->path().string());
      }
    }
    if (ec) report(folder, "cannot read the folder: " + ec.message());
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) checkFile(file);
  }

  void checkFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      report(file, "cannot read the file");
      return;
    }
    // One byte past the limit is enough to know the file is too large.
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    const std::size_t want =
        ec ? limits_.maxBytes + 1
           : static_cast<std::size_t>(std::min<std::uintmax_t>(size, limits_.maxBytes) + 1);
    std::string bytes(want, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
      report(file, "cannot read the file");
      return;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    for (const platform::Problem& p : platform::checkScene(bytes, classes_, limits_)) {
      print(platform::formatProblem(file, p));
    }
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
  Checker checker;
  for (const std::string& path : paths) checker.checkArgument(path);
  std::cout.flush();
  return checker.anyProblem() ? 1 : 0;
}

}  // namespace app
