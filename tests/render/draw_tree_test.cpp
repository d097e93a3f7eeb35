// The tree walk: tints added per channel and down the tree, hidden subtrees, frames, button
// states and concatenated matrices, checked on pixels of fixture scenes.
#include <gtest/gtest.h>

#include "platform/render/canvas.hpp"
#include "render_fixture.hpp"

namespace {

using platform::Rgba;
using platform::Tint;
using render_test::anyPixelOf;
using render_test::draw;
using render_test::loadFixture;
using render_test::node;
using render_test::rgb;

// One tint on the fixture's flat colour and the pixel it must give. The offsets are signed, so a
// channel can leave 0..255 at either end.
struct TintCase {
  Tint tint;
  Rgba expected;  // #804020 with the offsets added, each channel clamped
};

TEST(Tint, AddsOffsetsPerChannelAndClamps) {
  // Third row: 128 + 200 = 328 stops at 255, 64 - 100 = -36 stops at 0, and 32 stays. The fourth
  // row lands exactly on the limits (128 - 128, 64 + 191, 32 + 223), where a clamp must change
  // nothing.
  const TintCase cases[] = {
      {{0, 0, 0}, rgb(128, 64, 32)},      {{10, 20, 30}, rgb(138, 84, 62)},
      {{200, -100, 0}, rgb(255, 0, 32)},  {{-128, 191, 223}, rgb(0, 255, 255)},
      {{-255, -255, -255}, rgb(0, 0, 0)}, {{255, 255, 255}, rgb(255, 255, 255)},
  };
  // One tree serves all the cases, so each setTint has to replace the tint before it. If tints
  // piled up, the later rows would miss their colours.
  auto root = loadFixture("tints.svg");
  for (const TintCase& c : cases) {
    node(*root, "single").setTint(c.tint);
    auto image = draw(*root, 200, 200);
    EXPECT_EQ(image->pixel(50, 50), c.expected)
        << "tint " << c.tint.r << "," << c.tint.g << "," << c.tint.b;
    EXPECT_EQ(image->pixel(1, 1), c.expected);
  }
}

TEST(Tint, NestedOffsetsAddBeforeTheyAreClamped) {
  struct Nested {
    Tint outer, inner;
    Rgba expected;  // on rgb(100,100,100)
  };
  // The third row needs the late clamp at the low end: 100 - 150 + 100 = 50, where clamping after
  // the outer tint would give 100. Its blue, 100 + 0 + 300, is clamped to 255 only as a final sum.
  const Nested cases[] = {
      {{10, 20, 30}, {1, 2, 3}, rgb(111, 122, 133)},
      // 100 + 200 - 100: clamping once at the end gives 200, not 155.
      {{200, 0, 0}, {-100, 0, 0}, rgb(200, 100, 100)},
      {{-150, 50, 0}, {100, 50, 300}, rgb(50, 200, 255)},
      {{0, 0, 0}, {-30, -30, -30}, rgb(70, 70, 70)},
  };
  auto root = loadFixture("tints.svg");
  for (const Nested& c : cases) {
    node(*root, "outer").setTint(c.outer);
    node(*root, "outer/inner").setTint(c.inner);
    auto image = draw(*root, 200, 200);
    EXPECT_EQ(image->pixel(150, 50), c.expected) << "outer " << c.outer.r << " inner " << c.inner.r;
  }
}

TEST(Tint, ReachesGradientStopsAndLeavesAlphaAlone) {
  auto root = loadFixture("tints.svg");
  auto plain = draw(*root, 200, 200);
  // An offset may itself be larger than a channel: 0x30 + 300 ends at 255.
  node(*root, "grad").setTint({40, -16, 300});
  node(*root, "half").setTint({100, -128, 0});
  auto tinted = draw(*root, 200, 200);

  EXPECT_EQ(plain->pixel(50, 150), rgb(0x10, 0x20, 0x30));
  EXPECT_EQ(tinted->pixel(50, 150), rgb(0x10 + 40, 0x20 - 16, 255));

  // At alpha 128 a red of 228 is stored as about 114, and 114 * 255 / 128 reads back as 227, so
  // the colours get a tolerance of 2. Alpha must match exactly before and after the tint.
  const Rgba before = plain->pixel(150, 150), after = tinted->pixel(150, 150);
  EXPECT_EQ(after.a, before.a);
  EXPECT_NEAR(before.a, 128, 1);
  // Colours of a half-covered pixel round through premultiplication.
  EXPECT_NEAR(after.r, 228, 2);
  EXPECT_NEAR(after.g, 0, 2);
  EXPECT_NEAR(after.b, 128, 2);
}

// A paint only points to its gradient, which other paints may share. Tinting has to build new
// stops, or one node's tint would show elsewhere and grow with each draw.
TEST(Tint, PaintHelperTintsEveryStopAndKeepsTheSourceUntouched) {
  auto gradient = std::make_shared<platform::Gradient>();
  gradient->stops = {{0, {10, 20, 30}, 0.25}, {1, {250, 5, 128}, 1}};
  platform::Paint paint;
  paint.kind = platform::Paint::Kind::Gradient;
  paint.gradient = gradient;
  paint.opacity = 0.5;
  const platform::Paint out = platform::tintPaint(paint, {10, -10, 200});
  ASSERT_EQ(out.gradient->stops.size(), 2u);
  EXPECT_EQ(out.gradient->stops[0].color, (platform::Color{20, 10, 230}));
  EXPECT_EQ(out.gradient->stops[1].color, (platform::Color{255, 0, 255}));
  // The stop's opacity and the paint's stay two separate values; the tint neither changes them nor
  // multiplies one into the other.
  EXPECT_EQ(out.gradient->stops[0].opacity, 0.25);
  EXPECT_EQ(out.opacity, 0.5);
  EXPECT_EQ(gradient->stops[0].color, (platform::Color{10, 20, 30}));
}

TEST(Hidden, NodesAndEverythingInsideLeaveNoPixels) {
  auto root = loadFixture("hidden.svg");
  auto image = draw(*root);
  EXPECT_EQ(image->pixel(50, 10), rgb(0, 255, 0));
  // Alpha is checked, not colour, because a hidden shape painted in black would pass a colour
  // check.
  for (int y : {30, 50, 70, 90}) EXPECT_EQ(image->pixel(50, y).a, 0) << "y " << y;
  EXPECT_FALSE(render_test::anyPixel(*image, [](const Rgba& p) { return p.r > 0 || p.b > 0; }));

  // The same content shows once its group is shown, so the fixture itself is drawable.
  node(*root, "gone").setVisible(true);
  auto shown = draw(*root);
  EXPECT_EQ(shown->pixel(50, 30), rgb(255, 0, 0));
  EXPECT_EQ(shown->pixel(50, 70), rgb(0, 0, 255));

  // Hiding the root hides the whole tree.
  root->setVisible(false);
  EXPECT_FALSE(render_test::anyPixel(*draw(*root), [](const Rgba& p) { return p.a > 0; }));
}

// Frames are numbered from 1, hence the frame - 1 into the colours. The sample at (50, 90) belongs
// to the shared content and must look the same in every frame.
TEST(Frames, OnlyTheCurrentFrameShowsBesideTheSharedChildren) {
  const Rgba frameColour[] = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)};
  auto root = loadFixture("frames.svg");
  platform::Node& clip = node(*root, "clip");
  ASSERT_EQ(clip.frameCount(), 3);
  for (int frame = 1; frame <= 3; ++frame) {
    clip.gotoAndStop(frame);
    auto image = draw(*root);
    EXPECT_EQ(image->pixel(50, 40), frameColour[frame - 1]) << "frame " << frame;
    EXPECT_EQ(image->pixel(50, 90), rgb(0, 0, 0)) << "frame " << frame;
    for (int other = 1; other <= 3; ++other) {
      if (other != frame) {
        // Searches the whole image, so another frame's art is caught even where it lies away from
        // the sampled point.
        EXPECT_FALSE(anyPixelOf(*image, frameColour[other - 1]));
      }
    }
  }
}

