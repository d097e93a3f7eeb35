// The scene builder on small fixture files: structure (frames, buttons, names, visibility,
// transforms) and paint (inheritance, opacity, gradients); a read in pieces against one at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "platform/scene/scene_copy.hpp"
#include "platform/scene/scene_reader.hpp"

namespace platform {
namespace {

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string fixture(const std::string& name) {
  return fileText(std::string(DRESSUP_FIXTURES) + "/scene_reader/" + name);
}

std::string problems(const SceneDocument& doc) {
  std::string out;
  for (const Problem& p : doc.problems) {
    out += std::to_string(p.line) + ": " + p.message + (p.fatal ? "" : " (skipped)") + "\n";
  }
  return out;
}

// The tree as text: every node's kind, name, role, look and place, and every shape's paint and
// outline, so that two reads of a file can be compared whole.
void describe(const Node& n, int depth, std::string& out) {
  const Matrix& m = n.fixedMatrix();
  char line[640];
  std::snprintf(line, sizeof line,
                "%*s%d '%s' role %d/%d/%d shown %d frames %d playing %d hold %d sound '%s' "
                "at %g,%g scale %g,%g matrix %g %g %g %g %g %g tint %d,%d,%d line %d",
                depth * 2, "", static_cast<int>(n.kind()), n.name().c_str(),
                static_cast<int>(n.role()), n.roleFrame(), static_cast<int>(n.roleState()),
                n.visible(), n.frameCount(), n.playing(), n.hold(), n.sound().c_str(), n.x(), n.y(),
                n.scaleX(), n.scaleY(), m.a, m.b, m.c, m.d, m.e, m.f, n.tint().r, n.tint().g,
                n.tint().b, n.sourceLine());
  out += line;
  if (const Shape* s = n.shape()) {
    const auto paint = [](const Paint& p) {
      char text[160];
      std::snprintf(text, sizeof text, "%d %d,%d,%d %g %zu", static_cast<int>(p.kind), p.color.r,
                    p.color.g, p.color.b, p.opacity, p.gradient ? p.gradient->stops.size() : 0);
      return std::string(text);
    };
    const Rect& b = s->bounds;
    char text[320];
    std::snprintf(text, sizeof text,
                  " | fill %s rule %d | stroke %s width %g | %zu verbs %zu points"
                  " | box %g %g %g %g",
                  paint(s->fill).c_str(), static_cast<int>(s->fillRule),
                  paint(s->stroke.paint).c_str(), s->stroke.width, s->path.verbs.size(),
                  s->path.points.size(), b.left, b.top, b.right, b.bottom);
    out += text;
  }
  out += "\n";
  for (const auto& child : n.children()) describe(*child, depth + 1, out);
}

std::string described(const SceneDocument& doc) {
  std::string out = problems(doc);
  if (doc.root) describe(*doc.root, 0, out);
  return out;
}

class StructureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = readScene(fixture("structure.svg"));
    ASSERT_TRUE(doc.root) << problems(doc);
  }
  Node& at(const char* path) {
    Node* n = doc.root->find(path);
    EXPECT_TRUE(n) << path;
    static Node missing(NodeKind::Clip);
    return n ? *n : missing;
  }
  SceneDocument doc;
};

TEST_F(StructureTest, OnlyTheTextIsReported) {
  EXPECT_TRUE(doc.ok());
  ASSERT_EQ(doc.problems.size(), 1u) << problems(doc);
  EXPECT_EQ(doc.problems[0].line, 39);
  EXPECT_FALSE(doc.problems[0].fatal);
  EXPECT_EQ(doc.problems[0].message, "unsupported element \"text\" skipped");
}

TEST_F(StructureTest, RootInfo) {
  EXPECT_EQ(doc.info.className, "Test");
  EXPECT_EQ(doc.info.variant, "B");
  EXPECT_EQ(doc.info.music, "theme.wav");
  EXPECT_EQ(doc.info.fps, 30);
  EXPECT_EQ(doc.info.width, 800);  // the viewBox, not the millimetres
  EXPECT_EQ(doc.info.height, 600);
  EXPECT_EQ(doc.root->sourceLine(), 3);
  EXPECT_EQ(doc.root->kind(), NodeKind::Clip);
}

