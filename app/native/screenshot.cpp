// Placeholder until the drawing backend lands: says so.
#include "app/app.hpp"
#include "app/script_driver.hpp"

namespace app {

bool screenshotStage(App&, const std::string&, std::string& error) {
  error = "drawing is not built yet";
  return false;
}

}  // namespace app
