// The one small element interface the scene builder reads, so that it never sees the XML
// library (pugixml). Names are qualified as written (`inkscape:label`).
#pragma once

#include <functional>
#include <memory>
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
  // The same one at a time, for a walk that stops and goes on later: the first element child and
  // the next element sibling, or null. Each stays valid as long as the document.
  virtual std::unique_ptr<XmlElement> firstChild() const = 0;
  virtual std::unique_ptr<XmlElement> nextSibling() const = 0;
};

}  // namespace platform
