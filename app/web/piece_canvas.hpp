// A canvas for drawing a frame a piece at a time in paint order: the tree is walked whole each
// time, and only one piece's draws reach the canvas under it. Apart from the web module (its
// first frames of a scene), only the tests use it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/render/canvas.hpp"

namespace app {

// A draw of a walk of the tree: its path, fill or stroke, and how many draws of the same before
// it in that walk. A piece finds where it begins by it, even when what came before changed.
struct DrawMark {
  const platform::PathData* path = nullptr;
  bool stroke = false;
  int repeat = 0;
  friend bool operator==(const DrawMark&, const DrawMark&) = default;
};

// The canvas one piece draws through: the tree is walked whole, and only the draws from `from`
// on (from the start, with the clear, without it) reach the canvas under it, until they have
// cost `budget`. A draw costs one, and `areaWeight` more for the whole canvas it may cover (its
// box's share of it): the browser's painting of a piece, most of its time, goes by the pixels.
class PieceCanvas final : public platform::Canvas {
 public:
  PieceCanvas(platform::Canvas& canvas, std::optional<DrawMark> from, double budget,
              double areaWeight = 0)
      : canvas_(canvas), from_(from), budget_(budget), areaWeight_(areaWeight), started_(!from) {}

  int width() const override { return canvas_.width(); }
  int height() const override { return canvas_.height(); }
  void setClip(std::optional<platform::Rect> pixels) override { canvas_.setClip(pixels); }
  void setClip(const std::vector<platform::Rect>& pixels) override { canvas_.setClip(pixels); }
  bool drawsWholeRows() const override { return canvas_.drawsWholeRows(); }
  void clear(platform::Color color) override {
    if (!from_) canvas_.clear(color);
  }
  void fillPath(const platform::PathData& path, const platform::Matrix& matrix,
                const platform::Paint& paint, platform::FillRule rule) override {
    if (take(path, matrix, false)) canvas_.fillPath(path, matrix, paint, rule);
  }
  void strokePath(const platform::PathData& path, const platform::Matrix& matrix,
                  const platform::Stroke& stroke) override {
    if (take(path, matrix, true)) canvas_.strokePath(path, matrix, stroke);
  }

  bool found() const { return started_; }  // the piece's first draw was met in the walk
  double spent() const { return spent_; }  // of the budget, by the draws passed on
  // Where the next piece begins; none when the walk ended within this one.
  const std::optional<DrawMark>& next() const { return next_; }

 private:
  bool take(const platform::PathData& path, const platform::Matrix& matrix, bool stroke) {
    const DrawMark mark{&path, stroke, repeats_[DrawKey{&path, stroke}]++};
    if (!started_) {
      if (mark != *from_) return false;
      started_ = true;
    }
    if (next_) return false;
    if (spent_ >= budget_) {
      next_ = mark;
      return false;
    }
    spent_ += 1 + areaWeight_ * coverage(path, matrix);
    return true;
  }

  // The share of the canvas the path's box covers, from 0 to 1.
  double coverage(const platform::PathData& path, const platform::Matrix& matrix) const {
    if (areaWeight_ == 0 || width() < 1 || height() < 1) return 0;
    const platform::Rect box = matrix.apply(path.controlBounds())
                                   .intersection(platform::Rect::of(0, 0, width(), height()));
    return box.width() * box.height() / (static_cast<double>(width()) * height());
  }

  platform::Canvas& canvas_;
  const std::optional<DrawMark> from_;
  const double budget_, areaWeight_;
  bool started_;
  double spent_ = 0;
  std::optional<DrawMark> next_;
  // Draws of each path and kind so far in this walk: a hash map, as it takes every draw of
  // every piece's walk (an ordered map was a few ms of a switch on the throttled phone).
  struct DrawKey {
    const platform::PathData* path;
    bool stroke;
    friend bool operator==(const DrawKey&, const DrawKey&) = default;
  };
  struct DrawKeyHash {
    std::size_t operator()(const DrawKey& k) const {
      return std::hash<const void*>{}(k.path) * 2 + (k.stroke ? 1 : 0);
    }
  };
  using Repeats = std::unordered_map<DrawKey, int, DrawKeyHash>;
  Repeats repeats_ = Repeats(2048);
};

}  // namespace app
