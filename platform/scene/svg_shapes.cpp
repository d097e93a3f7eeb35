// Basic shapes as paths: rounded rects and ellipses as four cubics, the others as lines.
#include "platform/scene/svg_shapes.hpp"

#include <algorithm>

#include "platform/scene/svg_lexer.hpp"
#include "platform/scene/svg_path.hpp"
#include "platform/scene/xml_element.hpp"

namespace platform::svg {

namespace {

// The control distance of a quarter circle drawn with one cubic.
constexpr double kKappa = 0.5522847498307936;

class Attributes {
 public:
  Attributes(const XmlElement& element, std::vector<std::string>& errors)
      : element_(element), errors_(errors) {}

  // A length attribute; `fallback` when absent, nullopt when malformed or below `min`.
  std::optional<double> length(const char* name, double fallback, double min = -kMaxMagnitude) {
    const auto text = element_.attribute(name);
    if (!text) return fallback;
    const auto v = parseLength(*text);
    if (!v) {
      fail("malformed length " + quoted(*text) + " in " + name);
      return std::nullopt;
    }
    if (*v < min) {
      fail("negative " + std::string(name) + " " + quoted(*text));
      return std::nullopt;
    }
    return v;
  }
  bool ok() const { return ok_; }
  void fail(std::string message) {
    ok_ = false;
    errors_.push_back(std::move(message));
  }

 private:
  const XmlElement& element_;
  std::vector<std::string>& errors_;
  bool ok_ = true;
};

void ellipse(PathData& p, double cx, double cy, double rx, double ry) {
  const double kx = rx * kKappa, ky = ry * kKappa;
  p.moveTo({cx + rx, cy});
  p.cubicTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
  p.cubicTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
  p.cubicTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
  p.cubicTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
  p.close();
}

void rect(PathData& p, double x, double y, double w, double h, double rx, double ry) {
  if (rx <= 0 || ry <= 0) {
    p.moveTo({x, y});
    p.lineTo({x + w, y});
    p.lineTo({x + w, y + h});
    p.lineTo({x, y + h});
    p.close();
    return;
  }
  const double kx = rx * (1 - kKappa), ky = ry * (1 - kKappa);
  const double r = x + w, b = y + h;
  p.moveTo({x + rx, y});
  p.lineTo({r - rx, y});
  p.cubicTo({r - kx, y}, {r, y + ky}, {r, y + ry});
  p.lineTo({r, b - ry});
  p.cubicTo({r, b - ky}, {r - kx, b}, {r - rx, b});
  p.lineTo({x + rx, b});
  p.cubicTo({x + kx, b}, {x, b - ky}, {x, b - ry});
  p.lineTo({x, y + ry});
  p.cubicTo({x, y + ky}, {x + kx, y}, {x + rx, y});
  p.close();
}

}  // namespace

bool isShapeElement(std::string_view name) {
  return name == "path" || name == "rect" || name == "circle" || name == "ellipse" ||
         name == "line" || name == "polyline" || name == "polygon";
}

std::optional<PathData> shapeOutline(const XmlElement& element, std::vector<std::string>& errors) {
  const std::string_view name = element.name();
  Attributes a(element, errors);
  PathData path;
  if (name == "path") {
    const auto d = element.attribute("d");
    if (!d) return path;
    std::string why;
    auto parsed = parsePathData(*d, why);
    if (!parsed) {
      a.fail("malformed path data in d (" + why + ")");
      return std::nullopt;
    }
    return parsed;
  }
  if (name == "rect") {
    const auto x = a.length("x", 0), y = a.length("y", 0);
    const auto w = a.length("width", 0, 0), h = a.length("height", 0, 0);
    const bool hasRx = element.attribute("rx").has_value();
    const bool hasRy = element.attribute("ry").has_value();
    auto rx = a.length("rx", 0, 0), ry = a.length("ry", 0, 0);
    if (!a.ok()) return std::nullopt;
    if (hasRx && !hasRy) ry = rx;
    if (hasRy && !hasRx) rx = ry;
    if (*w > 0 && *h > 0) rect(path, *x, *y, *w, *h, std::min(*rx, *w / 2), std::min(*ry, *h / 2));
    return path;
  }
  if (name == "circle" || name == "ellipse") {
    const auto cx = a.length("cx", 0), cy = a.length("cy", 0);
    const bool circle = name == "circle";
    const auto rx = a.length(circle ? "r" : "rx", 0, 0);
    const auto ry = a.length(circle ? "r" : "ry", 0, 0);
    if (!a.ok()) return std::nullopt;
    if (*rx > 0 && *ry > 0) ellipse(path, *cx, *cy, *rx, *ry);
    return path;
  }
  if (name == "line") {
    const auto x1 = a.length("x1", 0), y1 = a.length("y1", 0);
    const auto x2 = a.length("x2", 0), y2 = a.length("y2", 0);
    if (!a.ok()) return std::nullopt;
    path.moveTo({*x1, *y1});
    path.lineTo({*x2, *y2});
    return path;
  }
  // polyline, polygon
  const auto text = element.attribute("points");
  if (!text) return path;
  const auto numbers = parseNumberList(*text);
  if (!numbers || numbers->size() % 2 != 0) {
    a.fail("malformed points " + quoted(*text));
    return std::nullopt;
  }
  for (std::size_t i = 0; i + 1 < numbers->size(); i += 2) {
    const Point p{(*numbers)[i], (*numbers)[i + 1]};
    if (i == 0)
      path.moveTo(p);
    else
      path.lineTo(p);
  }
  if (name == "polygon" && !path.empty()) path.close();
  return path;
}

}  // namespace platform::svg
