// The script language of the headless driver: one command a line (the table in
// script_commands.hpp), output on standard output; an error stops the script with the line's
// number, an event that failed (absorbed by the loop) is told on the error stream with the line
// it came in. Also replayed inside the real window.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "app/script_commands.hpp"

namespace app {

class App;

class ScriptDriver {
 public:
  using Hooks = ScriptHooks;

  // `who` opens every line on `err` ("dressup script").
  ScriptDriver(App& app, std::ostream& out, std::ostream& err, std::string who, Hooks hooks);
  ~ScriptDriver();
  ScriptDriver(const ScriptDriver&) = delete;
  ScriptDriver& operator=(const ScriptDriver&) = delete;

  // Runs one line; false (with error() set) stops the script.
  bool runLine(std::string_view line, int lineNumber);
  const std::string& error() const { return error_; }

 private:
  App& app_;
  std::ostream& out_;
  std::ostream& err_;
  std::string who_;
  Hooks hooks_;
  std::string error_;
  int lineNumber_ = 0;  // the line under way, or the last one
};

// Runs a whole script from a stream; returns the exit status (0, or 1 on an error).
int runScript(App& app, std::istream& in, std::ostream& out, std::ostream& err,
              const ScriptDriver::Hooks& hooks);

// Writes the stage, drawn at the window size, as a PNG (the drawing backend provides it).
bool screenshotStage(App& app, const std::string& file, std::string& error);

}  // namespace app
