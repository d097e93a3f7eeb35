// A layer drawn before its node is on the stage: the stage's arriving node (an advert loaded and
// not shown), drawn while the game is idle into the image its layer will have on top of the
// stage, and handed to that layer at the frame it appears in if nothing it was drawn from changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/geometry.hpp"
#include "platform/node.hpp"
#include "platform/render/canvas.hpp"
#include "platform/render/draw_list.hpp"

namespace platform {

class Stage;

class LayerAhead {
 public:
  // The layer the arriving node will be on top of the stage as it is now: nullopt when none
  // waits off the stage, or it would not be drawn.
  static std::optional<DrawRoot> arrivingRoot(const Stage& stage);

  // Whether the arriving node waits to be drawn for frames of `window`: a few comparisons.
  bool pending(const Stage& stage, const Rect& window) const;
  // Notes the arriving node drawn for `window` as it is now, into `image` at `extent` (nullptr
  // when there is no room: not tried again until it or the window changes).
  void keep(const Stage& stage, const Rect& window, std::unique_ptr<Canvas> image,
            const Rect& extent);
  // For a new layer of `root` with its image at `extent` of `window`: the image drawn ahead, when
  // it was drawn for exactly that and nothing inside the node changed since; else nullptr.
  std::unique_ptr<Canvas> take(const Stage& stage, const DrawRoot& root, const Rect& window,
                               const Rect& extent);
  // Whether the image is of the arriving node, still waiting, as it is now.
  bool holds(const Stage& stage, const Rect& window) const;
  // Gives the image up; the note of what was drawn stays.
  std::unique_ptr<Canvas> release() { return std::move(image_); }
  Canvas* image() const { return image_.get(); }
  const Rect& extent() const { return extent_; }

 private:
  struct Drawn {
    Node::Id node = 0;
    std::uint64_t changes = 0;
    Matrix parentMatrix;
    Tint tint;
    Rect window;
  };
  // What the arriving node would be drawn from now, for a frame of `window`.
  static Drawn now(const Stage& stage, const DrawRoot& root, const Rect& window);
  bool drawnFrom(const Drawn& d) const;

  std::optional<Drawn> drawn_;
  std::unique_ptr<Canvas> image_;
  Rect extent_;
};

}  // namespace platform
