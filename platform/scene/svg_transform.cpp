// Transform lists, applied as SVG says: the list `A B` maps a point through B, then A.
#include "platform/scene/svg_transform.hpp"

#include <cmath>

#include "platform/scene/svg_lexer.hpp"

namespace platform::svg {

namespace {

// Quarter turns come out exact, so a rotated group keeps clean numbers.
void cosSin(double degrees, double& c, double& s) {
  const double turns = degrees / 90.0;
  if (turns == std::floor(turns) && std::fabs(turns) < 1e6) {
    static constexpr double kCos[] = {1, 0, -1, 0}, kSin[] = {0, 1, 0, -1};
    const int q = static_cast<int>(std::fmod(std::fmod(turns, 4) + 4, 4));
    c = kCos[q];
    s = kSin[q];
    return;
  }
  const double r = degrees * M_PI / 180.0;
  c = std::cos(r);
  s = std::sin(r);
}

std::optional<Matrix> make(std::string_view name, const double* v, int n) {
  if (name == "matrix" && n == 6) return Matrix{v[0], v[1], v[2], v[3], v[4], v[5]};
  if (name == "translate" && (n == 1 || n == 2)) return Matrix::translate(v[0], n == 2 ? v[1] : 0);
  if (name == "scale" && (n == 1 || n == 2)) return Matrix::scale(v[0], n == 2 ? v[1] : v[0]);
  if (name == "rotate" && (n == 1 || n == 3)) {
    double c = 1, s = 0;
    cosSin(v[0], c, s);
    const Matrix r{c, s, -s, c, 0, 0};
    if (n == 1) return r;
    return Matrix::translate(v[1], v[2]) * r * Matrix::translate(-v[1], -v[2]);
  }
  if ((name == "skewX" || name == "skewY") && n == 1) {
    const double t = std::tan(v[0] * M_PI / 180.0);
    if (!std::isfinite(t) || std::fabs(t) > kMaxMagnitude) return std::nullopt;
    return name == "skewX" ? Matrix{1, 0, t, 1, 0, 0} : Matrix{1, t, 0, 1, 0, 0};
  }
  return std::nullopt;
}

}  // namespace

std::optional<Matrix> parseTransform(std::string_view text, std::string& error) {
  Cursor c(text);
  Matrix m;
  auto fail = [&](const std::string& what) {
    error = what + " at character " + std::to_string(c.pos() + 1);
    return std::nullopt;
  };
  c.skipWs();
  while (!c.atEnd()) {
    const std::string_view name = c.word();
    if (name.empty()) return fail("expected a transform name");
    c.skipWs();
    if (!c.consume('(')) return fail("expected ( after " + std::string(name));
    c.skipWs();
    double v[6];
    int n = 0;
    while (!c.atEnd() && c.peek() != ')') {
      if (n > 0) c.skipCommaWs();
      const auto value = c.number();
      if (!value || n == 6) return fail("expected a number or )");
      v[n++] = *value;
      c.skipWs();
    }
    if (!c.consume(')')) return fail("expected )");
    const auto t = make(name, v, n);
    if (!t)
      return fail("not a transform: " + quoted(name) + " with " + std::to_string(n) +
                  (n == 1 ? " number" : " numbers"));
    m = m * *t;
    const bool comma = c.skipCommaWs();
    if (comma && c.atEnd()) return fail("stray comma");
  }
  return m;
}

}  // namespace platform::svg
