// The Cairo backend on fixture scenes: gradients on the box and in user units, fill rules, line
// caps, exact fit over windows of other proportions, damage clips and PNG files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "platform/stage.hpp"
#include "render_fixture.hpp"

namespace {

using platform::Rgba;
using render_test::draw;
using render_test::loadFixture;
using render_test::rgb;

TEST(Paint, GradientsFollowTheirUnits) {
  auto image = draw(*loadFixture("paint.svg"));
  // On the box: black at the rectangle's left edge, white at its right.
  EXPECT_LT(image->pixel(20, 5).r, 8);
  EXPECT_NEAR(image->pixel(50, 5).r, 128, 6);
  EXPECT_GT(image->pixel(79, 5).r, 247);
  // In user units over 0..100: a quarter grey at x=20, three quarters at x=80.
  EXPECT_NEAR(image->pixel(20, 15).r, 52, 6);
  EXPECT_NEAR(image->pixel(50, 15).r, 128, 6);
  EXPECT_NEAR(image->pixel(79, 15).r, 202, 6);
}

TEST(Paint, FillRulesDecideTheHole) {
  auto image = draw(*loadFixture("paint.svg"));
  EXPECT_EQ(image->pixel(5, 50), rgb(0, 0, 0));
  EXPECT_EQ(image->pixel(20, 50).a, 0);           // even-odd: the inner square is a hole
  EXPECT_EQ(image->pixel(80, 50), rgb(0, 0, 0));  // non-zero: same winding, filled
}

TEST(Paint, LineCapsReachPastTheEndsOnlyWhenSquare) {
  auto image = draw(*loadFixture("paint.svg"));
  EXPECT_EQ(image->pixel(30, 80), rgb(0, 0, 0));
  EXPECT_EQ(image->pixel(17, 80).a, 0);           // butt: ends at x=20
  EXPECT_EQ(image->pixel(57, 80), rgb(0, 0, 0));  // square: half the width beyond x=60
  EXPECT_EQ(image->pixel(83, 80), rgb(0, 0, 0));
  EXPECT_EQ(image->pixel(70, 86).a, 0);  // 5 units either side of the line, no more
}

TEST(Paint, AnEdgeBetweenPixelsIsAntialiased) {
  platform::Node root(platform::NodeKind::Clip);
  auto leaf = std::make_unique<platform::Node>(platform::NodeKind::Shape);
  auto shape = std::make_shared<platform::Shape>();
  shape->path.moveTo({0, 0});
  shape->path.lineTo({10.5, 0});
  shape->path.lineTo({10.5, 10});
  shape->path.lineTo({0, 10});
  shape->path.close();
  shape->fill.kind = platform::Paint::Kind::Solid;
  shape->bounds = platform::Rect::of(0, 0, 10.5, 10);
  leaf->setShape(shape);
  root.addChild(std::move(leaf));
  auto image = draw(root, 20, 10);
  EXPECT_EQ(image->pixel(9, 5).a, 255);
  EXPECT_NEAR(image->pixel(10, 5).a, 128, 2);
  EXPECT_EQ(image->pixel(11, 5).a, 0);
}

struct FitCase {
  int width, height;
};

TEST(ExactFit, StretchesEachAxisByItsOwnFactor) {
  const FitCase cases[] = {{200, 50}, {50, 200}, {100, 100}, {333, 77}};
  for (const FitCase& c : cases) {
    platform::SceneDocument doc = render_test::readFixture("fit.svg");
    platform::Stage stage;
    stage.setDesignSize(doc.info.width, doc.info.height);
    stage.addChild(std::move(doc.root));
    stage.setAlign(platform::StageAlign::TopLeft);
    stage.setScaleMode(platform::ScaleMode::ExactFit);
    stage.setWindowSize(c.width, c.height);
    platform::CairoCanvas canvas(c.width, c.height);
    platform::drawStage(canvas, stage);

    // The red quarter covers exactly the left half and the top half of the window.
    const int midX = c.width / 2, midY = c.height / 2;
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(canvas.pixel(0, 0), rgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(midX - 2, midY - 2), rgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(midX + 2, midY - 2), rgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(midX - 2, midY + 2), rgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(c.width - 1, c.height - 1), rgb(255, 255, 255));
  }
}

TEST(Stage, ADamageClipRedrawsOnlyThosePixels) {
  platform::SceneDocument doc = render_test::readFixture("fit.svg");
  platform::Stage stage;
  stage.setDesignSize(100, 100);
  stage.setWindowSize(100, 100);
  platform::Node& root = stage.addChild(std::move(doc.root));
  platform::CairoCanvas canvas(100, 100);
  platform::drawStage(canvas, stage);
  root.setTint({-255, 255, 0});  // red turns green, white turns cyan
  platform::drawStage(canvas, stage, {255, 255, 255}, platform::Rect::of(0, 0, 10, 10));
  EXPECT_EQ(canvas.pixel(5, 5), rgb(0, 255, 0));
  EXPECT_EQ(canvas.pixel(20, 20), rgb(255, 0, 0));
  EXPECT_EQ(canvas.pixel(80, 80), rgb(255, 255, 255));
}

TEST(Png, WritesAndReadsBack) {
  auto image = draw(*loadFixture("tints.svg"), 200, 200);
  const std::string file =
      (std::filesystem::temp_directory_path() / "render_png_test.png").string();
  std::string error;
  ASSERT_TRUE(image->writePng(file, error)) << error;
  auto back = platform::CairoCanvas::readPng(file, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width(), 200);
  EXPECT_EQ(back->pixel(50, 50), rgb(128, 64, 32));
  std::remove(file.c_str());

  EXPECT_FALSE(image->writePng("/nonexistent-folder/x.png", error));
  EXPECT_FALSE(platform::CairoCanvas::readPng("/nonexistent-folder/x.png", error));
  EXPECT_FALSE(error.empty());
}

// What Cairo cannot take is left out or recovered from, and the canvas says so; later draws on
// the same canvas still land.
TEST(Guards, ABadDrawLeavesTheCanvasDrawing) {
  platform::PathData square;
  square.moveTo({0, 0});
  square.lineTo({10, 0});
  square.lineTo({10, 10});
  square.lineTo({0, 10});
  square.close();
  platform::Paint red;
  red.kind = platform::Paint::Kind::Solid;
  red.color = {255, 0, 0};
  auto tiny = std::make_shared<platform::Gradient>();
  tiny->transform = platform::Matrix::scale(1e-8, 1e-8);
  tiny->stops = {{0, {0, 0, 255}, 1}, {1, {0, 255, 0}, 1}};
  platform::Paint tinyGradient;
  tinyGradient.kind = platform::Paint::Kind::Gradient;
  tinyGradient.gradient = tiny;

  struct Case {
    const char* what;
    platform::Matrix matrix;
    platform::Paint paint;
  };
  const Case cases[] = {
      {"a gradient finer than fixed point holds", platform::Matrix::scale(4, 4), tinyGradient},
      {"a path past the exact coordinates", platform::Matrix::translate(16777316, 0), red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::CairoCanvas canvas(40, 40);
    canvas.fillPath(square, c.matrix, c.paint, platform::FillRule::NonZero);
    EXPECT_FALSE(canvas.drawingError().empty());
    EXPECT_EQ(canvas.pixel(5, 5).a, 0);  // nothing wrapped round onto the canvas
    canvas.fillPath(square, platform::Matrix::translate(20, 20), red, platform::FillRule::NonZero);
    EXPECT_EQ(canvas.pixel(25, 25), rgb(255, 0, 0));
    // The same through a damage clip, where drawing goes to a scratch image.
    canvas.setClip(platform::Rect::of(0, 0, 40, 20));
    canvas.fillPath(square, c.matrix, c.paint, platform::FillRule::NonZero);
    canvas.fillPath(square, platform::Matrix::translate(20, 5), red, platform::FillRule::NonZero);
    canvas.setClip(std::nullopt);
    EXPECT_EQ(canvas.pixel(25, 10), rgb(255, 0, 0));
  }
  platform::CairoCanvas clean(10, 10);
  clean.fillPath(square, {}, red, platform::FillRule::NonZero);
  EXPECT_EQ(clean.drawingError(), "");
}

TEST(Png, AFifoWithoutReaderIsRefusedAtOnce) {
  const std::string fifo =
      (std::filesystem::temp_directory_path() / ("render_fifo_" + std::to_string(getpid())))
          .string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  platform::CairoCanvas canvas(4, 4);
  std::string error;
  EXPECT_FALSE(canvas.writePng(fifo, error));
  EXPECT_NE(error.find("a FIFO that nobody reads"), std::string::npos) << error;
  std::remove(fifo.c_str());
}

}  // namespace