TEST_F(StructureTest, EveryGroupAndShapeIsANode) {
  // sodipodi:namedview, metadata, title, desc and text are no nodes.
  EXPECT_EQ(doc.root->children().size(), 15u);
  EXPECT_EQ(doc.root->children().front()->name(), "clock");
  EXPECT_EQ(doc.root->children().back()->name(), "leaf");
  EXPECT_EQ(at("leaf").kind(), NodeKind::Shape);
  EXPECT_TRUE(at("leaf").shape());
  EXPECT_EQ(at("leaf").sourceLine(), 38);
}

TEST_F(StructureTest, Frames) {
  Node& clock = at("clock");
  EXPECT_EQ(clock.kind(), NodeKind::Clip);
  EXPECT_EQ(clock.frameCount(), 3);
  EXPECT_EQ(clock.currentFrame(), 1);
  EXPECT_FALSE(clock.playing());
  ASSERT_EQ(clock.children().size(), 4u);
  EXPECT_EQ(clock.children()[0]->role(), Role::Child);
  EXPECT_EQ(clock.children()[1]->role(), Role::Frame);
  EXPECT_EQ(clock.children()[1]->roleFrame(), 2);
  EXPECT_EQ(clock.children()[2]->roleFrame(), 1);
  EXPECT_EQ(at("clock/hand3").kind(), NodeKind::Shape);  // look-up sees through frame groups
  EXPECT_EQ(at("spinner").frameCount(), 2);
  EXPECT_TRUE(at("spinner").playing());
}

TEST_F(StructureTest, Buttons) {
  Node& ok = at("ok");
  EXPECT_EQ(ok.kind(), NodeKind::Button);
  EXPECT_EQ(ok.sound(), "press.wav");
  const ButtonState states[] = {ButtonState::Up, ButtonState::Over, ButtonState::Down,
                                ButtonState::Hit};
  ASSERT_EQ(ok.children().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ok.children()[i]->role(), Role::State);
    EXPECT_EQ(ok.children()[i]->roleState(), states[i]);
  }
  EXPECT_EQ(at("plain").kind(), NodeKind::Button);
  EXPECT_EQ(at("plain").sound(), "");
  EXPECT_EQ(at("plain").children()[0]->role(), Role::Child);
}

TEST_F(StructureTest, Names) {
  EXPECT_TRUE(doc.root->find("label wins"));
  EXPECT_FALSE(doc.root->find("g1"));
  EXPECT_TRUE(doc.root->find("idOnly"));
  EXPECT_EQ(doc.root->children()[6]->name(), "");
}

TEST_F(StructureTest, Visibility) {
  EXPECT_FALSE(at("hiddenStyle").visible());
  EXPECT_FALSE(at("hiddenAttr").visible());
  EXPECT_TRUE(at("hiddenAttr/insideHidden").visible());  // its own flag; the group hides it
  EXPECT_FALSE(at("hiddenAttr/insideHidden").shownInTree());
  EXPECT_TRUE(at("shown").visible());
  EXPECT_FALSE(at("hiddenLeaf").visible());
  EXPECT_TRUE(at("clock").visible());
}

TEST_F(StructureTest, TranslateAndScaleBecomePositionElseAFixedMatrix) {
  struct Row {
    const char* path;
    double x, y, sx, sy;
    Matrix fixed;
  };
  const Row rows[] = {
      {"clock", 400, 60, 1, 1, {}}, {"scaled", 5, 6, 2, 3, {}},
      {"matrixTS", 7, 8, 2, 2, {}}, {"rotated", 0, 0, 1, 1, {0, 1, -1, 0, 0, 0}},
      {"leaf", 3, 4, 1, 1, {}},     {"idOnly", 0, 0, 1, 1, {}},
  };
  for (const Row& r : rows) {
    Node& n = at(r.path);
    EXPECT_EQ(n.x(), r.x) << r.path;
    EXPECT_EQ(n.y(), r.y) << r.path;
    EXPECT_EQ(n.scaleX(), r.sx) << r.path;
    EXPECT_EQ(n.scaleY(), r.sy) << r.path;
    EXPECT_EQ(n.fixedMatrix(), r.fixed) << r.path;
  }
}

