// Drawing in row bands on several threads: every job runs once, failures reach the caller, and
// a frame drawn in bands, or in one pass over boxes that share rows, is the frame drawn whole.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "platform/render/band_pool.hpp"
#include "platform/render/cairo/cairo_canvas.hpp"
#include "platform/render/draw_tree.hpp"
#include "platform/stage.hpp"
#include "render_fixture.hpp"

namespace {

using render_test::largestDifference;

TEST(BandPool, RunsEveryJobOnceAndPassesOnTheFirstFailure) {
  for (int threads : {1, 2, 5}) {
    platform::BandPool pool(threads);
    EXPECT_EQ(pool.threads(), threads);
    // Many small batches in a row: fewer jobs than workers wake only some of them, and a
    // worker back from one batch must not take a wake-up meant for another.
    constexpr int kBatches = 300;
    for (int count : {0, 1, 2, 3, 40}) {
      std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
      for (int batch = 0; batch < kBatches; ++batch) pool.run(count, [&](int i) { ++runs[i]; });
      for (int i = 0; i < count; ++i)
        EXPECT_EQ(runs[i], kBatches) << threads << " threads, job " << i;
    }
    std::atomic<int> ran{0};
    EXPECT_THROW(pool.run(8,
                          [&](int i) {
                            ++ran;
                            if (i == 3) throw std::runtime_error("job 3");
                          }),
                 std::runtime_error);
    EXPECT_EQ(ran, 8) << "the other jobs still ran";
    pool.run(2, [&](int) { ++ran; });  // the pool goes on after a failure
    EXPECT_EQ(ran, 10);
  }
}

// A stage of the paint fixture (gradients, strokes, transparency) stretched over 300 x 400.
struct PaintStage {
  platform::Stage stage;
  PaintStage() {
    platform::SceneDocument doc = render_test::readFixture("paint.svg");
    stage.setDesignSize(doc.info.width, doc.info.height);
    stage.setWindowSize(300, 400);
    stage.setAlign(platform::StageAlign::TopLeft);
    stage.setScaleMode(platform::ScaleMode::ExactFit);
    stage.addChild(std::move(doc.root));
  }
};

TEST(Bands, AFrameDrawnInBandsIsTheFrameDrawnWhole) {
  PaintStage s;
  platform::CairoCanvas banded(300, 400), whole(300, 400);
  platform::drawStage(banded, s.stage);  // tall enough for bands
  whole.clear({255, 255, 255});
  platform::drawNode(whole, *s.stage.children().front(), s.stage.designToWindow());
  EXPECT_EQ(largestDifference(banded, whole), 0);
}

struct BoxesCase {
  const char* what;
  std::vector<const char*> tinted;  // nodes of the fixture whose change is redrawn
};

TEST(Bands, DamageRedrawnTogetherChangesOnlyItsPixels) {
  const BoxesCase cases[] = {
      {"one box", {"evenodd"}},
      {"two boxes in the same rows", {"evenodd", "nonzero"}},
      {"two boxes in other rows", {"boxGradient", "square"}},
  };
  for (const BoxesCase& c : cases) {
    PaintStage s;
    platform::CairoCanvas kept(300, 400);
    kept.clear({0, 0, 0});  // black wherever nothing is redrawn
    s.stage.markDrawn();
    for (const char* name : c.tinted) {
      render_test::node(*s.stage.children().front(), name).setTint({200, 0, 100});
    }
    const std::vector<platform::Rect> boxes = platform::damagePixelRects(s.stage);
    ASSERT_EQ(boxes.size(), c.tinted.size()) << c.what;
    platform::drawDamage(kept, s.stage);
    platform::CairoCanvas full(300, 400);
    platform::drawStage(full, s.stage);
    for (int y = 0; y < 400; ++y) {
      for (int x = 0; x < 300; ++x) {
        bool inside = false;
        for (const platform::Rect& r : boxes)
          inside = inside || r.contains(platform::Point{x + 0.5, y + 0.5});
        const platform::Rgba got = kept.pixel(x, y), want = full.pixel(x, y);
        if (inside) {
          ASSERT_LE(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b),
                    3)
              << c.what << " at " << x << "," << y;
        } else {
          ASSERT_EQ(got, render_test::rgb(0, 0, 0)) << c.what << " at " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