TEST(Buttons, DrawUpOrWhilePressedDownAndNeverOverOrHit) {
  const Rgba up = rgb(0, 255, 0), over = rgb(255, 255, 0), down = rgb(255, 0, 0),
             hit = rgb(0, 0, 255);
  auto root = loadFixture("button.svg");
  platform::Node& button = node(*root, "btn");

  auto released = draw(*root);
  EXPECT_EQ(released->pixel(50, 25), up);
  for (Rgba never : {over, down, hit}) EXPECT_FALSE(anyPixelOf(*released, never)) << never;

  // Sets the state directly, with no click dispatched, so only the choice of the drawn state
  // changes between the two images.
  button.setPressed(true);
  auto pressed = draw(*root);
  EXPECT_EQ(pressed->pixel(50, 25), down);
  for (Rgba never : {up, over, hit}) EXPECT_FALSE(anyPixelOf(*pressed, never)) << never;
}

TEST(Buttons, WithoutStatesDrawEverythingAndWithoutDownStayUp) {
  auto root = loadFixture("button.svg");
  // Both buttons are pressed before the single draw. A walk that looked only for a down state
  // would leave their sampled points empty.
  node(*root, "plain").setPressed(true);
  node(*root, "uponly").setPressed(true);
  auto image = draw(*root);
  EXPECT_EQ(image->pixel(10, 80), rgb(255, 0, 255));
  EXPECT_EQ(image->pixel(40, 80), rgb(0, 255, 255));
  EXPECT_EQ(image->pixel(80, 80), rgb(128, 128, 0));
}

