// Pieces drawn into web/back_glue.js's canvas through a PieceCanvas.
#include "app/web/frame_in_pieces.hpp"

#include "app/web/piece_canvas.hpp"
#include "platform/render/draw_tree.hpp"

extern "C" {
void dressup_back_begin();
void dressup_back_end();
void dressup_back_show();
}

namespace app {
namespace {

constexpr platform::Color kBackground{255, 255, 255};

}  // namespace

bool FrameInPieces::drawNext(platform::Stage& stage) {
  if (!whole_) {
    const bool first = !from_;
    dressup_back_begin();
    PieceCanvas piece(canvas_, from_, kPieceCost, kAreaDraws);
    platform::drawStage(piece, stage, kBackground);
    if (!piece.found()) {
      // What this piece began with is gone from the tree (a clip changed its frame): the frame
      // is drawn again whole, at once.
      platform::drawStage(canvas_, stage, kBackground);
      stage.markDrawn();
    }
    canvas_.setClip(std::nullopt);
    dressup_back_end();
    if (first) stage.markDrawn();
    from_ = piece.found() ? piece.next() : std::nullopt;
    whole_ = !from_;
    // A light last piece is shown in its own task: a frame less to wait.
    if (!whole_ || !piece.found() || piece.spent() >= kPieceCost / 2) return false;
  }
  // What changed while the pieces were drawn is drawn again at the back, then all of it shown.
  if (stage.dirty()) {
    dressup_back_begin();
    platform::drawDamage(canvas_, stage, kBackground);
    canvas_.setClip(std::nullopt);
    dressup_back_end();
    stage.markDrawn();
  }
  dressup_back_show();
  active_ = false;
  return true;
}

}  // namespace app
