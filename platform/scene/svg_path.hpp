// Path data (`d`) and the basic shapes (rect, circle, ellipse, line, polyline, polygon) into the
// compact PathData: lines and cubics only, arcs and quadratics converted once here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/shape.hpp"

namespace platform::svg {

// The whole of a `d` attribute; on failure `error` says where and what.
std::optional<PathData> parsePathData(std::string_view d, std::string& error);

// An elliptical arc from `from` to `to` as cubics (the SVG endpoint parameterisation).
void appendArc(PathData& path, Point from, double rx, double ry, double xAxisRotation,
               bool largeArc, bool sweep, Point to);

}  // namespace platform::svg
