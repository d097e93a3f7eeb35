// The Cairo backend on fixture scenes: gradients on the box and in user units, fill rules, line
// caps, exact fit over windows of other proportions, damage clips and PNG files.
#include <gtest/gtest.h>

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

}  // namespace
