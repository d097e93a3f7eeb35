// The SVG path grammar: every command, relative and absolute, with implicit repeats. A malformed
// `d` is refused as a whole (no partial path), so a broken file never draws half a shape.
#include "platform/scene/svg_path.hpp"

#include <cmath>

#include "platform/scene/svg_lexer.hpp"

namespace platform::svg {

namespace {

bool isCommand(char c) {
  switch (c) {
    case 'M':
    case 'm':
    case 'L':
    case 'l':
    case 'H':
    case 'h':
    case 'V':
    case 'v':
    case 'C':
    case 'c':
    case 'S':
    case 's':
    case 'Q':
    case 'q':
    case 'T':
    case 't':
    case 'A':
    case 'a':
    case 'Z':
    case 'z':
      return true;
    default:
      return false;
  }
}

int argumentCount(char upper) {
  switch (upper) {
    case 'M':
    case 'L':
    case 'T':
      return 2;
    case 'H':
    case 'V':
      return 1;
    case 'C':
      return 6;
    case 'S':
    case 'Q':
      return 4;
    case 'A':
      return 7;
    default:
      return 0;
  }
}

double angleBetween(double ux, double uy, double vx, double vy) {
  return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

class PathParser {
 public:
  explicit PathParser(std::string_view d) : c_(d) {}

  std::optional<PathData> run(std::string& error) {
    c_.skipWs();
    bool first = true;
    while (!c_.atEnd()) {
      const char cmd = c_.peek();
      if (!isCommand(cmd)) return fail(error, "expected a command letter");
      if (first && cmd != 'M' && cmd != 'm') return fail(error, "path data must start with M");
      first = false;
      c_.advance();
      if (cmd == 'Z' || cmd == 'z') {
        closePath();
        c_.skipWs();
        continue;
      }
      char current = cmd;
      for (;;) {
        double args[7];
        if (!readArguments(current, args)) return fail(error, "expected a number");
        apply(current, args);
        // After the first pair of a moveto, further pairs are linetos.
        if (current == 'M') current = 'L';
        if (current == 'm') current = 'l';
        const bool comma = c_.skipCommaWs();
        if (c_.atNumber()) continue;
        if (comma) return fail(error, "stray comma");
        break;
      }
    }
    return std::move(path_);
  }

 private:
  std::optional<PathData> fail(std::string& error, const char* what) {
    error = std::string(what) + " at character " + std::to_string(c_.pos() + 1);
    return std::nullopt;
  }

  bool readArguments(char cmd, double* args) {
    const char upper = static_cast<char>(cmd & ~0x20);
    const int n = argumentCount(upper);
    c_.skipWs();
    for (int i = 0; i < n; ++i) {
      if (i > 0) c_.skipCommaWs();
      if (upper == 'A' && (i == 3 || i == 4)) {
        const auto f = c_.flag();
        if (!f) return false;
        args[i] = *f ? 1 : 0;
        continue;
      }
      const auto v = c_.number();
      if (!v) return false;
      args[i] = *v;
    }
    return true;
  }

  // A drawing command after Z starts its subpath where the closed one started.
  void beginSegment() {
    if (needMove_) {
      path_.moveTo(current_);
      needMove_ = false;
    }
  }

  void closePath() {
    if (!path_.empty() && !closed_) path_.close();
    closed_ = true;
    current_ = start_;
    needMove_ = true;
    lastCubic_ = lastQuad_ = false;
  }

  void cubic(Point c1, Point c2, Point end) {
    beginSegment();
    path_.cubicTo(c1, c2, end);
    lastControl_ = c2;
    current_ = end;
    closed_ = false;
  }

  void quad(Point q, Point end) {
    const Point p0 = current_;
    cubic({p0.x + 2.0 / 3.0 * (q.x - p0.x), p0.y + 2.0 / 3.0 * (q.y - p0.y)},
          {end.x + 2.0 / 3.0 * (q.x - end.x), end.y + 2.0 / 3.0 * (q.y - end.y)}, end);
    lastControl_ = q;
  }

  void line(Point end) {
    beginSegment();
    path_.lineTo(end);
    current_ = end;
    closed_ = false;
  }

  void apply(char cmd, const double* a) {
    const bool rel = cmd >= 'a';
    const double ox = rel ? current_.x : 0, oy = rel ? current_.y : 0;
    auto at = [&](int i) { return Point{ox + a[i], oy + a[i + 1]}; };
    bool cubicNow = false, quadNow = false;
    switch (static_cast<char>(cmd & ~0x20)) {
      case 'M':
        current_ = start_ = at(0);
        path_.moveTo(current_);
        needMove_ = false;
        closed_ = false;
        break;
      case 'L':
        line(at(0));
        break;
      case 'H':
        line({ox + a[0], current_.y});
        break;
      case 'V':
        line({current_.x, oy + a[0]});
        break;
      case 'C':
        cubic(at(0), at(2), at(4));
        cubicNow = true;
        break;
      case 'S': {
        const Point c1 =
            lastCubic_ ? Point{2 * current_.x - lastControl_.x, 2 * current_.y - lastControl_.y}
                       : current_;
        cubic(c1, at(0), at(2));
        cubicNow = true;
        break;
      }
      case 'Q':
        quad(at(0), at(2));
        quadNow = true;
        break;
      case 'T': {
        const Point q =
            lastQuad_ ? Point{2 * current_.x - lastControl_.x, 2 * current_.y - lastControl_.y}
                      : current_;
        quad(q, at(0));
        quadNow = true;
        break;
      }
      case 'A': {
        const Point end = at(5);
        beginSegment();
        appendArc(path_, current_, a[0], a[1], a[2], a[3] != 0, a[4] != 0, end);
        current_ = end;
        closed_ = false;
        break;
      }
    }
    lastCubic_ = cubicNow;
    lastQuad_ = quadNow;
  }

  Cursor c_;
  PathData path_;
  Point current_, start_, lastControl_;
  bool lastCubic_ = false, lastQuad_ = false;
  bool needMove_ = false, closed_ = false;
};

}  // namespace

std::optional<PathData> parsePathData(std::string_view d, std::string& error) {
  return PathParser(d).run(error);
}

void appendArc(PathData& path, Point from, double rx, double ry, double xAxisRotation,
               bool largeArc, bool sweep, Point to) {
  if (from == to) return;
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  if (rx == 0 || ry == 0) {
    path.lineTo(to);
    return;
  }
  const double phi = xAxisRotation * M_PI / 180.0;
  const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
  const double dx2 = (from.x - to.x) / 2, dy2 = (from.y - to.y) / 2;
  const double x1 = cosPhi * dx2 + sinPhi * dy2;
  const double y1 = -sinPhi * dx2 + cosPhi * dy2;
  // Radii too small for the endpoints grow until the arc just fits.
  const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const double rx2 = rx * rx, ry2 = ry * ry;
  const double den = rx2 * y1 * y1 + ry2 * x1 * x1;
  double coef = den > 0 ? std::sqrt(std::max(0.0, (rx2 * ry2 - den) / den)) : 0;
  if (largeArc == sweep) coef = -coef;
  const double cxp = coef * rx * y1 / ry, cyp = -coef * ry * x1 / rx;
  const double cx = cosPhi * cxp - sinPhi * cyp + (from.x + to.x) / 2;
  const double cy = sinPhi * cxp + cosPhi * cyp + (from.y + to.y) / 2;
  const double ux = (x1 - cxp) / rx, uy = (y1 - cyp) / ry;
  const double vx = (-x1 - cxp) / rx, vy = (-y1 - cyp) / ry;
  const double theta = angleBetween(1, 0, ux, uy);
  double delta = angleBetween(ux, uy, vx, vy);
  if (!sweep && delta > 0) delta -= 2 * M_PI;
  if (sweep && delta < 0) delta += 2 * M_PI;
  if (!std::isfinite(theta) || !std::isfinite(delta) || !std::isfinite(cx) || !std::isfinite(cy)) {
    path.lineTo(to);
    return;
  }
  const int pieces =
      std::clamp(static_cast<int>(std::ceil(std::fabs(delta) / (M_PI / 2) - 1e-9)), 1, 4);
  const double step = delta / pieces;
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  auto map = [&](double ux0, double uy0) {
    return Point{cx + rx * cosPhi * ux0 - ry * sinPhi * uy0,
                 cy + rx * sinPhi * ux0 + ry * cosPhi * uy0};
  };
  for (int i = 0; i < pieces; ++i) {
    const double a1 = theta + i * step, a2 = a1 + step;
    const double c1 = std::cos(a1), s1 = std::sin(a1), c2 = std::cos(a2), s2 = std::sin(a2);
    const Point end = i == pieces - 1 ? to : map(c2, s2);
    path.cubicTo(map(c1 - k * s1, s1 + k * c1), map(c2 + k * s2, s2 - k * c2), end);
  }
}

}  // namespace platform::svg
