// Paint properties as an element and its groups give them: presentation attributes, the `style`
// attribute as Inkscape writes it (`fill:#ff0000;stroke:none`), and inheritance down the tree.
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

// A fill or stroke before gradients are looked up.
struct PaintValue {
  enum class Kind : std::uint8_t { None, Color, Url };
  Kind kind = Kind::None;
  Color color;
  std::string ref;  // the id of `url(#id)`
};

std::optional<PaintValue> parsePaint(std::string_view text, std::string& error);

// What a shape inherits from its groups.
struct InheritedStyle {
  PaintValue fill{PaintValue::Kind::Color, {}, {}};
  PaintValue stroke;
  FillRule fillRule = FillRule::NonZero;
  double strokeWidth = 1;
  LineJoin join = LineJoin::Miter;
  LineCap cap = LineCap::Butt;
  double miterLimit = 4;
  double fillOpacity = 1;
  double strokeOpacity = 1;
  double opacity = 1;  // the element's own opacity times every enclosing group's
};

// The `style` attribute split into declarations, in order. Unknown properties are kept (and
// ignored by the readers); a declaration without `:` makes the whole attribute malformed.
struct Declaration {
  std::string name;
  std::string value;
};
std::optional<std::vector<Declaration>> parseStyleAttribute(std::string_view text);

// A property of an element: from `style` if it is there, else the presentation attribute.
// `where` names the source for messages (`fill`, `style (fill)`).
struct PropertyValue {
  std::string value;
  std::string where;
};
std::optional<PropertyValue> property(const XmlElement& element,
                                      const std::vector<Declaration>& style, std::string_view name);

// Applies the element's own properties on top of what it inherited. Each malformed value adds
// one message to `errors` and leaves that property as inherited. `hidden` tells display:none.
void applyStyle(const XmlElement& element, InheritedStyle& style, bool& hidden,
                std::vector<std::string>& errors);

}  // namespace platform::svg
