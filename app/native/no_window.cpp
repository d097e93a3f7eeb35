// `dressup play` in a build without the desktop front end: says so. The desktop build leaves
// this file out of the program.
#include <iostream>

#include "app/commands.hpp"

namespace app {

int runPlayCommand(const Args&) {
  std::cerr << "dressup play: this build has no window (configure with DRESSUP_DESKTOP=ON)\n";
  return 1;
}

}  // namespace app
