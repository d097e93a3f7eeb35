// `dressup script`: the game headless, driven by a script from a file or standard input.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/app.hpp"
#include "app/commands.hpp"
#include "app/options.hpp"
#include "app/script_commands.hpp"
#include "app/script_driver.hpp"

namespace app {

// Turns the arguments into AppOptions, opens the script, starts an App and hands both to
// runScript, whose result becomes the exit status. Usage errors return 2 before the script is
// opened; an unreadable script or a failed start returns 1 before any script line runs.
int runScriptCommand(const Args& args) {
  AppOptions options;
  options.scenes = defaultScenesFolder();
  options.ads = "fake";
  std::string file = "-";
  bool haveFile = false;
  const std::string usageLine = "usage: dressup script " + scriptArguments() + "\n";
  auto usage = [&](const std::string& why) {
    std::cerr << "dressup script: " << why << "\n" << usageLine;
    return 2;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option given last has no value, so it matches no branch and ends as an unexpected
    // argument.
    const bool hasValue = i + 1 < args.size();
    if (a == "--help" || a == "-h") {
      std::cout << usageLine
                << "One command a line (# begins a comment). PATH is a node of the doll scene on "
                   "show\n(body/tops/dress_1), /PATH one of the menu or of the advert on show "
                   "(/reel3f).\n"
                << scriptCommandHelp();
      return 0;
    }
    if (a == "--scenes" && hasValue) {
      options.scenes = args[++i];
    } else if (a == "--ads" && hasValue) {
      options.ads = args[++i];
      // Checked here because App's constructor throws for an unknown name; this way it is a usage
      // error.
      if (!platform::findAdSdk(options.ads, platform::kAdsInScript)) {
        return usage("unknown advert kind \"" + args[i] + "\"");
      }
    } else if (a == "--seed" && hasValue) {
      if (!parseUint64(args[++i], options.seed)) return usage("bad seed \"" + args[i] + "\"");
    } else if ((a == "-" || !a.starts_with("-")) && !haveFile) {
      file = a;
      haveFile = true;
    } else {
      return usage("unexpected argument \"" + a + "\"");
    }
  }

  // Declared outside the branch because runScript reads from it at the end.
  std::ifstream fileIn;
  if (file != "-") {
    // A folder opens, and reads as an empty script: it would run nothing and pass.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
      std::cerr << "dressup script: " << file << " is a folder, not a script\n";
      return 1;
    }
    fileIn.open(file);
    if (!fileIn) {
      std::cerr << "dressup script: cannot read " << file << "\n";
      return 1;
    }
  }
  App game(options);
  if (!game.start()) {
    // startError() begins with the file name, giving for example `scenes/menu.svg: cannot read the
    // outer scene`.
    std::cerr << "dressup script: " << options.scenes << "/" << game.startError() << "\n";
    return 1;
  }
  return runScript(game, file == "-" ? std::cin : fileIn, std::cout, std::cerr, {});
}

}  // namespace app