class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = readScene(fixture("paint.svg"));
    ASSERT_TRUE(doc.ok()) << problems(doc);
    EXPECT_TRUE(doc.problems.empty()) << problems(doc);
  }
  const Shape& shape(const char* path) {
    const Node* n = doc.root->find(path);
    static const Shape none;
    EXPECT_TRUE(n && n->shape()) << path;
    return n && n->shape() ? *n->shape() : none;
  }
  SceneDocument doc;
};

TEST_F(PaintTest, InheritedAndOverridden) {
  const Shape& r1 = shape("outer/inner/r1");
  EXPECT_EQ(r1.fill.kind, Paint::Kind::Solid);
  EXPECT_EQ(r1.fill.color, (Color{0, 0, 255}));  // style beats the fill attribute
  EXPECT_DOUBLE_EQ(r1.fill.opacity, 0.25);       // 0.5 of outer times 0.5 of inner
  EXPECT_FALSE(r1.stroke.paint.visible());
  EXPECT_EQ(r1.fillRule, FillRule::EvenOdd);

  const Shape& r2 = shape("outer/r2");
  EXPECT_EQ(r2.fill.color, (Color{0, 255, 0}));
  EXPECT_DOUBLE_EQ(r2.fill.opacity, 0.25);  // fill-opacity 0.5 times opacity 0.5
  EXPECT_EQ(r2.stroke.paint.kind, Paint::Kind::Solid);
  EXPECT_EQ(r2.stroke.paint.color, (Color{0, 0, 0}));
  EXPECT_DOUBLE_EQ(r2.stroke.paint.opacity, 0.5);
  EXPECT_EQ(r2.stroke.width, 3);
  EXPECT_EQ(r2.stroke.join, LineJoin::Round);

  const Shape& d = shape("defaults");
  EXPECT_EQ(d.fill.kind, Paint::Kind::Solid);
  EXPECT_EQ(d.fill.color, (Color{0, 0, 0}));
  EXPECT_EQ(d.fill.opacity, 1);
  EXPECT_EQ(d.stroke.paint.kind, Paint::Kind::None);
  EXPECT_EQ(d.fillRule, FillRule::NonZero);

  const Shape& tri = shape("tri");
  EXPECT_EQ(tri.stroke.cap, LineCap::Square);
  EXPECT_EQ(tri.stroke.miterLimit, 8);
}

TEST_F(PaintTest, Gradients) {
  const Shape& g1 = shape("g1");
  ASSERT_EQ(g1.fill.kind, Paint::Kind::Gradient);
  const Gradient& user = *g1.fill.gradient;
  EXPECT_EQ(user.type, Gradient::Type::Linear);
  EXPECT_FALSE(user.objectBoundingBox);
  EXPECT_EQ(user.x1, 10);
  EXPECT_EQ(user.x2, 90);
  ASSERT_EQ(user.stops.size(), 2u);  // from #base through xlink:href
  EXPECT_EQ(user.stops[0].color, (Color{255, 0, 0}));
  EXPECT_EQ(user.stops[1].offset, 1);
  EXPECT_EQ(user.stops[1].color, (Color{0, 0, 255}));
  EXPECT_EQ(user.stops[1].opacity, 0.5);

  const Gradient& rad = *shape("g2").fill.gradient;
  EXPECT_EQ(rad.type, Gradient::Type::Radial);
  EXPECT_EQ(rad.r, 40);
  EXPECT_EQ(rad.fx, 40);
  EXPECT_EQ(rad.fy, 50);  // defaults to cy
  EXPECT_EQ(rad.transform, Matrix::translate(1, 2));
  ASSERT_EQ(rad.stops.size(), 2u);
  EXPECT_EQ(rad.stops[1].offset, 0.2);  // offsets never go back

  const Gradient& base = *shape("g3").fill.gradient;
  EXPECT_TRUE(base.objectBoundingBox);
  EXPECT_EQ(base.x2, 1);
  EXPECT_EQ(shape("g3").fill.gradient, shape("strokeGroup/e").stroke.paint.gradient);  // shared

  const Shape& g4 = shape("g4");  // one stop paints its colour
  EXPECT_EQ(g4.fill.kind, Paint::Kind::Solid);
  EXPECT_EQ(g4.fill.color, (Color{0, 255, 0}));
  EXPECT_EQ(g4.fill.opacity, 0.5);
  EXPECT_EQ(shape("g5").fill.kind, Paint::Kind::None);  // no stops paint nothing
}

