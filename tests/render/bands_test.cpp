// Drawing in row bands on several threads: every job runs once, failures reach the caller, and
// a frame drawn in bands, or in one pass over boxes that share rows, is the frame drawn whole.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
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

// Records what each row band it hands out is asked to draw; the bands are drawn on the workers.
class BandRecorder : public platform::NullCanvas {
 public:
  struct Band {
    int top = 0, bottom = 0;
    std::vector<platform::NullCanvas::Call> calls;
  };
  using NullCanvas::NullCanvas;
  std::unique_ptr<platform::Canvas> band(int top, int bottom) override {
    bands_.push_back({top, bottom, {}});
    return std::make_unique<Part>(width(), height(), bands_.back());
  }
  const std::deque<Band>& bands() const { return bands_; }

 private:
  struct Part : platform::NullCanvas {
    Part(int width, int height, Band& into) : NullCanvas(width, height), into(into) {}
    ~Part() override { into.calls = calls(); }
    Band& into;
  };
  std::deque<Band> bands_;  // never moves what it holds: the parts write into their own
};

std::vector<platform::NullCanvas::Call> shapeCalls(
    const std::vector<platform::NullCanvas::Call>& calls) {
  std::vector<platform::NullCanvas::Call> out;
  for (const auto& c : calls) {
    if (c.op == platform::NullCanvas::Op::Fill || c.op == platform::NullCanvas::Op::Stroke) {
      out.push_back(c);
    }
  }
  return out;
}

// A bar one row tall at every row: whatever rows the bands get, some shapes' boxes end exactly
// on their edges.
struct LadderStage {
  platform::Stage stage;
  LadderStage() {
    stage.setDesignSize(300, 400);
    stage.setWindowSize(300, 400);
    stage.setAlign(platform::StageAlign::TopLeft);
    auto root = std::make_unique<platform::Node>(platform::NodeKind::Clip);
    for (int y = 0; y < 400; ++y) {
      auto shape = std::make_shared<platform::Shape>();
      const double x = (y * 37) % 250;
      shape->path.moveTo({x, static_cast<double>(y)});
      shape->path.lineTo({x + 40, static_cast<double>(y)});
      shape->path.lineTo({x + 40, y + 1.0});
      shape->path.lineTo({x, y + 1.0});
      shape->path.close();
      shape->bounds = shape->path.controlBounds();
      shape->fill.kind = platform::Paint::Kind::Solid;
      shape->fill.color = {static_cast<std::uint8_t>(y % 256), 0, 0};
      auto leaf = std::make_unique<platform::Node>(platform::NodeKind::Shape);
      leaf->setShape(shape);
      root->addChild(std::move(leaf));
    }
    stage.addChild(std::move(root));
  }
};

// Each band draws exactly the shapes the whole tree's walk draws under a clip of its rows, in
// the same order and with the same matrices and paints.
void expectBandsDrawAsTheWalk(platform::Stage& stage, const char* what) {
  BandRecorder recorder(stage.windowWidth(), stage.windowHeight());
  platform::drawStage(recorder, stage);
  ASSERT_GT(recorder.bands().size(), 1u) << what;
  for (const BandRecorder::Band& band : recorder.bands()) {
    platform::NullCanvas walked(stage.windowWidth(), stage.windowHeight());
    platform::drawNode(walked, *stage.children().front(), stage.designToWindow(), {},
                       platform::Rect::of(0, band.top, stage.windowWidth(), band.bottom));
    const auto want = shapeCalls(walked.calls()), got = shapeCalls(band.calls);
    ASSERT_FALSE(want.empty()) << what << ", rows " << band.top;
    ASSERT_EQ(got.size(), want.size()) << what << ", rows " << band.top << "-" << band.bottom;
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].op, want[i].op) << what << ", call " << i;
      EXPECT_EQ(got[i].path, want[i].path) << what << ", call " << i;
      EXPECT_TRUE(got[i].matrix == want[i].matrix) << what << ", call " << i;
      EXPECT_EQ(got[i].paint.color, want[i].paint.color) << what << ", call " << i;
    }
  }
}

TEST(Bands, EachBandDrawsWhatReachesItsRowsInTheTreesOrder) {
  if (platform::BandPool::shared().threads() < 2) GTEST_SKIP() << "one core: no bands";
  PaintStage paint;
  expectBandsDrawAsTheWalk(paint.stage, "paint fixture");
  LadderStage ladder;
  expectBandsDrawAsTheWalk(ladder.stage, "a bar on every row");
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
