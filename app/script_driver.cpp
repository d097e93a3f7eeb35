// The headless driver: a line into words, its command found in the table and its arguments
// counted, the handler run. Errors stop the script and name the line; an event the loop
// absorbed is told on the error stream and the script goes on.
#include "app/script_driver.hpp"

#include <istream>
#include <ostream>
#include <vector>

#include "app/app.hpp"
#include "app/script_commands.hpp"
#include "platform/quoted.hpp"

namespace app {
namespace {

// The words are views into `line`, so its text must outlive them. A carriage return counts as a
// blank because getline leaves one at the end of a CRLF line. There is no quoting, so no argument
// can hold a space.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    // j equals i only when blanks ran to the end of the line; skipping that keeps every word
    // non-empty, which runLine relies on when it calls front().
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

ScriptDriver::ScriptDriver(App& app, std::ostream& out, std::ostream& err, std::string who,
                           Hooks hooks)
    : app_(app), out_(out), err_(err), who_(std::move(who)), hooks_(std::move(hooks)) {
  // The observer captures this, so the destructor must take it off again, and the App has to
  // outlive the driver.
  app_.loop().setAbsorbedObserver([this](std::string_view what) {
    // Flushed first so that output already written comes before the message when both streams end
    // in one place.
    out_.flush();
    err_ << who_ << ": line " << lineNumber_ << ": an event failed"
         << (what.empty() ? std::string() : ": " + platform::quoted(what, 200)) << "\n";
  });
}

ScriptDriver::~ScriptDriver() {
  app_.loop().setAbsorbedObserver({});
}

bool ScriptDriver::runLine(std::string_view line, int lineNumber) {
  // Set before the handler runs, since the observer reads it if an event fails meanwhile.
  lineNumber_ = lineNumber;
  const auto w = words(line);
  if (w.empty() || w[0].front() == '#') return true;
  const std::string_view name = w[0];
  ScriptContext context(app_, out_, hooks_, name);
  const ScriptArgs args = ScriptArgs(w).subspan(1);
  const ScriptCommand* command = findScriptCommand(name);
  bool ok = false;
  // The order matters: the null test guards the uses of command below, and the handler may index
  // args up to minArgs unchecked.
  if (!command) {
    ok = context.fail("unknown command " + platform::quoted(name, 60));
  } else if (command->needs == ScriptCommand::Needs::FakeAds && !app_.fakeAds()) {
    ok = context.fail(platform::quoted(name, 60) + " needs --ads fake");
  } else if (args.size() < command->minArgs || args.size() > command->maxArgs) {
    ok = context.malformed();
  } else {
    ok = command->run(context, args);
  }
  if (!ok) {
    error_ = "line " + std::to_string(lineNumber) + ": " + context.error;
    return false;
  }
  out_.flush();
  return true;
}

int runScript(App& app, std::istream& in, std::ostream& out, std::ostream& err,
              const ScriptDriver::Hooks& hooks) {
  ScriptDriver driver(app, out, err, "dressup script", hooks);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!driver.runLine(line, number)) {
      // runLine flushes only on success, so what a failing line printed is pushed out here, ahead
      // of the error.
      out.flush();
      err << "dressup script: " << driver.error() << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace app
