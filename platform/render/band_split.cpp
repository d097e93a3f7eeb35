// Balancing bands by the shapes in them. Each shape a draw lists adds its guessed cost to the
// rows it spans; the edges then split the running total into equal parts.
#include "platform/render/band_split.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Measured on the shipped scenes: a shape costs about what 12,000 of its pixels cost.
constexpr double kShapeCost = 12000;

}  // namespace

std::vector<double> rowCosts(const DrawList& list, int top, int bottom) {
  const int height = std::max(0, bottom - top);
  // Each shape's share added where its rows start and taken off where they end, then summed
  // down the rows: one step per shape instead of one per row it spans.
  std::vector<double> steps(static_cast<std::size_t>(height) + 1, 0.0);
  for (const DrawItem& item : list.items) {
    const Rect& box = item.box;
    const int first = std::max(0, static_cast<int>(std::floor(box.top)) - top);
    const int last = std::min(height, static_cast<int>(std::ceil(box.bottom)) - top);
    if (last > first) {
      const double perRow = kShapeCost / (last - first) + box.width();
      steps[first] += perRow;
      steps[last] -= perRow;
    }
  }
  std::vector<double> rows(static_cast<std::size_t>(height));
  double running = 0;
  for (int y = 0; y < height; ++y) {
    running += steps[y];
    rows[y] = 1.0 + running;
  }
  return rows;
}

std::vector<int> cutRows(const std::vector<double>& rows, int top, int count, int minRows) {
  const int height = static_cast<int>(rows.size());
  count = std::max(1, std::min(count, minRows > 0 ? height / minRows : count));
  double total = 0;
  for (double r : rows) total += r;
  std::vector<int> edges{top};
  double sum = 0;
  int y = 0;
  for (int band = 1; band < count; ++band) {
    const double goal = total * band / count;
    // Leave room for the bands still to come, and take at least minRows.
    const int latest = height - (count - band) * minRows;
    const int earliest = edges.back() - top + minRows;
    while (y < height && (y < earliest || sum + rows[y] <= goal) && y < latest) sum += rows[y++];
    edges.push_back(top + y);
  }
  edges.push_back(top + height);
  return edges;
}

}  // namespace platform
