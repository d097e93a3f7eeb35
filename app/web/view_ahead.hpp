// A view a tap is likely to bring (the done view), its frame drawn ahead off the page a piece at
// a time while the player is idle, and put on the page at once when the tap brings it: drawing
// it on the tap held a slow phone's page for some 100 ms, most of it the browser painting the
// whole canvas. The frame stays right through what changes after it is drawn: each change is
// kept as the box it covers in that view, and those boxes are drawn again over the frame when
// it is shown. A change the view's values do not account for (another value of a node it sets,
// a node above those) starts the frame again. Built for the web module; natively only the tests
// use it.
#pragma once

#include <functional>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/web/back_surface.hpp"
#include "app/web/piece_canvas.hpp"
#include "dressup/vanity.hpp"
#include "platform/stage.hpp"

namespace app {

class ViewAhead final : private platform::TreeObserver {
 public:
  // Half a first frame's piece (FrameInPieces): these come while the player may tap at any
  // moment, and a tap waits for the piece under way.
  static constexpr double kPieceCost = 225;
  static constexpr double kAreaDraws = 130;
  // Idle frames between drawing what changed into the whole frame: a clip that plays would
  // otherwise be drawn twice in every step.
  static constexpr int kFramesPerRefresh = 8;

  // Watches the stage's tree from now on, until destroyed; the stage must outlive it.
  ViewAhead(platform::Stage& stage, BackSurface& back);
  ~ViewAhead() override;
  ViewAhead(const ViewAhead&) = delete;
  ViewAhead& operator=(const ViewAhead&) = delete;

  // The view to draw ahead: another one than before starts again.
  void aim(const dressup::ViewValues& view);
  // Forgets the view and its frame (the canvas off the page is wanted for another frame, or
  // changed size).
  void drop();
  // The next piece of the frame while it is not whole, then now and then what changed since;
  // true when it drew.
  bool drawPiece();
  bool ready() const { return whole_; }
  // For a frame that would draw everything: when the tree shows the view and its frame is whole,
  // the frame onto `page` and what changed since drawn again over it; true then.
  bool show(platform::Canvas& page);
  int shownCount() const { return shown_; }  // for the page's tests

 private:
  // A node's own values, to tell which of them a change touched.
  struct Own {
    bool visible;
    double x, y, scaleX, scaleY;
    platform::Tint tint;
    int frame;
    bool pressed;
    friend bool operator==(const Own&, const Own&) = default;
  };
  static Own ownOf(const platform::Node& node);

  void nodeWillChange(const platform::Node& node) override;
  void nodeDidChange(const platform::Node& node) override;
  void note(const platform::Node& node, bool before);
  void restart();  // the frame drawn again from its first piece
  bool refresh();
  void drawInView(const std::function<void()>& draw);
  void drawChanges(platform::Canvas& canvas);
  bool inView() const;
  const bool* shownInView(const platform::Node& node) const;  // the view's flag, if it sets one
  bool hiddenInView(const platform::Node& node) const;        // it or a node above it
  platform::Rect boxInView(const platform::Node& node) const;
  void addDamage(const platform::Rect& box);

  platform::Stage& stage_;
  BackSurface& back_;
  platform::TreeObserver* next_;  // the stage's own watch, told first
  std::optional<dressup::ViewValues> view_;
  std::unordered_set<const platform::Node*> above_;  // every node above one the view sets
  bool started_ = false;  // the first piece is drawn: changes are kept from then on
  bool whole_ = false;
  std::optional<DrawMark> from_;
  int width_ = 0, height_ = 0;          // the window the frame is drawn for
  std::vector<platform::Rect> damage_;  // design units, as the view draws them
  struct Changing {  // a shown node the view sets, between the two calls of its change
    const platform::Node* node;
    Own own;
    platform::Rect box;
  };
  std::vector<Changing> changing_;
  int idleFrames_ = 0;  // since the frame was whole or last refreshed
  int shown_ = 0;
};

}  // namespace app
