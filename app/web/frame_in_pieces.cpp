// Pieces drawn on the canvas off the page through a PieceCanvas.
#include "app/web/frame_in_pieces.hpp"

#include "app/web/piece_canvas.hpp"
#include "platform/render/draw_tree.hpp"

namespace app {
namespace {

constexpr platform::Color kBackground{255, 255, 255};

}  // namespace

bool FrameInPieces::drawNext(platform::Stage& stage) {
  if (!whole_) {
    const bool first = !from_;
    platform::Canvas& canvas = back_.beginBack();
    PieceCanvas piece(canvas, from_, kPieceCost, kAreaDraws);
    platform::drawStage(piece, stage, kBackground);
    if (!piece.found()) {
      // What this piece began with is gone from the tree (a clip changed its frame): the frame
      // is drawn again whole, at once.
      platform::drawStage(canvas, stage, kBackground);
      stage.markDrawn();
    }
    canvas.setClip(std::nullopt);
    back_.endBack();
    if (first) stage.markDrawn();
    from_ = piece.found() ? piece.next() : std::nullopt;
    whole_ = !from_;
    // A light last piece is shown in its own task: a frame less to wait.
    if (!whole_ || !piece.found() || piece.spent() >= kPieceCost / 2) return false;
  }
  // What changed while the pieces were drawn is drawn again at the back, then all of it shown.
  if (stage.dirty()) {
    platform::Canvas& canvas = back_.beginBack();
    platform::drawDamage(canvas, stage, kBackground);
    canvas.setClip(std::nullopt);
    back_.endBack();
    stage.markDrawn();
  }
  back_.showBack();
  active_ = false;
  return true;
}

}  // namespace app
