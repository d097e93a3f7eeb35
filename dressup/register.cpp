#include "dressup/register.hpp"

namespace dressup {

void registerDressup(platform::RootClassRegistry&) {}

}  // namespace dressup
