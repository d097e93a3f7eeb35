// Hit testing on small scenes: fill rules, what is on top, hidden subtrees, frames, button hit
// areas, strokes, transforms, and which node a click targets.
#include <gtest/gtest.h>

#include "platform/hit_test.hpp"
#include "platform/scene/scene_reader.hpp"

namespace platform {
namespace {

std::unique_ptr<Node> scene(const std::string& body) {
  SceneDocument doc = readScene(
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:dressup='urn:dressup:scene:1' "
      "viewBox='0 0 400 400' dressup:class='T'>" +
      body + "</svg>");
  EXPECT_TRUE(doc.ok());
  for (const Problem& p : doc.problems) ADD_FAILURE() << p.line << ": " << p.message;
  return std::move(doc.root);
}

// The target's name, or `none`.
std::string hit(Node& top, double x, double y) {
  Node* n = hitTest(top, {x, y});
  return n ? (n == &top ? "top" : n->name()) : "none";
}

TEST(HitTest, FillRules) {
  const auto root = scene(
      "<g id='evenodd'><path fill-rule='evenodd' d='M0 0H100V100H0Z M25 25H75V75H25Z'/></g>"
      "<g id='nonzero' transform='translate(100,0)'><path d='M0 0H100V100H0Z M25 "
      "25H75V75H25Z'/></g>"
      "<g id='wound' transform='translate(200,0)'><path d='M0 0H100V100H0Z M25 "
      "25V75H75V25Z'/></g>");
  const struct {
    double x, y;
    const char* target;
  } rows[] = {
      {10, 10, "evenodd"},  {50, 50, "none"},  // the hole
      {110, 10, "nonzero"}, {150, 50, "nonzero"}, {210, 10, "wound"},
      {250, 50, "none"},  // drawn the other way round: a hole under nonzero too
      {350, 50, "none"},    {-1, 50, "none"},
  };
  for (const auto& r : rows) EXPECT_EQ(hit(*root, r.x, r.y), r.target) << r.x << "," << r.y;
}

TEST(HitTest, TopmostWins) {
  const auto root = scene(
      "<g id='below'><rect width='100' height='100'/></g>"
      "<g id='above'><rect x='50' y='50' width='100' height='100'/></g>"
      "<g id='ghost'><rect width='400' height='400' fill='none'/></g>");
  EXPECT_EQ(hit(*root, 75, 75), "above");
  EXPECT_EQ(hit(*root, 25, 25), "below");
  EXPECT_EQ(hit(*root, 125, 125), "above");
  EXPECT_EQ(hit(*root, 300, 300), "none");  // no fill and no stroke covers nothing
}

TEST(HitTest, HiddenNodesAndTheirInsidesTakeNoClicks) {
  const auto root = scene(
      "<g id='below'><rect width='100' height='100'/></g>"
      "<g id='cover' style='display:none'><g id='inner'><rect width='100' height='100'/></g></g>"
      "<g id='leafHidden'><rect width='50' height='50' display='none'/></g>");
  EXPECT_EQ(hit(*root, 25, 25), "below");
  root->find("cover")->setVisible(true);
  EXPECT_EQ(hit(*root, 25, 25), "inner");
  root->find("cover/inner")->setVisible(false);
  EXPECT_EQ(hit(*root, 25, 25), "below");
  root->setVisible(false);
  EXPECT_EQ(hit(*root, 25, 25), "none");
}

TEST(HitTest, OnlyTheCurrentFrameTakesClicks) {
  const auto root = scene(
      "<g id='clip'>"
      "<rect id='always' x='200' width='10' height='10'/>"
      "<g dressup:frame='1'><rect width='100' height='100'/></g>"
      "<g dressup:frame='2'><rect x='100' width='100' height='100'/></g>"
      "</g>");
  Node& clip = *root->find("clip");
  EXPECT_EQ(hit(*root, 50, 50), "clip");  // a frame group is never the target
  EXPECT_EQ(hit(*root, 150, 50), "none");
  EXPECT_EQ(hit(*root, 205, 5), "clip");
  clip.gotoAndStop(2);
  EXPECT_EQ(hit(*root, 50, 50), "none");
  EXPECT_EQ(hit(*root, 150, 50), "clip");
}

TEST(HitTest, ButtonHitArea) {
  const auto root = scene(
      "<g id='withHit' dressup:kind='button'>"
      "<g dressup:state='up'><rect width='10' height='10'/></g>"
      "<g dressup:state='hit'><rect width='50' height='50'/></g>"
      "<rect id='decoration' x='300' y='300' width='10' height='10'/>"
      "</g>"
      "<g id='noHit' dressup:kind='button' transform='translate(100,100)'>"
      "<g dressup:state='up'><rect width='10' height='10'/></g>"
      "<g dressup:state='over'><rect x='20' width='10' height='10'/></g>"
      "<g dressup:state='down'><rect x='40' width='10' height='10'/></g>"
      "<g id='face'><g id='eye'><rect x='60' width='10' height='10'/></g></g>"
      "</g>");
  EXPECT_EQ(hit(*root, 30, 30), "withHit");  // the hit area, never drawn, takes the click
  EXPECT_EQ(hit(*root, 5, 5), "withHit");
  EXPECT_EQ(hit(*root, 305, 305), "none");   // with a hit area, nothing else takes clicks
  EXPECT_EQ(hit(*root, 105, 105), "noHit");  // up
  EXPECT_EQ(hit(*root, 125, 105), "none");   // over is ignored
  EXPECT_EQ(hit(*root, 145, 105), "none");   // down is drawn only while pressed
  EXPECT_EQ(hit(*root, 165, 105), "noHit");  // content inside a button targets the button
}

TEST(HitTest, TargetIsTheNearestGroup) {
  const auto root = scene(
      "<rect id='bare' width='10' height='10'/>"
      "<g id='a'><g id='b'><rect id='leaf' x='20' width='10' height='10'/></g></g>"
      "<g dressup:frame='1'><rect id='inFrame' x='40' width='10' height='10'/></g>");
  EXPECT_EQ(hit(*root, 5, 5), "top");  // a leaf right in the top targets the top
  EXPECT_EQ(hit(*root, 25, 5), "b");
  EXPECT_EQ(hit(*root, 45, 5), "top");  // a frame group of the top is no target
  Node& a = *root->find("a");
  EXPECT_EQ(hitTest(a, {25, 5}), root->find("a/b"));
  EXPECT_EQ(hitTest(*root->find("a/b"), {25, 5}), root->find("a/b"));  // directly in top
}

TEST(HitTest, StrokesCoverHalfTheirWidth) {
  const auto root = scene(
      "<g id='line'><path d='M0 100 L200 100' fill='none' stroke='#000' stroke-width='10'/></g>"
      "<g id='ring'><circle cx='300' cy='300' r='50' fill='none' stroke='red' "
      "stroke-width='4'/></g>"
      "<g id='faint'><rect width='10' height='10' x='390' y='0' stroke='red' fill='none' "
      "stroke-opacity='0'/></g>");
  EXPECT_EQ(hit(*root, 100, 104), "line");
  EXPECT_EQ(hit(*root, 100, 106), "none");
  EXPECT_EQ(hit(*root, 350, 300), "ring");
  EXPECT_EQ(hit(*root, 351.9, 300), "ring");
  EXPECT_EQ(hit(*root, 300, 300), "none");
  EXPECT_EQ(hit(*root, 390, 5), "none");  // an invisible stroke covers nothing
}

TEST(HitTest, PointsMapThroughEveryTransform) {
  const auto root = scene(
      "<g id='scaled' transform='translate(100,100) scale(2)'><rect width='10' height='10'/></g>"
      "<g id='turned' transform='rotate(90 300 300)'><rect x='300' y='300' width='50' "
      "height='10'/></g>"
      "<g id='flat' transform='scale(0,1)'><rect width='400' height='400'/></g>"
      "<g id='skewed' transform='translate(0,300) skewX(45)'><rect width='10' height='10'/></g>");
  EXPECT_EQ(hit(*root, 119, 119), "scaled");
  EXPECT_EQ(hit(*root, 121, 105), "none");
  EXPECT_EQ(hit(*root, 295, 340), "turned");  // the bar now points down from (300,300)
  EXPECT_EQ(hit(*root, 340, 305), "none");
  EXPECT_EQ(hit(*root, 14, 309), "skewed");
  EXPECT_EQ(hit(*root, 2, 309), "none");
  Node& scaled = *root->find("scaled");
  scaled.setX(0);
  scaled.setY(0);
  EXPECT_EQ(hit(*root, 19, 19), "scaled");
}

TEST(PathFlatten, CurvesStayWithinTolerance) {
  PathData p;
  p.moveTo({0, 0});
  p.cubicTo({0, 100}, {100, 100}, {100, 0});
  for (const double tolerance : {1.0, 0.25, 0.01}) {
    const auto polys = p.flatten(tolerance);
    ASSERT_EQ(polys.size(), 1u);
    // The curve's peak is 75 at t = 0.5; the polyline's highest point is within tolerance.
    double top = 0;
    for (const Point& q : polys[0]) top = std::max(top, q.y);
    EXPECT_NEAR(top, 75, tolerance);
    EXPECT_EQ(polys[0].back(), (Point{100, 0}));
  }
  EXPECT_GT(p.flatten(0.01)[0].size(), p.flatten(1)[0].size());
  // Hostile sizes stay bounded.
  PathData huge;
  huge.moveTo({0, 0});
  huge.cubicTo({-1e9, 1e9}, {1e9, 1e9}, {1, 0});
  EXPECT_LE(huge.flatten(1e-9)[0].size(), 300u);
  EXPECT_TRUE(PathData{}.flatten().empty());
}

}  // namespace
}  // namespace platform
