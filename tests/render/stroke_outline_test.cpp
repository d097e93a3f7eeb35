// Strokes drawn as one outline of pieces: drawn in bands of any height they are the stroke drawn
// whole, pixel for pixel; they look as the rasteriser's own stroke of the curves does; a
// see-through stroke is painted once where it overlaps itself; and the outline is made once per
// path, linear map and stroke style.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/path_walk.hpp"
#include "platform/render/cairo/cairo_canvas.hpp"
#include "render_fixture.hpp"

namespace {

using platform::LineCap;
using platform::LineJoin;
using platform::Matrix;
using platform::PathData;
using platform::Point;
using render_test::ring;

// Draws a table of awkward strokes and compares the results pixel by pixel. Each case is drawn
// whole and in bands, which must match exactly, and then against cairo's own stroker, where small
// differences along edges are allowed. Two further tests look at overlaps of a half-opaque stroke
// and at how many outlines are kept for a path. The comparisons share one map and one style per
// case, so a difference comes from the way of drawing.
constexpr int kSize = 120;

void zigzag(PathData& p) {
  // Turns on rows 21 and 33.5, where bands of many heights have an edge.
  p.moveTo({10, 21});
  p.lineTo({45, 33.5});
  p.lineTo({80, 21});
  p.lineTo({110, 95});
  p.lineTo({20, 105});
}

// Rows that stop early get a miter limit of 4, no extra map and full opacity.
struct StrokeCase {
  const char* what;
  std::function<void(PathData&)> build;
  double width;
  LineJoin join;
  LineCap cap;
  double miterLimit = 4;
  Matrix map = {};  // after the path's own
  double opacity = 1;
};

// The two axes are scaled unequally, by about 1.11 and 0.83, so a round pen becomes an ellipse in
// pixels.
const Matrix kSkew{1.1, 0.15, 0.45, 0.7, -12, 8};

const StrokeCase kCases[] = {
    {"thick miters turning at band edges", zigzag, 14, LineJoin::Miter, LineCap::Butt, 10},
    {"a miter past its limit, bevelled",
     [](PathData& p) {
       // The lines fold back with a half angle of about 6.3 degrees, so the miter would be some 9
       // times the width, well past the limit of 4.
       p.moveTo({15, 70});
       p.lineTo({105, 60});
       p.lineTo({15, 50});
     },
     10, LineJoin::Miter, LineCap::Butt, 4},
    {"round joins and round caps", zigzag, 12, LineJoin::Round, LineCap::Round},
    {"bevel joins and square caps", zigzag, 12, LineJoin::Bevel, LineCap::Square},
    {"a closed curve",
     [](PathData& p) {
       ring(p, {60, 60}, 45);
     },
     9, LineJoin::Miter, LineCap::Square},
    {"a curve turning tighter than the pen",
     [](PathData& p) {
       // The two arms end 13 apart while the pen reaches 11 to each side, so the inner edge folds
       // over itself in the bend.
       p.moveTo({20, 55});
       p.cubicTo({110, 55}, {110, 68}, {20, 68});
     },
     22, LineJoin::Miter, LineCap::Round},
    {"subpaths that go nowhere, round caps",
     [](PathData& p) {
       // A line, a bare close and a curve, all of no length: each has no direction, yet its round
       // caps must still leave a dot 16 across.
       p.moveTo({30, 30});
       p.lineTo({30, 30});
       p.moveTo({90, 30});
       p.close();
       p.moveTo({60, 90});
       p.cubicTo({60, 90}, {60, 90}, {60, 90});
       p.moveTo({90, 90});  // a move alone draws nothing
     },
     16, LineJoin::Miter, LineCap::Round},
    {"a see-through stroke over its own crossing",
     [](PathData& p) {
       p.moveTo({15, 20});
       p.cubicTo({150, 20}, {-30, 100}, {105, 100});
       p.lineTo({105, 20});
       p.cubicTo({-30, 20}, {150, 100}, {15, 100});
       p.close();
     },
     11,
     LineJoin::Miter,
     LineCap::Butt,
     10,
     {},
     0.5},
    {"a skewed map's elliptical pen",
     [](PathData& p) {
       ring(p, {55, 60}, 40);
     },
     12, LineJoin::Round, LineCap::Round, 4, kSkew},
    {"a mirrored map", zigzag, 10, LineJoin::Miter, LineCap::Square, 10,
     Matrix{-1, 0, 0, 1, kSize, 0}},
};

// Turned, with fractions of a pixel in the move, so that no edge lies on a pixel line.
Matrix mapOf(const StrokeCase& c) {
  // Read from the right: the case's own map comes first, then the turn about the image's centre at
  // 60,60, then the shift by part of a pixel.
  return Matrix::translate(0.37, 0.61) * Matrix::translate(60, 60) * Matrix::rotate(3) *
         Matrix::translate(-60, -60) * c.map;
}

platform::Stroke strokeOf(const StrokeCase& c) {
  platform::Stroke s;
  s.paint.kind = platform::Paint::Kind::Solid;
  s.paint.color = {30, 90, 160};
  s.paint.opacity = c.opacity;
  s.width = c.width;
  s.join = c.join;
  s.cap = c.cap;
  s.miterLimit = c.miterLimit;
  return s;
}

void drawCase(platform::Canvas& canvas, const PathData& path, const StrokeCase& c) {
  canvas.clear({255, 255, 255});
  canvas.strokePath(path, mapOf(c), strokeOf(c));
}

TEST(StrokeOutline, DrawnInBandsOfAnyHeightIsDrawnWhole) {
  for (const StrokeCase& c : kCases) {
    PathData path;
    c.build(path);
    platform::CairoCanvas whole(kSize, kSize);
    drawCase(whole, path, c);
    // Bands of one row put an edge on every row; the other heights move the edges about, to fall
    // inside joins, caps and curves.
    for (int rows : {1, 2, 3, 5, 7, 8, 13, 16, 21, 30}) {
      platform::CairoCanvas banded(kSize, kSize);
      for (int top = 0; top < kSize; top += rows) {
        // The last band may be shorter: with 7 rows, 17 bands reach row 119 and the last holds a
        // single row.
        const int bottom = std::min(kSize, top + rows);
        auto band = banded.band(top, bottom);
        ASSERT_NE(band, nullptr);
        // Every band is drawn with the same map as the whole image, so the path is not moved to
        // suit the band. The clip is set before the case is drawn because drawing starts by
        // clearing to white.
        band->setClip(platform::Rect::of(0, top, kSize, bottom));
        drawCase(*band, path, c);
        band->setClip(std::nullopt);
      }
      int x = 0, y = 0;
      EXPECT_EQ(render_test::largestDifference(whole, banded, x, y), 0)
          << c.what << ", bands of " << rows << " rows, pixel " << x << "," << y;
    }
  }
}

// The same stroke by the rasteriser's own stroker, from the curves.
void cairoStroke(unsigned char* pixels, int stride, const PathData& path, const StrokeCase& c) {
  // The surface draws straight into the caller's memory, which must outlive it.
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, kSize, kSize, stride);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const Matrix m = mapOf(c);
  // Cairo lists its matrix fields in the same order, the two columns first and then the move.
  const cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.e, m.f};
  cairo_set_matrix(cr, &cm);
  cairo_set_source_rgba(cr, 30 / 255.0, 90 / 255.0, 160 / 255.0, c.opacity);
  // The width is in the path's units. The matrix is still set when cairo strokes, so the pen is
  // stretched and skewed along with the path.
  cairo_set_line_width(cr, c.width);
  cairo_set_line_join(cr, c.join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                          : c.join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                      : CAIRO_LINE_JOIN_MITER);
  cairo_set_line_cap(cr, c.cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                         : c.cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                    : CAIRO_LINE_CAP_BUTT);
  cairo_set_miter_limit(cr, c.miterLimit);
  // Start points are ignored since cairo keeps its own current point; after a close that is the
  // subpath's start, as in the walk.
  struct ToCairo {
    cairo_t* cr;
    void moveTo(Point to) { cairo_move_to(cr, to.x, to.y); }
    void lineTo(Point, Point to) { cairo_line_to(cr, to.x, to.y); }
    void cubicTo(Point, Point c1, Point c2, Point to) {
      cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, to.x, to.y);
    }
    void close(Point, Point) { cairo_close_path(cr); }
  };
  platform::walkPath(path, ToCairo{cr});
  cairo_stroke(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

TEST(StrokeOutline, LooksAsTheRasterisersOwnStroke) {
  const int stride = kSize * 4;
  for (const StrokeCase& c : kCases) {
    PathData path;
    c.build(path);
    std::vector<unsigned char> ours(stride * kSize), theirs(stride * kSize);
    {
      platform::CairoCanvas canvas(ours.data(), kSize, kSize, stride);
      drawCase(canvas, path, c);
    }
    cairoStroke(theirs.data(), stride, path, c);
    // Pixels either stroke paints, and those where they differ by more than a trace: an edge
    // moved by a fraction of a pixel, never a missing join, cap or piece.
    int painted = 0, apart = 0, largest = 0;
    for (int i = 0; i < kSize * kSize; ++i) {
      int d = 0;
      bool touched = false;
      for (int k = 0; k < 4; ++k) {
        d = std::max(d, std::abs(ours[i * 4 + k] - theirs[i * 4 + k]));
        // Both images start as opaque white, 255 in all four channels, so any other value means
        // that one of the strokes reached the pixel.
        touched |= ours[i * 4 + k] != 255 || theirs[i * 4 + k] != 255;
      }
      painted += touched ? 1 : 0;
      apart += d > 32 ? 1 : 0;
      largest = std::max(largest, d);
    }
    // Two blank images would agree perfectly, so some paint is required first. It also keeps the
    // allowance below at one pixel or more: 1500 painted pixels allow 15 apart.
    EXPECT_GT(painted, 100) << c.what;
    EXPECT_LE(apart, painted / 100) << c.what;
    EXPECT_LE(largest, 48) << c.what;
  }
}

TEST(StrokeOutline, ASeeThroughStrokeIsPaintedOnceWhereItOverlapsItself) {
  // A thick path that turns sharply twice and crosses itself.
  PathData path;
  path.moveTo({10, 60});
  path.lineTo({100, 60});
  path.lineTo({100, 15});
  path.lineTo({55, 15});
  path.lineTo({55, 110});
  for (LineJoin join : {LineJoin::Miter, LineJoin::Round, LineJoin::Bevel}) {
    platform::Stroke stroke;
    stroke.paint.kind = platform::Paint::Kind::Solid;
    stroke.paint.opacity = 0.5;
    stroke.width = 12;
    stroke.join = join;
    platform::CairoCanvas canvas(kSize, kSize);
    canvas.clear({255, 255, 255});
    canvas.strokePath(path, Matrix{}, stroke);
    // This pixel lies on the first line, away from the other parts, and gives the colour of a
    // single coat. A second coat at half opacity would leave a quarter of the white instead of
    // half.
    const platform::Rgba once = canvas.pixel(30, 60);
    EXPECT_EQ(canvas.pixel(55, 60), once) << "the crossing";
    EXPECT_EQ(canvas.pixel(100, 60), once) << "a turn's corner";
    // With 6 to each side, the first line covers rows 54 to 66 and the second columns 94 to 106,
    // so this pixel is under both.
    EXPECT_EQ(canvas.pixel(97, 57), once) << "inside a turn";
    EXPECT_EQ(canvas.pixel(55, 15), once) << "the other turn";
  }
}

TEST(StrokeOutline, IsMadeOncePerPathMapAndStyle) {
  PathData path;
  zigzag(path);
  platform::Stroke stroke = strokeOf(kCases[0]);
  const std::size_t before = platform::PreparedSlot::liveEntries();
  // Each call has a new canvas, so an outline found again on a later call must have been kept with
  // the path.
  auto drawInBands = [&](const Matrix& m, const platform::Stroke& s) {
    platform::CairoCanvas canvas(kSize, kSize);
    for (int top = 0; top < kSize; top += 12) {
      auto band = canvas.band(top, top + 12);
      band->strokePath(path, m, s);
    }
  };
  drawInBands(Matrix{}, stroke);
  EXPECT_EQ(platform::PreparedSlot::liveEntries(), before + 1) << "ten bands, one outline";
  // The move is no part of what an outline is kept under, so a shape that only slides needs no new
  // one; the scale below does.
  drawInBands(Matrix::translate(3.5, -7.25), stroke);
  EXPECT_EQ(platform::PreparedSlot::liveEntries(), before + 1) << "moved, the same outline";
  drawInBands(Matrix::scale(1.5, 1.5), stroke);
  EXPECT_EQ(platform::PreparedSlot::liveEntries(), before + 2) << "another size";
  for (LineJoin join : {LineJoin::Round, LineJoin::Bevel}) {
    platform::Stroke other = stroke;
    other.join = join;
    drawInBands(Matrix{}, other);
  }
  platform::Stroke wider = stroke;
  wider.width += 1;
  drawInBands(Matrix{}, wider);
  // One for the first style, one for the scale, two for the joins and one for the width make five.
  EXPECT_EQ(platform::PreparedSlot::liveEntries(), before + 5) << "other joins, another width";
  platform::CairoCanvas canvas(kSize, kSize);
  canvas.fillPath(path, Matrix{}, stroke.paint, platform::FillRule::NonZero);
  EXPECT_EQ(platform::PreparedSlot::liveEntries(), before + 6) << "a fill is kept apart";
}

}  // namespace
