// The subcommands of `dressup`. Each takes the arguments after its name and returns the exit
// status: 0 done, 1 a failure (an invalid file, a failed script), 2 a usage error.
#pragma once

#include <string>
#include <vector>

namespace app {

using Args = std::vector<std::string>;

int runScriptCommand(const Args& args);
int runCheckCommand(const Args& args);
int runRenderCommand(const Args& args);
int runPlayCommand(const Args& args);
int runRigCommand(const Args& args);

}  // namespace app
