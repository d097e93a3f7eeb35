// `dressup`: one binary, five commands. Without arguments it plays.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/commands.hpp"
#include "app/options.hpp"

namespace {

struct Command {
  std::string_view name;
  int (*run)(const app::Args&);
};

constexpr Command kCommands[] = {
    {"play", app::runPlayCommand},   {"script", app::runScriptCommand},
    {"check", app::runCheckCommand}, {"render", app::runRenderCommand},
    {"rig", app::runRigCommand},
};

std::string usage() {
  return "usage: dressup [play|script|check|render|rig] ...\n"
         "  play   " +
         app::playArguments() +
         "\n"
         "  script " +
         app::scriptArguments() +
         "\n"
         "  check  FILE|DIR...\n"
         "  render FILE -o OUT.png [--size WxH]\n"
         "  rig    (the doll rig of every variant, as JSON)\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return app::runPlayCommand({});
  const std::string_view name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  for (const Command& c : kCommands) {
    if (c.name == name) return c.run(app::Args(argv + 2, argv + argc));
  }
  std::fprintf(stderr, "dressup: unknown command \"%s\"\n%s", argv[1], usage().c_str());
  return 2;
}