TEST(Walk, ConcatenatesMatricesFromTheRootDown) {
  platform::Node root(platform::NodeKind::Clip);
  root.setX(10);
  root.setY(20);
  // Unequal scales under a quarter turn make the order of the matrices visible: turning (1, 0) and
  // then scaling gives (0, 3), while scaling first gives (0, 2).
  root.setScaleX(2);
  root.setScaleY(3);
  auto child = std::make_unique<platform::Node>(platform::NodeKind::Clip);
  child->setX(5);
  child->setY(5);
  child->setFixedMatrix(platform::Matrix::rotate(90));
  auto leaf = std::make_unique<platform::Node>(platform::NodeKind::Shape);
  auto shape = std::make_shared<platform::Shape>();
  shape->path.moveTo({0, 0});
  shape->path.lineTo({1, 0});
  shape->path.lineTo({1, 1});
  shape->path.close();
  shape->fill.kind = platform::Paint::Kind::Solid;
  shape->stroke.paint.kind = platform::Paint::Kind::Solid;
  shape->stroke.paint.color = {1, 2, 3};
  // The test keeps its own pointer to the shape, so that the recorded path can be compared by
  // address below.
  leaf->setShape(shape);
  leaf->setTint({5, 0, 0});
  // Each node is set up before it is moved into its parent, as the local pointer is null
  // afterwards.
  child->addChild(std::move(leaf));
  root.addChild(std::move(child));

  platform::NullCanvas canvas;
  const platform::Matrix base = platform::Matrix::translate(100, 0);
  platform::drawNode(canvas, root, base, {1, 1, 1});
  // Fatal on a wrong count, since the calls are indexed next. The fill comes before the stroke,
  // which is painted over it.
  ASSERT_EQ(canvas.calls().size(), 2u);
  const auto& fill = canvas.calls()[0];
  EXPECT_EQ(fill.op, platform::NullCanvas::Op::Fill);
  EXPECT_EQ(fill.path, &shape->path);
  // (1, 0) turns to (0, 1) in the child, moves to (5, 6), scales to (10, 18), then shifts by
  // the root's (10, 20) and the base's (100, 0).
  const platform::Point p = fill.matrix.apply(platform::Point{1, 0});
  EXPECT_NEAR(p.x, 120, 1e-9);
  EXPECT_NEAR(p.y, 38, 1e-9);
  const auto& stroke = canvas.calls()[1];
  EXPECT_EQ(stroke.op, platform::NullCanvas::Op::Stroke);
  // Red is 1 + 1 + 5 = 7; green and blue get only the inherited 1, giving 3 and 4.
  EXPECT_EQ(stroke.paint.color, (platform::Color{7, 3, 4}));  // inherited + own tint
}

TEST(Walk, SkipsShapesOutsideTheClipAndUnseenPaints) {
  auto root = loadFixture("tints.svg");
  platform::NullCanvas canvas(200, 200);
  // Only the bottom-right quarter: the half-transparent rectangle alone.
  platform::drawNode(canvas, *root, platform::Matrix{}, {}, platform::Rect::of(150, 150, 190, 190));
  ASSERT_EQ(canvas.calls().size(), 1u);
  // The opacity of 0.5 tells which shape was kept, as the canvas records calls and has no pixels
  // to look at.
  EXPECT_EQ(canvas.calls()[0].paint.opacity, 0.5);

  // A node scaled to nothing draws nothing (and puts no backend into an error state).
  canvas.reset();
  // Zero in x alone is enough: the matrix can no longer be inverted, whatever the y scale. Set on
  // the root, it covers the whole tree.
  root->setScaleX(0);
  platform::drawNode(canvas, *root, platform::Matrix{});
  EXPECT_TRUE(canvas.calls().empty());
}

}  // namespace
