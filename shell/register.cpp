#include "shell/register.hpp"

namespace shell {

void registerShell(platform::RootClassRegistry&) {}

}  // namespace shell
