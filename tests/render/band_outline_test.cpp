// Outlines flattened once and handed to each band only as far as its rows need them: the lines
// stay within the tolerance of the curves, and a shape drawn in bands of any height is the
// shape drawn whole, pixel for pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/render/band_outline.hpp"
#include "platform/render/cairo/cairo_canvas.hpp"
#include "render_fixture.hpp"

namespace {

using platform::Matrix;
using platform::PathData;
using platform::Point;
using render_test::ring;

Point cubicAt(const Point p[4], double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x,
          a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y};
}

double distance(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(BandOutline, LinesStayWithinTheToleranceOfTheCurveInPixels) {
  const Point curve[4] = {{0, 0}, {40, -60}, {90, 80}, {100, 10}};
  PathData path;
  path.moveTo(curve[0]);
  path.cubicTo(curve[1], curve[2], curve[3]);
  path.lineTo({0, 30});
  path.close();
  // Turned, scaled and moved: the lines are in pixels, without the move.
  const Matrix m = Matrix::translate(300, 200) * Matrix::rotate(30) * Matrix::scale(4, 4);
  const platform::FlatOutline flat = platform::flattenOutline(path, m);
  ASSERT_EQ(flat.contours.size(), 1u);
  const auto& c = flat.contours[0];
  EXPECT_TRUE(c.closed);
  const Matrix linear{m.a, m.b, m.c, m.d, 0, 0};
  Point pixels[4];
  for (int i = 0; i < 4; ++i) pixels[i] = linear.apply(curve[i]);
  const Point* p = flat.points.data() + c.first;
  EXPECT_EQ(p[0], pixels[0]);
  EXPECT_EQ(p[c.count - 1], linear.apply(Point{0, 30}));
  EXPECT_EQ(p[c.count - 2], pixels[3]);
  EXPECT_GT(c.count, 10u);  // a curve some 500 pixels long is not a few lines
  // Every line of the curve lies near it, and no part of the curve is far from a line.
  std::vector<Point> dense;
  for (int i = 0; i <= 4000; ++i) dense.push_back(cubicAt(pixels, i / 4000.0));
  auto nearest = [&](Point q) {
    double best = 1e9;
    for (const Point& d : dense) best = std::min(best, distance(q, d));
    return best;
  };
  for (std::uint32_t i = 0; i + 2 < c.count; ++i) {
    for (double t : {0.25, 0.5, 0.75}) {
      const Point on{p[i].x + t * (p[i + 1].x - p[i].x), p[i].y + t * (p[i + 1].y - p[i].y)};
      EXPECT_LE(nearest(on), platform::kFlatTolerance + 0.01) << "line " << i;
    }
  }
  EXPECT_LE(flat.bounds.top, c.top);
  EXPECT_GE(flat.bounds.bottom, c.bottom);
}

// A path from a list of subpaths, each a closed polygon or curve chain.
struct ShapeCase {
  const char* what;
  std::function<void(PathData&)> build;
  platform::FillRule rule = platform::FillRule::NonZero;
  bool stroke = false;
};

void star(PathData& p, Point at, double r) {
  for (int i = 0; i < 5; ++i) {
    const double a = (i * 144 - 90) * M_PI / 180;
    const Point q{at.x + r * std::cos(a), at.y + r * std::sin(a)};
    if (i == 0) {
      p.moveTo(q);
    } else {
      p.lineTo(q);
    }
  }
  p.close();
}

TEST(BandOutline, AShapeDrawnInBandsIsTheShapeDrawnWhole) {
  const ShapeCase cases[] = {
      {"a curve crossing every band",
       [](PathData& p) {
         ring(p, {60, 60}, 55);
       }},
      {"a self-crossing outline, even-odd",
       [](PathData& p) {
         star(p, {60, 62}, 57);
       },
       platform::FillRule::EvenOdd},
      {"a self-crossing outline, non-zero",
       [](PathData& p) {
         star(p, {60, 62}, 57);
       }},
      {"rings inside rings, even-odd",
       [](PathData& p) {
         for (double r : {56.0, 40.0, 24.0, 8.0}) ring(p, {60, 60}, r);
       },
       platform::FillRule::EvenOdd},
      {"a zigzag reaching above and below every band time after time",
       [](PathData& p) {
         p.moveTo({2, 2});
         for (int i = 0; i < 40; ++i) p.lineTo({3.0 + i * 2.9, i % 2 ? 118.0 : 1.5 + i * 0.2});
         p.lineTo({118, 60});
       }},
      {"a subpath on from a close, and one within a band",
       [](PathData& p) {
         star(p, {40, 40}, 35);
         p.lineTo({110, 100});
         p.lineTo({20, 115});
         p.moveTo({90, 10});
         p.lineTo({100, 11});
         p.lineTo({95, 12.5});
       }},
      {"a thick mitred stroke turning at a band's edge",
       [](PathData& p) {
         p.moveTo({10, 20});
         p.lineTo({60, 33.5});
         p.lineTo({110, 21});
         p.cubicTo({100, 90}, {20, 50}, {15, 110});
       },
       platform::FillRule::NonZero, true},
  };
  // Bands of one row, of a few, and bands whose edges fall on the shapes' turns.
  const std::vector<int> edges{0, 1, 7, 8, 21, 33, 34, 35, 64, 90, 91, 120};
  // Turned, with fractions of a pixel in the move, so that no edge lies on a pixel line.
  const Matrix m = Matrix::translate(0.37, 0.61) * Matrix::translate(60, 60) * Matrix::rotate(3) *
                   Matrix::translate(-60, -60);
  for (const ShapeCase& c : cases) {
    PathData path;
    c.build(path);
    platform::Paint paint;
    paint.kind = platform::Paint::Kind::Solid;
    paint.color = {30, 90, 160};
    paint.opacity = 0.8;
    platform::Stroke stroke;
    stroke.paint = paint;
    stroke.width = 9;
    stroke.miterLimit = 10;
    auto draw = [&](platform::Canvas& canvas) {
      canvas.clear({255, 255, 255});
      if (c.stroke) {
        canvas.strokePath(path, m, stroke);
      } else {
        canvas.fillPath(path, m, paint, c.rule);
      }
    };
    platform::CairoCanvas whole(120, 120), banded(120, 120);
    draw(whole);
    for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
      auto band = banded.band(edges[b], edges[b + 1]);
      ASSERT_NE(band, nullptr);
      band->setClip(platform::Rect::of(0, edges[b], 120, edges[b + 1]));
      draw(*band);
      band->setClip(std::nullopt);
    }
    int x = 0, y = 0;
    EXPECT_EQ(render_test::largestDifference(whole, banded, x, y), 0)
        << c.what << ", pixel " << x << "," << y;
    // Drawn twice from the kept outline, the same.
    platform::CairoCanvas again(120, 120);
    draw(again);
    EXPECT_EQ(render_test::largestDifference(whole, again, x, y), 0)
        << c.what << ", again, pixel " << x << "," << y;
  }
}

}  // namespace
