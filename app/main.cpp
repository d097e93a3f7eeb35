// `dressup`: one binary, four commands. Without arguments it plays.
#include <cstdio>
#include <string_view>

#include "app/commands.hpp"

namespace {

struct Command {
  std::string_view name;
  int (*run)(const app::Args&);
};

constexpr Command kCommands[] = {
    {"play", app::runPlayCommand},
    {"script", app::runScriptCommand},
    {"check", app::runCheckCommand},
    {"render", app::runRenderCommand},
};

constexpr const char* kUsage =
    "usage: dressup [play|script|check|render] ...\n"
    "  play   [--scenes DIR] [--ads house|none] [--window WxH] [--script FILE]\n"
    "  script [--scenes DIR] [--ads fake|house|none] [--seed N] [FILE|-]\n"
    "  check  FILE|DIR...\n"
    "  render FILE -o OUT.png [--size WxH]\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return app::runPlayCommand({});
  const std::string_view name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  for (const Command& c : kCommands) {
    if (c.name == name) return c.run(app::Args(argv + 2, argv + argc));
  }
  std::fprintf(stderr, "dressup: unknown command \"%s\"\n%s", argv[1], kUsage);
  return 2;
}
