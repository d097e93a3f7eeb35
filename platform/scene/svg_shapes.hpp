// The outline of a shape element (path, rect, circle, ellipse, line, polyline, polygon) in its
// own units, before its transform.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shape.hpp"

namespace platform {
class XmlElement;
}

namespace platform::svg {

bool isShapeElement(std::string_view name);

// nullopt when an attribute is malformed (each problem added to `errors`). A zero size gives an
// empty outline: the shape is there and draws nothing, as SVG says.
std::optional<PathData> shapeOutline(const XmlElement& element, std::vector<std::string>& errors);

}  // namespace platform::svg
