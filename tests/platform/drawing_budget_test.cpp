// The work one scene file may cause: gradient chains and stops, and the drawing budget of its
// costliest frame. Small files against small limits show each limit; the shipped scenes show
// the headroom the real limits leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/scene/scene_budget.hpp"
#include "platform/scene/scene_reader.hpp"

namespace platform {
namespace {

// A scene of 100 x 100 units with `body` on one line of its own (line 2).
std::string scene(const std::string& body) {
  return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:dressup='urn:dressup:scene:1' "
         "viewBox='0 0 100 100' dressup:class='T'>\n" +
         body + "\n</svg>";
}

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string fatalProblems(const SceneDocument& doc) {
  std::string out;
  for (const Problem& p : doc.problems) {
    if (p.fatal) out += std::to_string(p.line) + ": " + p.message + "\n";
  }
  return out;
}

// Limits small enough for a few shapes to pass them; the placement limits as shipped.
SceneLimits smallLimits() {
  SceneLimits l;
  l.referenceWidth = 200;
  l.referenceHeight = 200;  // two pixels to a unit
  l.maxSegments = 100;
  l.maxEdgeRows = 2000;
  l.maxEdgesPerRow = 16;
  l.maxDraws = 10;
  l.maxCanvases = 3;
  l.maxStopsDrawn = 12;
  l.maxGradientReferences = 3;
  l.maxStopsPerGradient = 5;
  return l;
}

const std::string kStops = "<stop offset='0'/><stop offset='1' stop-color='#fff'/>";

struct Case {
  const char* what;
  std::string body;
  const char* message;  // expected in the one problem; nullptr: none
  int line = 2;         // 1 (the root) when no one shape holds a large share
};

TEST(DrawingBudget, EachLimitGivesOneProblemAtItsLine) {
  const std::string rect = "<rect width='100' height='100' fill='#f00' fill-opacity='0.5'/>";
  const std::string tiny = "<rect width='1' height='1'/>";
  const Case cases[] = {
      {"within every limit", repeated(rect, 3), nullptr},
      {"a shape far outside", "<rect x='550' width='10' height='10'/>", "reaches 4.6 design sizes"},
      {"a stroke whose width reaches far out",
       "<path d='M50 50 L60 50' stroke='#000' stroke-width='2000'/>", "design sizes beyond"},
      {"a matrix that throws the shape far out", "<g transform='scale(1000)'>" + tiny + "</g>",
       "design sizes beyond"},
      {"a gradient too fine to draw",
       "<linearGradient id='g' gradientTransform='scale(1e-6)'>" + kStops +
           "</linearGradient><rect width='1' height='1' fill='url(#g)'/>",
       "drawn too fine: 2e-06 pixels to its unit over 200x200"},
      {"a gradient far from its shape",
       "<linearGradient id='g' gradientTransform='translate(1e5 0)'>" + kStops +
           "</linearGradient><rect width='10' height='10' fill='url(#g)'/>",
       "units of its gradient from the gradient's origin"},
      {"a gradient squeezed in one direction",
       "<linearGradient id='g' gradientUnits='userSpaceOnUse' gradientTransform='scale(1 1e-7)'>" +
           kStops + "</linearGradient><rect width='10' height='10' fill='url(#g)'/>",
       "drawn too fine"},
      {"edges crowding one row", "<path d='M0 0" + repeated(" L1 0 L0 20", 9) + "'/>",
       "crosses one pixel row with 19 edges"},
      {"too many segments", "<path d='M0 0" + repeated(" l0.5 0.5", 101) + "'/>",
       "102 outline segments"},
      {"too many draws", repeated(tiny, 11), "11 fills and strokes", 1},
      {"overdraw", repeated(rect, 4), "4 design areas"},
      {"edges crossing too many rows", repeated("<rect width='1' height='100'/>", 6),
       "2412 pixel rows crossed by edges"},
      {"too many stops drawn",
       "<linearGradient id='g'>" + repeated(kStops, 2) + "</linearGradient>" +
           repeated("<rect width='10' height='10' fill='url(#g)'/>", 4),
       "16 gradient stops"},
      {"hidden shapes count: the game may show them",
       "<g display='none'>" + repeated(tiny, 11) + "</g>", "11 fills and strokes", 1},
      {"only the costliest frame of a clip counts",
       "<g><g dressup:frame='1'>" + repeated(tiny, 8) + "</g><g dressup:frame='2'>" +
           repeated(tiny, 8) + "</g><g dressup:frame='3'>" + tiny + "</g></g>",
       nullptr},
      {"the costliest state of a button counts",
       "<g dressup:kind='button'><g dressup:state='up'>" + repeated(tiny, 6) +
           "</g><g dressup:state='down'>" + repeated(tiny, 11) + "</g></g>",
       "11 fills and strokes", 1},
      {"a shape that paints nothing costs nothing",
       repeated("<rect width='1' height='1' "
                "fill='none'/>",
                50),
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SceneDocument doc = readScene(scene(c.body), smallLimits());
    if (!c.message) {
      EXPECT_TRUE(doc.ok()) << fatalProblems(doc);
      continue;
    }
    ASSERT_EQ(doc.problems.size(), 1u) << fatalProblems(doc);
    EXPECT_EQ(doc.problems[0].line, c.line);
    EXPECT_TRUE(doc.problems[0].fatal);
    EXPECT_NE(doc.problems[0].message.find(c.message), std::string::npos)
        << doc.problems[0].message;
  }
}

TEST(DrawingBudget, DesignSizeIsBoundedAsAWindowIs) {
  for (const char* box : {"0 0 0.5 10", "0 0 10 20000", "0 0 16385 1"}) {
    SCOPED_TRACE(box);
    const SceneDocument doc =
        readScene(std::string("<svg xmlns='http://www.w3.org/2000/svg' "
                              "xmlns:dressup='urn:dressup:scene:1' dressup:class='T' viewBox='") +
                  box + "'/>");
    EXPECT_FALSE(doc.ok());
    EXPECT_NE(fatalProblems(doc).find("is not from 1 to 16384 units a side"), std::string::npos)
        << fatalProblems(doc);
  }
  EXPECT_TRUE(readScene(scene("")).ok());
}

TEST(GradientChains, DepthIsBoundedAndBrokenLinksReportOnce) {
  // g0 has the stops; gN refers to g(N-1).
  auto chain = [](int links) {
    std::string body = "<linearGradient id='g0' x2='0.5'>" + kStops + "</linearGradient>";
    for (int i = 1; i <= links; ++i) {
      body += "\n<linearGradient id='g" + std::to_string(i) + "' href='#g" + std::to_string(i - 1) +
              "'/>";
    }
    return body + "\n<rect width='10' height='10' fill='url(#g" + std::to_string(links) + ")'/>";
  };
  {
    const SceneDocument doc = readScene(scene(chain(3)), smallLimits());
    ASSERT_TRUE(doc.ok()) << fatalProblems(doc);
    const Gradient& g = *doc.root->children().back()->shape()->fill.gradient;
    EXPECT_EQ(g.x2, 0.5);  // inherited through three references
    EXPECT_EQ(g.stops.size(), 2u);
  }
  {
    // Only the first gradient past the depth is reported, though every one above it fails too.
    const SceneDocument doc = readScene(scene(chain(6)), smallLimits());
    EXPECT_EQ(fatalProblems(doc), "6: gradient references nest more than 3 deep\n");
  }
  {
    const SceneDocument doc =
        readScene(scene("<linearGradient id='a' href='#b'/><linearGradient id='c' href='#a'/>"
                        "<linearGradient id='b' href='#a'/><linearGradient id='d' href='#nowhere'/>"
                        "<linearGradient id='e' href='#d'/>"),
                  smallLimits());
    EXPECT_EQ(fatalProblems(doc),
              "2: gradient reference cycle through #a\n"
              "2: gradient href \"#nowhere\" names no gradient of this file\n");
  }
}

TEST(GradientChains, BorrowedStopsAreSharedAndBounded) {
  const SceneDocument doc =
      readScene(scene("<linearGradient id='s'>" + kStops +
                      "</linearGradient><linearGradient id='a' href='#s' x1='0.2'/>"
                      "<radialGradient id='b' href='#a' r='0.3'/>"
                      "<rect width='10' height='10' fill='url(#a)' stroke='url(#b)'/>"),
                smallLimits());
  ASSERT_TRUE(doc.ok()) << fatalProblems(doc);
  const Shape& shape = *doc.root->children().back()->shape();
  const Gradient& a = *shape.fill.gradient;
  const Gradient& b = *shape.stroke.paint.gradient;
  EXPECT_EQ(a.x1, 0.2);
  EXPECT_EQ(b.r, 0.3);
  EXPECT_EQ(b.cx, 0.5);  // no coordinate comes from a gradient of the other type
  EXPECT_TRUE(a.stops.sharedWith(b.stops));

  const SceneDocument many =
      readScene(scene("<linearGradient id='s'>" + repeated(kStops, 3) +
                      "</linearGradient><rect width='1' height='1' fill='url(#s)'/>"),
                smallLimits());
  EXPECT_EQ(fatalProblems(many), "2: gradient with more than 5 stops\n");
}

TEST(GradientChains, WritingToAShareGivesItItsOwnStops) {
  StopList original{{0, {1, 2, 3}, 1}, {1, {4, 5, 6}, 1}};
  StopList copy = original;
  ASSERT_TRUE(copy.sharedWith(original));
  for (GradientStop& stop : copy) stop.color = {9, 9, 9};
  EXPECT_FALSE(copy.sharedWith(original));
  EXPECT_EQ(original[0].color, (Color{1, 2, 3}));
  EXPECT_EQ(copy[1].color, (Color{9, 9, 9}));
}

// The shipped scenes and the house advert keep at least half of every limit free, so the art can
// grow; the figures are printed for the record.
TEST(DrawingBudget, ShippedScenesKeepHeadroom) {
  namespace fs = std::filesystem;
  const SceneLimits limits;
  std::vector<fs::path> files;
  for (const char* dir : {"", "ads"}) {
    for (const auto& e : fs::directory_iterator(fs::path(DRESSUP_SCENES) / dir)) {
      if (e.path().extension() == ".svg") files.push_back(e.path());
    }
  }
  ASSERT_GE(files.size(), 12u);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const SceneDocument doc = readScene(bytes.str(), limits);
    ASSERT_TRUE(doc.ok()) << fatalProblems(doc);
    const DrawingBudget b = measureDrawing(*doc.root, doc.info, limits);
    const DrawingWork& w = b.work;
    std::printf(
        "%-14s segments %7.0f  edge rows %8.0f  row %3.0f  draws %5.0f  areas %5.2f  "
        "stops %4.0f  reach %.3f  gradients x%.0f\n",
        file.filename().c_str(), w.segments, w.edgeRows, b.crowdedRow, w.draws, w.canvases,
        w.stopsDrawn, b.farthestReach, b.gradientHeadroom);
    EXPECT_LE(w.segments, limits.maxSegments / 2);
    EXPECT_LE(w.edgeRows, limits.maxEdgeRows / 2);
    EXPECT_LE(b.crowdedRow, limits.maxEdgesPerRow / 2);
    EXPECT_LE(w.draws, limits.maxDraws / 2);
    EXPECT_LE(w.canvases, limits.maxCanvases / 2);
    EXPECT_LE(w.stopsDrawn, limits.maxStopsDrawn / 2);
    EXPECT_LE(b.farthestReach, limits.extentMargin / 2);
    EXPECT_GE(b.gradientHeadroom, 2);
  }
}

}  // namespace
}  // namespace platform