TEST_F(PaintTest, GeometryAndBounds) {
  const Shape& r = shape("defaults");
  EXPECT_EQ(r.bounds.left, 0);
  EXPECT_EQ(r.bounds.right, 10);
  const Shape& c = shape("c");  // stroke 2 with miter joins: the box reaches 1 * miter limit 4
  EXPECT_EQ(c.bounds.left, -4);
  EXPECT_EQ(c.bounds.bottom, 14);
  const Shape& rounded = shape("rounded");
  EXPECT_EQ(rounded.path.verbs.size(), 10u);  // M, four lines, four corners, Z
  EXPECT_TRUE(rounded.covers({10, 5}));
  EXPECT_FALSE(rounded.covers({0.2, 0.2}));  // cut off by the corner
}

TEST(SceneBuilder, RootWithWidthAndHeightOnly) {
  const SceneDocument doc = readScene(
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:dressup='urn:dressup:scene:1' "
      "width='320px' height='240' dressup:class='T'/>");
  EXPECT_TRUE(doc.ok()) << problems(doc);
  EXPECT_EQ(doc.info.width, 320);
  EXPECT_EQ(doc.info.height, 240);
  EXPECT_EQ(doc.info.fps, 24);
}

TEST(SceneBuilder, ViewBoxOriginMovesTheContent) {
  const SceneDocument doc = readScene(
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:dressup='urn:dressup:scene:1' "
      "viewBox='-10 -20 100 50' dressup:class='T'/>");
  ASSERT_TRUE(doc.ok()) << problems(doc);
  EXPECT_EQ(doc.info.width, 100);
  EXPECT_EQ(doc.root->fixedMatrix(), Matrix::translate(10, 20));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Every fixture, cut short and with bytes changed at random (a fixed seed): reading never
// crashes, and a document that reads is a whole tree.
TEST(SceneBuilder, MutatedFilesNeverCrash) {
  std::vector<std::string> files = {fixture("structure.svg"), fixture("paint.svg")};
  std::mt19937 random(12345);
  const std::string bytes =
      "<>/=\"'&;#:.-0123456789eE() \n\x01\xff"
      "MLCQAZ";
  for (const std::string& original : files) {
    for (int round = 0; round < 400; ++round) {
      std::string text = original;
      const int edits = 1 + static_cast<int>(random() % 4);
      for (int e = 0; e < edits; ++e) {
        const std::size_t at = random() % text.size();
        switch (random() % 3) {
          case 0:
            text[at] = bytes[random() % bytes.size()];
            break;
          case 1:
            text.erase(at, 1 + random() % 8);
            break;
          default:
            text.insert(at, 1, bytes[random() % bytes.size()]);
            break;
        }
        if (text.empty()) text = "<";
      }
      if (round % 50 == 0) text.resize(random() % text.size());
      const SceneDocument doc = readScene(text);
      if (doc.ok()) {
        EXPECT_TRUE(doc.root);
      }
    }
  }
}

// A read a step at a time builds what a read at once builds: the same tree, the same problems,
// for the shipped scenes, the fixtures and files that fail at each stage of the read.
// The shipped scenes and the two fixtures, by name.
std::vector<std::pair<std::string, std::string>> shippedAndFixtures() {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& e : std::filesystem::directory_iterator(DRESSUP_SCENES)) {
    if (e.path().extension() == ".svg") {
      files.emplace_back(e.path().filename().string(), fileText(e.path()));
    }
  }
  EXPECT_GT(files.size(), 5u);
  files.emplace_back("structure.svg", fixture("structure.svg"));
  files.emplace_back("paint.svg", fixture("paint.svg"));
  return files;
}

