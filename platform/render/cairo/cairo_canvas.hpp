// The Cairo backend: an antialiased ARGB image (its own, or pixels someone else owns, such as a
// window surface) and PNG files. Cairo's headers stay inside this folder.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/canvas.hpp"

namespace platform {

// One pixel, not premultiplied.
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

class CairoCanvas : public Canvas {
 public:
  // A transparent image of its own.
  CairoCanvas(int width, int height);
  // Draws into 32-bit pixels laid out as 0xAARRGGBB words in native order; `pixels` must
  // outlive the canvas.
  CairoCanvas(unsigned char* pixels, int width, int height, int stride);
  ~CairoCanvas() override;
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  // A PNG file as a canvas; nullptr (with `error`) when it cannot be read.
  static std::unique_ptr<CairoCanvas> readPng(const std::string& file, std::string& error);

  bool ok() const;  // false when the surface could not be made
  // What went wrong in drawing since the canvas was made, first thing first (a Cairo error the
  // canvas recovered from, a shape it left out), its bands' included; empty when nothing did.
  const std::string& drawingError() const;
  int width() const override;
  int height() const override;
  void setClip(std::optional<Rect> pixels) override;
  void setClip(const std::vector<Rect>& pixels) override;
  bool drawsWholeRows() const override { return true; }
  void clear(Color color) override;
  void erase() override;
  std::unique_ptr<Canvas> band(int top, int bottom) override;
  std::unique_ptr<Canvas> makeLayer(int width, int height) override;
  void composite(const Canvas& layer, int x, int y, const Rect& pixels, bool replace) override;
  void fillPath(const PathData& path, const Matrix& matrix, const Paint& paint,
                FillRule rule) override;
  void strokePath(const PathData& path, const Matrix& matrix, const Stroke& stroke) override;

  // The pixel at (x, y); transparent outside the image.
  Rgba pixel(int x, int y) const;
  // The image's words (0xAARRGGBB, premultiplied) for copying into a window.
  const unsigned char* data() const;
  int stride() const;
  bool writePng(const std::string& file, std::string& error) const;

 private:
  struct Impl;
  explicit CairoCanvas(std::unique_ptr<Impl> impl);
  void skipped();
  void adopt(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
