// A new scene's first frame, drawn on a canvas off the page a piece per animation frame while
// the page still shows what it showed, then copied onto the page at once: drawing and painting a
// whole frame in one task held a slow phone's page for some 200 ms. The pieces follow the paint
// order, each the next few hundred draws of the same walk of the tree, so the frame is the very
// one a single draw would give (row bands under a clip would antialias the edges they cut
// otherwise).
#pragma once

#include <optional>

#include "app/web/back_surface.hpp"
#include "app/web/piece_canvas.hpp"
#include "platform/stage.hpp"

namespace app {

class FrameInPieces {
 public:
  // A piece's cost in draws (PieceCanvas), a fill over the whole canvas counting as
  // kAreaDraws of them: a doll scene's frame is about five pieces, each a task of some 30-50 ms
  // on the throttled phone (the browser paints a piece at the end of the task that drew it).
  static constexpr double kPieceCost = 450;
  static constexpr double kAreaDraws = 130;

  explicit FrameInPieces(BackSurface& back) : back_(back) {}

  void start() {
    active_ = true;
    whole_ = false;
    from_.reset();
  }
  void cancel() { active_ = false; }  // the canvas changed size: drawn at once instead
  bool active() const { return active_; }

  // The next piece at the back, or once all are drawn the whole frame onto the page (with the
  // last piece when that one was light): true then.
  // The stage is marked drawn after the first piece: what changes from there on is drawn again
  // at the back before the frame is shown.
  bool drawNext(platform::Stage& stage);

 private:
  BackSurface& back_;
  bool active_ = false;
  bool whole_ = false;            // every piece drawn: the next call shows the frame
  std::optional<DrawMark> from_;  // where the next piece begins; none: at the start
};

}  // namespace app
