// Tables of attribute text for the SVG microsyntax parsers: what each valid row reads as, and
// that each malformed row is refused (never a NaN, never a partial value).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scene/svg_color.hpp"
#include "platform/scene/svg_lexer.hpp"
#include "platform/scene/svg_path.hpp"
#include "platform/scene/svg_style.hpp"
#include "platform/scene/svg_transform.hpp"

namespace platform::svg {
namespace {

// A path as text with coordinates rounded to 1/1000: `M0,0 L10,0 C... Z`.
std::string describe(const PathData& path) {
  std::ostringstream out;
  // One index walks the flat point array while the loop walks the verbs: M and L take one point, C
  // takes three and Z none. A verb that took the wrong number would shift every point after it.
  std::size_t i = 0;
  auto point = [&] {
    const Point p = path.points[i++];
    // Rounding hides the last-digit noise of computed control points, so the tables can say 2
    // where the parser gets 1.9999999999. A tiny negative such as -0.0001 would print as "-0",
    // which matches no row.
    out << std::round(p.x * 1000) / 1000 << ',' << std::round(p.y * 1000) / 1000;
  };
  for (std::size_t v = 0; v < path.verbs.size(); ++v) {
    // The space goes before each verb but the first, so an empty path gives "" and no text ends in
    // a space.
    if (v) out << ' ';
    switch (path.verbs[v]) {
      case PathVerb::MoveTo:
        out << 'M';
        point();
        break;
      case PathVerb::LineTo:
        out << 'L';
        point();
        break;
      case PathVerb::CubicTo:
        out << 'C';
        point();
        out << ' ';
        point();
        out << ' ';
        point();
        break;
      case PathVerb::Close:
        out << 'Z';
        break;
    }
  }
  return out.str();
}

TEST(SvgNumber, ValidRows) {
  const std::pair<const char*, double> rows[] = {
      {"0", 0},      {"-1.5", -1.5}, {"+2", 2},  {".5", 0.5}, {"5.", 5},
      {"1e3", 1000}, {"1E-2", 0.01}, {" 7 ", 7}, {"-0", 0},   {"1000000000", 1e9},
  };
  for (const auto& [text, value] : rows) {
    const auto v = parseNumber(text);
    ASSERT_TRUE(v) << text;
    // This comparison allows a few units in the last place and takes -0 as equal to 0. The next
    // test is the strict one on both counts.
    EXPECT_DOUBLE_EQ(*v, value) << text;
  }
}

// Short numbers are read by hand: each must be the very double the C library reads, on the edges
// of the hand-read range (digits, exponents, 2^53) and on many numbers as editors write them.
TEST(SvgNumber, ReadsTheCorrectlyRoundedDouble) {
  std::vector<std::string> rows = {"0.1",
                                   "0.3",
                                   "4.35",
                                   "-123.456",
                                   "1e22",
                                   "1e23",
                                   "1e-22",
                                   "3e-23",
                                   "0.07",
                                   "1234.5e-7",
                                   "9007199254740992",
                                   "9007199254740993",
                                   "900719925474099.3",
                                   "0.000000000000000000000000001",
                                   "1234567890123456",
                                   "12345678901234567",
                                   "5e-324",
                                   "000000000000000000000012.5",
                                   "1.00000000000000000000001",
                                   "17.000000000000004"};
  // A fixed seed gives the same texts on every run, so a failing text can be reproduced.
  std::uint64_t seed = 12345;
  auto next = [&seed](int n) {
    // Unsigned arithmetic wraps by definition, which this generator relies on. The low bits of
    // such a generator repeat quickly, so the result comes from the top 31.
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((seed >> 33) % static_cast<std::uint64_t>(n));
  };
  for (int i = 0; i < 20000; ++i) {
    std::string text = next(4) == 0 ? "-" : "";
    const int whole = next(8), fraction = next(10);
    for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + next(10));
    // Without whole digits a point and at least one digit are forced, so the text is never just
    // "-" or "e5". With whole = 3 and fraction = 0 it stays a plain integer such as "123".
    if (fraction > 0 || whole == 0) text += '.';
    for (int d = 0; d < std::max(fraction, whole == 0 ? 1 : 0); ++d) {
      text += static_cast<char>('0' + next(10));
    }
    // Exponents run from -25 to 24, on both sides of 22: 1e22 is the largest power of ten that a
    // double holds exactly.
    if (next(5) == 0) text += "e" + std::to_string(next(50) - 25);
    rows.push_back(text);
  }
  for (const std::string& text : rows) {
    const double expected = std::strtod(text.c_str(), nullptr);
    const auto v = parseNumber(text);
    if (std::fabs(expected) > 1e9) continue;  // past the magnitude a scene may use
    ASSERT_TRUE(v) << text;
    // A negative zero from strtod is expected as plain 0. Since == cannot tell the two zeros
    // apart, the sign bit is checked on its own below.
    EXPECT_EQ(*v, expected == 0 ? 0.0 : expected) << text;
    EXPECT_FALSE(std::signbit(*v) && *v == 0) << text;
  }
}

TEST(SvgNumber, MalformedRows) {
  // Several of these are numbers to strtod ("nan", "inf", "0x10"), so the parser has to be
  // stricter than the C library. "2000000000" is well formed but past the 1e9 limit, while 1e9
  // itself is a valid row above.
  for (const char* text :
       {"",   " ",    "abc", "1.2.3", "nan", "NaN", "inf", "-inf",         "1e999",      "--1",
        "1x", "0x10", "1e",  ".",     "+",   "1 2", "1,",  "1e9999999999", "2000000000", "\x01"}) {
    EXPECT_FALSE(parseNumber(text)) << text;
  }
}

TEST(SvgNumber, LengthsAndPercentages) {
  EXPECT_EQ(parseLength("10px"), 10);
  EXPECT_EQ(parseLength("10"), 10);
  EXPECT_FALSE(parseLength("10mm"));
  EXPECT_FALSE(parseLength("10%"));
  EXPECT_FALSE(parseLength("px"));
  // A percentage comes back as a fraction, 50 / 100 = 0.5, while a number without the sign is left
  // as it is. The sign must touch the digits.
  EXPECT_EQ(parseNumberOrPercent("50%"), 0.5);
  EXPECT_EQ(parseNumberOrPercent("0.25"), 0.25);
  EXPECT_FALSE(parseNumberOrPercent("50 %"));
  // Numbers may be parted by spaces, by one comma, or by both. A doubled or trailing comma fails
  // the whole list instead of standing for a zero.
  EXPECT_EQ(parseNumberList("1,2 3 , 4"), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_FALSE(parseNumberList("1,2,"));
  EXPECT_FALSE(parseNumberList("1,,2"));
  EXPECT_EQ(parseInteger("12", 1, 100), 12);
  EXPECT_FALSE(parseInteger("0", 1, 100));
  EXPECT_FALSE(parseInteger("-1", 1, 100));
  // The form counts as well as the value: "1.0" is whole and within the bounds, yet is refused.
  // The row after it is too large for 32 bits and must not wrap into range.
  EXPECT_FALSE(parseInteger("1.0", 1, 100));
  EXPECT_FALSE(parseInteger("99999999999999", 1, 100));
}

TEST(SvgPath, Commands) {
  // Curves all come out as cubics. Q3 3 6 0 from (0,0) puts its controls two thirds of the way to
  // (3,3): (2,2) and (4,2). T then mirrors (3,3) about (6,0) to (9,-3), which gives (8,-2) and
  // (10,-2). S mirrors the last cubic control, (3,4) about (5,6) to (7,8), or uses the current
  // point when no cubic came before. Drawing on after Z adds a MoveTo back to the subpath's start.
  // An arc with a zero radius is a line, and one that ends where it starts adds nothing.
  const std::pair<const char*, const char*> rows[] = {
      {"", ""},
      {"  ", ""},
      {"M10 20 L30 40", "M10,20 L30,40"},
      {"M10,20 30,40 50,60", "M10,20 L30,40 L50,60"},
      {"m10 10 20 0 0 20z", "M10,10 L30,10 L30,30 Z"},
      {"M0 0H10V10h-5v-5", "M0,0 L10,0 L10,10 L5,10 L5,5"},
      {"M0 0C1 2 3 4 5 6S9 10 11 12", "M0,0 C1,2 3,4 5,6 C7,8 9,10 11,12"},
      {"M0 0c1 2 3 4 5 6s4 4 6 6", "M0,0 C1,2 3,4 5,6 C7,8 9,10 11,12"},
      {"M0 0S1 1 2 2", "M0,0 C0,0 1,1 2,2"},
      {"M0 0Q3 3 6 0T12 0", "M0,0 C2,2 4,2 6,0 C8,-2 10,-2 12,0"},
      {"M0 0q3 3 6 0t6 0", "M0,0 C2,2 4,2 6,0 C8,-2 10,-2 12,0"},
      {"M0 0T6 0", "M0,0 C0,0 2,0 6,0"},
      {"M0 0L10 0Z L5 5", "M0,0 L10,0 Z M0,0 L5,5"},
      {"M5 5l5 0zl0 5", "M5,5 L10,5 Z M5,5 L5,10"},
      {"M-1-2.5.5.5", "M-1,-2.5 L0.5,0.5"},
      {"M1e1 2E0", "M10,2"},
      {"M0,0 L1,1 M5,5 L6,6", "M0,0 L1,1 M5,5 L6,6"},
      {"M0 0 A0 10 0 0 1 20 0", "M0,0 L20,0"},
      {"M0 0 A10 10 0 0 1 0 0", "M0,0"},
  };
  for (const auto& [d, expected] : rows) {
    std::string error;
    const auto path = parsePathData(d, error);
    ASSERT_TRUE(path) << d << ": " << error;
    EXPECT_EQ(describe(*path), expected) << d;
  }
}

TEST(SvgPath, ArcsBecomeCubicsThroughTheRightSide) {
  // A half circle from (0,0) to (20,0), centre (10,0): sweep 1 passes over the top (y < 0).
  for (const char* d : {"M0 0 A10 10 0 0 1 20 0", "M0 0a10 10 0 0120 0", "M0,0A10,10,0,0,1,20,0",
                        "M0 0 A1 1 0 0 1 20 0" /* radii grow to fit */}) {
    std::string error;
    const auto path = parsePathData(d, error);
    ASSERT_TRUE(path) << d << ": " << error;
    // The points are one for M and three for each cubic, so points[3] is where the first quarter
    // ends: the top of the circle, (10,-10). In the row with "0120" the two flags are written
    // without a gap: 0, 1, then x = 20.
    ASSERT_EQ(path->verbs.size(), 3u) << d;  // M and two quarter arcs
    EXPECT_EQ(path->verbs[1], PathVerb::CubicTo);
    EXPECT_NEAR(path->points[3].x, 10, 1e-9) << d;
    EXPECT_NEAR(path->points[3].y, -10, 1e-9) << d;
    // The end point is compared with == and no tolerance: it has to be the one written in the
    // text, so that what follows starts exactly there.
    EXPECT_EQ(path->points.back(), (Point{20, 0})) << d;
  }
  std::string error;
  const auto below = parsePathData("M0 0 A10 10 0 0 0 20 0", error);
  ASSERT_TRUE(below);
  EXPECT_NEAR(below->points[3].y, 10, 1e-9);
  // The large arc of a circle of radius 10 through two points 10 apart goes the long way round.
  const auto large = parsePathData("M0 0 A10 10 0 1 1 10 0", error);
  ASSERT_TRUE(large);
  // A chord as long as the radius spans 60 degrees, so the long way is 300 degrees. At 90 degrees
  // or less per cubic that takes four, plus the M.
  EXPECT_EQ(large->verbs.size(), 5u);
  const Rect box = large->controlBounds();
  // The centre lies about 8.66 from the chord, so the long arc is about 18.66 high and the short
  // one only about 1.34. A bound of 15 tells them apart.
  EXPECT_GT(box.height(), 15);
}

TEST(SvgPath, MalformedRows) {
  for (const char* d :
       {"L10 10", "10 10", "M10", "M10 10 L", "M10 10 X5", "M 10,,10", "M10 10Z5",
        "M1 1 A1 1 0 2 1 3 3", "M1 1,", "Mnan 1", "M1e999 1", "M,1 1", "M1 1 L2 2,",
        "M1 1 C1 2 3 4 5", "M1 1 A1 1 0 0", "m1 1 h", "M1 1 L 2e 3", "M1 1 Z,", "\x7f"}) {
    // A new string for each row, so a message left by an earlier row cannot pass the check below.
    std::string error;
    EXPECT_FALSE(parsePathData(d, error)) << d;
    EXPECT_FALSE(error.empty()) << d;
  }
}

TEST(SvgTransform, Rows) {
  // The six numbers are a, b, c, d, e, f, with x' = ax + cy + e and y' = bx + dy + f. In a list
  // the rightmost transform acts first: in scale(2)translate(5) the 5 is doubled to 10. rotate(90
  // 10 10) takes the origin to (-10,-10), turns it to (10,-10) and moves it back to (20,0).
  const std::pair<const char*, Matrix> rows[] = {
      {"", Matrix{}},
      {"translate(10)", Matrix{1, 0, 0, 1, 10, 0}},
      {"translate(10,20) scale(2)", Matrix{2, 0, 0, 2, 10, 20}},
      {"translate(1,2),scale(3)", Matrix{3, 0, 0, 3, 1, 2}},
      {"scale(2,3)", Matrix{2, 0, 0, 3, 0, 0}},
      {"scale(-1 1)", Matrix{-1, 0, 0, 1, 0, 0}},
      {"rotate(90)", Matrix{0, 1, -1, 0, 0, 0}},
      {"rotate(-270)", Matrix{0, 1, -1, 0, 0, 0}},
      {"rotate(180)", Matrix{-1, 0, 0, -1, 0, 0}},
      {"rotate(90 10 10)", Matrix{0, 1, -1, 0, 20, 0}},
      {"matrix(1 2 3 4 5 6)", Matrix{1, 2, 3, 4, 5, 6}},
      {" matrix( 1,2 , 3 4,5,6 ) ", Matrix{1, 2, 3, 4, 5, 6}},
      {"scale(2)translate(5)", Matrix{2, 0, 0, 2, 10, 0}},
  };
  for (const auto& [text, expected] : rows) {
    std::string error;
    const auto m = parseTransform(text, error);
    ASSERT_TRUE(m) << text << ": " << error;
    // Quarter turns are compared with == as well, so they need true zeros: std::cos of a double
    // near pi/2 gives about 6e-17.
    EXPECT_EQ(*m, expected) << text;
  }
  std::string error;
  const auto skewX = parseTransform("skewX(45)", error);
  ASSERT_TRUE(skewX);
  EXPECT_NEAR(skewX->c, 1, 1e-12);
  EXPECT_EQ(skewX->b, 0);
  const auto skewY = parseTransform("skewY(45)", error);
  ASSERT_TRUE(skewY);
  EXPECT_NEAR(skewY->b, 1, 1e-12);
  const auto turn = parseTransform("rotate(30)", error);
  ASSERT_TRUE(turn);
  EXPECT_NEAR(turn->a, std::sqrt(3) / 2, 1e-12);
  EXPECT_NEAR(turn->b, 0.5, 1e-12);
}

TEST(SvgTransform, MalformedRows) {
  // Argument counts are strict: rotate takes one or three, never two. skewX(90) is well formed,
  // but its tangent has no finite value.
  for (const char* text :
       {"translate(", "translate(1,2", "rotate(1,2)", "foo(1)", "matrix(1,2,3)", "scale()",
        "translate(1,)", "translate(1) ,", "translate(nan)", "translate 1 2", "(1)",
        "translate(1 2 3)", "skewX(90)", "matrix(1,2,3,4,5,6,7)", "translate(1)x"}) {
    std::string error;
    EXPECT_FALSE(parseTransform(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(SvgColor, Rows) {
  // A short hex digit is doubled, so f is ff = 255. Channels are clamped, 300 to 255 and -5 to 0,
  // and 50% is 127.5, rounded up to 128.
  const std::pair<const char*, Color> rows[] = {
      {"#f00", {255, 0, 0}},
      {"#FF8000", {255, 128, 0}},
      {"#0a0B0c", {10, 11, 12}},
      {"rgb(255, 128, 0)", {255, 128, 0}},
      {"rgb(100%,50%,0%)", {255, 128, 0}},
      {"red", {255, 0, 0}},
      {"White", {255, 255, 255}},
      {"rgb(300,-5,0)", {255, 0, 0}},
      {" navy ", {0, 0, 128}},
      {"RGB(1,2,3)", {1, 2, 3}},
  };
  for (const auto& [text, expected] : rows) {
    const auto c = parseColor(text);
    ASSERT_TRUE(c) << text;
    EXPECT_EQ(*c, expected) << text;
  }
  // One rgb() may not mix percentages with numbers. "none" is refused here because it is a paint
  // and not a colour; parsePaint takes it.
  for (const char* text :
       {"#ff", "#ggg", "rgb(1,2)", "rgb(1,2,3", "rgb(10%,2,3)", "blurple", "#fff0", "",
        "rgba(1,2,3,0.5)", "rgb(1 2 3)", "#", "rgb(nan,1,2)", "none", "currentColor"}) {
    EXPECT_FALSE(parseColor(text)) << text;
  }
}

TEST(SvgPaint, Rows) {
  std::string error;
  EXPECT_EQ(parsePaint("none", error)->kind, PaintValue::Kind::None);
  EXPECT_EQ(parsePaint("#fff", error)->kind, PaintValue::Kind::Color);
  // The reference is kept without quotes or "#". A fallback after the url must itself be a valid
  // paint, but the kind stays Url.
  for (const char* text : {"url(#g)", "url('#g')", "url(\"#g\")", "url(#g) none", "url(#g) #fff"}) {
    const auto paint = parsePaint(text, error);
    ASSERT_TRUE(paint) << text;
    EXPECT_EQ(paint->kind, PaintValue::Kind::Url) << text;
    EXPECT_EQ(paint->ref, "g") << text;
  }
  for (const char* text : {"currentColor", "url(http://example.com/a.svg#g)", "url(g)", "url(#g",
                           "url(#)", "url(#g) bogus", "bogus"}) {
    // The string is shared by all rows, so it is emptied first; an old message would otherwise
    // satisfy the check.
    error.clear();
    EXPECT_FALSE(parsePaint(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(SvgStyle, Declarations) {
  auto d = parseStyleAttribute("fill:#f00;stroke : none");
  ASSERT_TRUE(d);
  ASSERT_EQ(d->size(), 2u);
  EXPECT_EQ((*d)[1].name, "stroke");
  EXPECT_EQ((*d)[1].value, "none");
  // Empty declarations, from a doubled or a trailing semicolon, are skipped and not counted.
  d = parseStyleAttribute("a:b;;c:d;");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->size(), 2u);
  d = parseStyleAttribute("font-family:'Sans, Bold';font-size:12px");
  ASSERT_TRUE(d);
  EXPECT_EQ((*d)[0].value, "'Sans, Bold'");
  EXPECT_FALSE(parseStyleAttribute("fill #f00"));
  // An empty attribute is a success with nothing in it, unlike the row above, where a missing
  // colon fails the parse.
  EXPECT_TRUE(parseStyleAttribute(""));
}

}  // namespace
}  // namespace platform::svg
