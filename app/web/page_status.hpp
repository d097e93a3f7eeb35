// What the page around the game is told: start-up done or failed, a scene coming, drawn or
// failed to load. The page shows progress and messages from it; the game itself shows none.
#pragma once

namespace app {

enum class PageEvent {
  Started = 0,
  SceneLoading = 1,
  SceneDrawn = 2,
  SceneFailed = 3,
  StartFailed = 4
};

void tellPage(PageEvent event);

// Follows the scene loader from frame to frame and tells the page what changed.
class SceneWatch {
 public:
  // Whether fetched bytes may be read now. Not while a load is under way that the page has not
  // been told of: its sign must be on its way to the screen before a read that may keep a slow
  // phone busy.
  bool mayRead(bool loading) const { return !loading || told_; }
  // After each frame and each pointer event (a tap that starts a load tells the page at once,
  // so the read may begin in the next frame): whether a load is under way, whether a scene is
  // in the container, and whether a frame drew.
  void follow(bool loading, bool hasScene, bool drew);
  bool told() const { return told_; }  // for the page's tests
  bool awaitingDraw() const { return awaitingDraw_; }

 private:
  bool told_ = false;          // the page knows of the load under way
  bool awaitingDraw_ = false;  // a scene arrived and has not been drawn yet
};

}  // namespace app
