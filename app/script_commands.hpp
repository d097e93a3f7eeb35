// The commands of the script language as one table: name, arguments, what it does, handler. The
// driver runs them from it and `dressup script --help` lists them from it, so a new command is a
// row and a handler in script_commands.cpp and nothing else.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace platform {
class Node;
}

namespace app {

class App;

// Hooks a front end gives: write the stage as drawn to a PNG; resize the window.
struct ScriptHooks {
  std::function<bool(const std::string& file, std::string& error)> screenshot;
  std::function<void(int width, int height)> resize;
};

// What a handler works with while its line runs.
class ScriptContext {
 public:
  ScriptContext(App& app, std::ostream& out, const ScriptHooks& hooks, std::string_view command)
      : app(app), out(out), hooks(hooks), command(command) {}

  // A path from the scene on show, or with a leading slash from a root on the stage (the shell
  // root first, then what else stands there: a shown advert). nullptr when nothing is there.
  platform::Node* resolve(std::string_view path) const;
  // A node as resolve reads it back.
  std::string printable(const platform::Node& node) const;

  // The line fails with this reason; handlers return what these return.
  bool fail(std::string why);
  bool malformed();

  App& app;
  std::ostream& out;
  const ScriptHooks& hooks;
  const std::string_view command;
  std::string error;  // set when the line failed
};

using ScriptArgs = std::span<const std::string_view>;

struct ScriptCommand {
  enum class Needs { Nothing, FakeAds };

  std::string_view name;
  std::string_view arguments;  // as the help writes them
  std::string_view help;
  std::size_t minArgs = 0, maxArgs = 0;
  Needs needs = Needs::Nothing;
  bool (*run)(ScriptContext& context, ScriptArgs args) = nullptr;
};

std::span<const ScriptCommand> scriptCommands();
const ScriptCommand* findScriptCommand(std::string_view name);
// Every command on a line of its own, for `dressup script --help`.
std::string scriptCommandHelp();

}  // namespace app
