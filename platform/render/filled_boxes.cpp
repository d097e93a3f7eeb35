// Filled boxes: the outline (each subpath closed, as a fill closes it) cut into pieces that run
// only down or only up, then a sweep down its rows. A row that two pieces alone cross is crossed
// twice, once each way (a closed outline crosses a row as often up as down), so the outline
// winds once around every point between them: filled under either fill rule.
#include "platform/render/filled_boxes.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/path_walk.hpp"

namespace platform {

namespace {

// A piece of the outline that runs only down or only up. An extent is exact where a backend
// cannot pass it (an end point beyond every control point), else it came from a curve's turn.
struct Piece {
  double top = 0, bottom = 0;  // the rows it crosses
  double left = 0, right = 0;  // the columns it lies in
  bool topExact = true, bottomExact = true, leftExact = true, rightExact = true;
};

bool isFinite(Point p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

struct Pieces {
  std::vector<Piece> out;
  Point start, current;
  bool open = false;
  bool finite = true;  // a point at infinity (or not a number) proves nothing

  void line(Point a, Point b) {
    finite = finite && isFinite(a) && isFinite(b);
    if (a.y == b.y) return;  // along a row: it crosses none
    out.push_back({std::min(a.y, b.y), std::max(a.y, b.y), std::min(a.x, b.x), std::max(a.x, b.x)});
  }
  void finish() {
    if (open) line(current, start);
    open = false;
  }
  void moveTo(Point to) {
    finish();
    start = current = to;
  }
  void lineTo(Point from, Point to) {
    line(from, to);
    open = true;
    current = to;
  }
  // Cut where y turns; each piece's columns from where x turns inside it.
  void cubicTo(Point from, Point c1, Point c2, Point to) {
    finite = finite && isFinite(from) && isFinite(c1) && isFinite(c2) && isFinite(to);
    open = true;
    current = to;
    if (!finite) return;
    const double lowY = std::min({from.y, c1.y, c2.y, to.y});
    const double highY = std::max({from.y, c1.y, c2.y, to.y});
    const double lowX = std::min({from.x, c1.x, c2.x, to.x});
    const double highX = std::max({from.x, c1.x, c2.x, to.x});
    double ts[4] = {0, 0, 0, 0};
    const int n = cubicTurns(from.y, c1.y, c2.y, to.y, ts + 1);
    if (n == 2 && ts[1] > ts[2]) std::swap(ts[1], ts[2]);
    ts[n + 1] = 1;
    double xTurns[2];
    const int nx = cubicTurns(from.x, c1.x, c2.x, to.x, xTurns);
    for (int i = 0; i <= n; ++i) {
      const double t0 = ts[i], t1 = ts[i + 1];
      const double y0 = cubicAt(from.y, c1.y, c2.y, to.y, t0);
      const double y1 = cubicAt(from.y, c1.y, c2.y, to.y, t1);
      if (y0 == y1) continue;
      // An extent is exact when an end point of the whole cubic sets it and no control point
      // lies beyond it: the curve stays inside its control points, rounded or not.
      auto endPoint = [](double t) { return t == 0 || t == 1; };
      Piece p;
      const bool downward = y0 < y1;
      p.top = downward ? y0 : y1;
      p.bottom = downward ? y1 : y0;
      p.topExact = endPoint(downward ? t0 : t1) && p.top <= lowY;
      p.bottomExact = endPoint(downward ? t1 : t0) && p.bottom >= highY;
      p.left = p.right = cubicAt(from.x, c1.x, c2.x, to.x, t0);
      p.leftExact = p.rightExact = endPoint(t0);
      auto widen = [&](double t) {
        const double x = cubicAt(from.x, c1.x, c2.x, to.x, t);
        if (x < p.left) p.left = x, p.leftExact = endPoint(t);
        if (x > p.right) p.right = x, p.rightExact = endPoint(t);
      };
      widen(t1);
      for (int j = 0; j < nx; ++j) {
        if (xTurns[j] > t0 && xTurns[j] < t1) widen(xTurns[j]);
      }
      p.leftExact = p.leftExact && p.left <= lowX;
      p.rightExact = p.rightExact && p.right >= highX;
      out.push_back(p);
    }
  }
  void close(Point from, Point first) {
    line(from, first);
    open = false;
    current = first;
  }
};

std::vector<FilledBox> findFilledBoxes(const PathData& path) {
  Pieces pieces;
  walkPath(path, pieces);
  pieces.finish();
  std::vector<FilledBox> boxes;
  if (!pieces.finite) return boxes;
  const std::vector<Piece>& all = pieces.out;
  // Each piece comes in at its top row and goes out at its bottom one.
  struct Mark {
    double y;
    bool in;
    std::size_t piece;
  };
  std::vector<Mark> marks;
  for (std::size_t i = 0; i < all.size(); ++i) {
    marks.push_back({all[i].top, true, i});
    marks.push_back({all[i].bottom, false, i});
  }
  std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.y < b.y; });
  std::vector<std::size_t> crossing;
  // Whether an end of a piece at a mark is one a backend may pass.
  auto curvedEnd = [&](const Mark& mark) {
    const Piece& p = all[mark.piece];
    return mark.in ? !p.topExact : !p.bottomExact;
  };
  for (std::size_t m = 0; m < marks.size();) {
    const double y = marks[m].y;
    bool curvedHere = false;
    for (; m < marks.size() && marks[m].y == y; ++m) {
      curvedHere = curvedHere || curvedEnd(marks[m]);
      if (marks[m].in) {
        crossing.push_back(marks[m].piece);
      } else {
        crossing.erase(std::find(crossing.begin(), crossing.end(), marks[m].piece));
      }
    }
    // The rows from y to the next mark.
    if (m == marks.size() || crossing.size() != 2) continue;
    const double next = marks[m].y;
    bool curvedNext = false;
    for (std::size_t k = m; k < marks.size() && marks[k].y == next; ++k) {
      curvedNext = curvedNext || curvedEnd(marks[k]);
    }
    const Piece* a = &all[crossing[0]];
    const Piece* b = &all[crossing[1]];
    if (a->left > b->left) std::swap(a, b);
    if (!(a->right < b->left)) continue;  // not one wholly left of the other
    FilledBox* last = boxes.empty() ? nullptr : &boxes.back();
    if (last && last->box.left == a->right && last->box.right == b->left && last->box.bottom == y &&
        last->curvedLeft == !a->rightExact && last->curvedRight == !b->leftExact) {
      last->box.bottom = next;
      last->curvedBottom = curvedNext;
      continue;
    }
    boxes.push_back({Rect::of(a->right, y, b->left, next), !a->rightExact, curvedHere,
                     !b->leftExact, curvedNext});
  }
  return boxes;
}

struct KeptBoxes : PreparedSlot::Entry {
  std::vector<FilledBox> boxes;
};
const char kFilledBoxes = 0;

}  // namespace

const std::vector<FilledBox>& filledBoxes(const PathData& path) {
  std::unique_ptr<KeptBoxes> passing;
  const KeptBoxes& kept = path.prepared.findOrAdd<KeptBoxes>(
      &kFilledBoxes, [](const KeptBoxes&) { return true; },
      [&] {
        auto made = std::make_unique<KeptBoxes>();
        made->boxes = findFilledBoxes(path);
        return made;
      },
      passing);
  if (!passing) return kept.boxes;
  // A slot with no room left (never for this one kind): this thread's copy, until its next call.
  thread_local std::vector<FilledBox> mine;
  mine = std::move(passing->boxes);
  return mine;
}

}  // namespace platform
