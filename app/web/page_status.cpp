// Scene loads as the page sees them: coming, then drawn or failed. A load that arrives is
// reported drawn only after a frame has drawn it, so the page lifts its cover over a drawn doll.
#include "app/web/page_status.hpp"

// From web/status_glue.js: raises the event on the page.
extern "C" void dressup_page_status(int event);

namespace app {

void tellPage(PageEvent event) {
  dressup_page_status(static_cast<int>(event));
}

void SceneWatch::follow(bool loading, bool hasScene, bool drew) {
  if (loading && !told_) {
    told_ = true;
    awaitingDraw_ = false;
    tellPage(PageEvent::SceneLoading);
  } else if (!loading && told_) {
    told_ = false;
    if (hasScene) {
      awaitingDraw_ = true;
    } else {
      tellPage(PageEvent::SceneFailed);
    }
  }
  if (awaitingDraw_ && drew) {
    awaitingDraw_ = false;
    tellPage(PageEvent::SceneDrawn);
  }
}

}  // namespace app
