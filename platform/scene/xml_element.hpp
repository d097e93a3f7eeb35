// The one small element interface the scene builder reads, so that it never sees the XML
// library (pugixml). Names are qualified as written (`inkscape:label`).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class XmlElement {
 public:
  virtual ~XmlElement() = default;
  virtual std::string_view name() const = 0;
  virtual std::optional<std::string> attribute(std::string_view qualifiedName) const = 0;
  virtual int line() const = 0;  // 0 where unknown
  // Element children only, in document order.
  virtual void forEachChild(const std::function<void(const XmlElement&)>& visit) const = 0;
};

}  // namespace platform
