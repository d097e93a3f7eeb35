// Loading the drawing fixtures and drawing them into an image, for the renderer's tests.
// Fixtures are read by the real scene reader; a fixture that fails to read fails the test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/drawn_bounds.hpp"
#include "platform/node.hpp"
#include "platform/render/cairo/cairo_canvas.hpp"
#include "platform/render/draw_tree.hpp"
#include "platform/scene/scene_reader.hpp"

namespace render_test {

inline std::string fixturePath(const std::string& name) {
  return std::string(DRESSUP_FIXTURES) + "/render/" + name;
}

inline platform::SceneDocument readFixture(const std::string& name) {
  std::ifstream in(fixturePath(name), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  platform::SceneDocument doc = platform::readScene(bytes.str());
  EXPECT_TRUE(doc.ok()) << name << ": "
                        << (doc.problems.empty() ? "" : doc.problems.front().message);
  return doc;
}

inline std::unique_ptr<platform::Node> loadFixture(const std::string& name) {
  platform::SceneDocument doc = readFixture(name);
  if (!doc.root) doc.root = std::make_unique<platform::Node>(platform::NodeKind::Clip);
  return std::move(doc.root);
}

inline platform::Node& node(platform::Node& root, const std::string& path) {
  platform::Node* n = root.find(path);
  if (!n) throw std::runtime_error("fixture has no node " + path);
  return *n;
}

// Draws the tree on a transparent image of its own size.
inline std::unique_ptr<platform::CairoCanvas> draw(const platform::Node& root, int width = 100,
                                                   int height = 100) {
  auto canvas = std::make_unique<platform::CairoCanvas>(width, height);
  platform::drawNode(*canvas, root, platform::Matrix{});
  return canvas;
}

// The largest difference of any channel (premultiplied words) between two images of one size,
// and where it lies.
inline int largestDifference(const platform::CairoCanvas& a, const platform::CairoCanvas& b,
                             int& atX, int& atY) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y) {
    const unsigned char* ra = a.data() + y * a.stride();
    const unsigned char* rb = b.data() + y * b.stride();
    for (int x = 0; x < a.width() * 4; ++x) {
      const int d = std::abs(int(ra[x]) - int(rb[x]));
      if (d > worst) worst = d, atX = x / 4, atY = y;
    }
  }
  return worst;
}

inline int largestDifference(const platform::CairoCanvas& a, const platform::CairoCanvas& b) {
  int x = 0, y = 0;
  return largestDifference(a, b, x, y);
}

// The largest difference between `kept` and the nearer of two images at each channel: a kept
// frame drawn partly straight from the tree and partly from layers matches one of them there.
inline int largestDifferenceFromEither(const platform::CairoCanvas& kept,
                                       const platform::CairoCanvas& a,
                                       const platform::CairoCanvas& b, int& atX, int& atY) {
  int worst = 0;
  for (int y = 0; y < kept.height(); ++y) {
    const unsigned char* rk = kept.data() + y * kept.stride();
    const unsigned char* ra = a.data() + y * a.stride();
    const unsigned char* rb = b.data() + y * b.stride();
    for (int x = 0; x < kept.width() * 4; ++x) {
      const int d = std::min(std::abs(int(rk[x]) - int(ra[x])), std::abs(int(rk[x]) - int(rb[x])));
      if (d > worst) worst = d, atX = x / 4, atY = y;
    }
  }
  return worst;
}

// Buttons a player could press now: shown and drawn, under `node`.
inline void collectButtons(platform::Node& node, std::vector<platform::Node*>& out) {
  if (!node.visible()) return;
  if (node.kind() == platform::NodeKind::Button && platform::drawnInTree(node)) {
    out.push_back(&node);
  }
  for (const auto& c : node.children()) collectButtons(*c, out);
}

inline platform::Rgba rgb(int r, int g, int b) {
  return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
          255};
}

// Whether any pixel of the image satisfies `test`.
inline bool anyPixel(const platform::CairoCanvas& canvas,
                     const std::function<bool(const platform::Rgba&)>& test) {
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (test(canvas.pixel(x, y))) return true;
    }
  }
  return false;
}

inline bool anyPixelOf(const platform::CairoCanvas& canvas, platform::Rgba colour) {
  return anyPixel(canvas, [&](const platform::Rgba& p) { return p == colour; });
}

// A closed circle of four cubics, as drawing programs write one.
inline void ring(platform::PathData& p, platform::Point at, double r) {
  const double k = 0.5523 * r;
  p.moveTo({at.x + r, at.y});
  p.cubicTo({at.x + r, at.y + k}, {at.x + k, at.y + r}, {at.x, at.y + r});
  p.cubicTo({at.x - k, at.y + r}, {at.x - r, at.y + k}, {at.x - r, at.y});
  p.cubicTo({at.x - r, at.y - k}, {at.x - k, at.y - r}, {at.x, at.y - r});
  p.cubicTo({at.x + k, at.y - r}, {at.x + r, at.y - k}, {at.x + r, at.y});
  p.close();
}

}  // namespace render_test

namespace platform {
inline std::ostream& operator<<(std::ostream& os, const Rgba& p) {
  return os << "rgba(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}
}  // namespace platform
