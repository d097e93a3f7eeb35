#include "app/headless.hpp"

#include "dressup/register.hpp"
#include "shell/register.hpp"

namespace app {

HeadlessServices::HeadlessServices(const std::string& scenesFolder)
    : files(scenesFolder),
      mixer(loop, files),
      seeded(0),
      random(seeded),
      ads(loop),
      runtime{loop,    stage,
              mixer,   random,
              ads,     files,
              classes, platform::AdSettings{DRESSUP_AD_APP_ID, DRESSUP_AD_INTERSTITIAL_ID}} {
  shell::registerShell(classes);
  dressup::registerDressup(classes);
}

HeadlessServices::~HeadlessServices() {
  // The scene goes before the services its root class points at.
  while (!stage.children().empty()) stage.removeChild(*stage.children().back());
}

}  // namespace app