TEST(SceneReadInPieces, BuildsWhatAReadAtOnceBuilds) {
  std::vector<std::pair<std::string, std::string>> files = shippedAndFixtures();
  const std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:dressup="urn:dressup:scene:1" )"
      R"(width="100" height="50" dressup:class="Probe">)";
  for (const char* body : {
           "",                                                       // nothing inside
           "<g><g><g/></g><rect width='1' height='1'/></g><text/>",  // nesting, a skipped element
           "<g id='c'><g dressup:frame='2'/><g dressup:frame='2'/></g>",  // frames out of order
           "<rect fill='url(#none)' width='1' height='1'/><path d='M 0 0 L'/>",  // bad paint, path
           "<g dressup:playing='true'/><circle r='-1'/>",  // errors after the walk began
       }) {
    files.emplace_back(body, svg + body + "</svg>");
  }
  files.emplace_back("not svg", "<html/>");
  files.emplace_back("malformed", "<svg><g></svg>");
  files.emplace_back("empty", " \n");

  for (const auto& [name, bytes] : files) {
    const std::string atOnce = described(readScene(bytes));
    SceneRead read(bytes);
    int calls = 1;
    while (!read.advance([] { return false; })) ++calls;
    EXPECT_EQ(described(read.take()), atOnce) << name;
    if (name.ends_with("f.svg")) {
      EXPECT_GT(calls, 1000) << name << ": read in pieces";
    }
  }
}

// A scene kept as read and copied is the read again: the same tree, clips on the same frames and
// playing, the very shapes; changes to a copy leave the kept scene as read.
TEST(SceneCopy, IsTheReadAgain) {
  std::vector<std::pair<std::string, std::string>> files = shippedAndFixtures();
  files.emplace_back("not svg", "<html/>");
  std::function<void(const Node&, const Node&)> sameState = [&](const Node& a, const Node& b) {
    ASSERT_EQ(a.children().size(), b.children().size());
    EXPECT_EQ(a.currentFrame(), b.currentFrame()) << a.name();
    EXPECT_EQ(a.playingInside(), b.playingInside()) << a.name();
    EXPECT_EQ(a.pressed(), b.pressed()) << a.name();
    EXPECT_EQ(a.shape(), b.shape()) << a.name();
    EXPECT_NE(&a, &b);
    for (std::size_t i = 0; i < a.children().size(); ++i) {
      sameState(*a.children()[i], *b.children()[i]);
    }
  };
  for (const auto& [name, bytes] : files) {
    auto kept = std::make_shared<const KeptScene>(readScene(bytes));
    const std::string asRead = described(kept->doc);
    SceneDocument copy = copyScene(kept);
    EXPECT_EQ(described(copy), asRead) << name;
    if (!copy.root) continue;
    sameState(*kept->doc.root, *copy.root);
    auto toggle = [&] {
      for (const auto& child : copy.root->children()) child->setVisible(!child->visible());
    };
    toggle();
    EXPECT_EQ(described(kept->doc), asRead) << name;
    toggle();
    // The shapes outlive the kept scene while a copy holds them.
    kept.reset();
    EXPECT_EQ(described(copy), asRead) << name;
  }
}

// Limits stop the read before anything is built, in pieces as at once.
TEST(SceneReadInPieces, ALimitStopsTheReadInItsFirstStep) {
  SceneLimits limits;
  limits.maxElements = 3;
  SceneRead read("<svg width='1' height='1'><g/><g/><g/><g/></svg>", limits);
  EXPECT_TRUE(read.advance([] { return false; }));
  const SceneDocument doc = read.take();
  EXPECT_FALSE(doc.root);
  EXPECT_EQ(problems(doc), "1: more than 3 elements\n");
}

}  // namespace
}  // namespace platform
