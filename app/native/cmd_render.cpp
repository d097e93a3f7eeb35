// Placeholder until the drawing backend lands: says so.
#include <iostream>

#include "app/commands.hpp"

namespace app {

int runRenderCommand(const Args&) {
  std::cerr << "dressup render: drawing is not built yet\n";
  return 1;
}

int runPlayCommand(const Args&) {
  std::cerr << "dressup play: the window is not built yet\n";
  return 1;
}

}  // namespace app
