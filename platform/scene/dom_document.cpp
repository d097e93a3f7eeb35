// readScene in the browser: the page's DOMParser reads the XML and hands back a compact element
// list, which feeds the same scene builder as pugixml does natively. The web build's only XML
// reader; it refuses DOCTYPEs and stylesheet references just as the native one does.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/scene_reader.hpp"
#include "platform/scene/xml_element.hpp"

// From web/glue.js: parses `length` bytes of UTF-8 XML and returns a malloc'ed buffer of fields
// separated by NUL (\1NAME opens an element, \2NAME is an attribute whose value is the next
// field, \3 closes it), or a buffer starting with \4 and the reason. Never null but when memory
// runs out.
extern "C" char* dressup_xml_parse(const char* bytes, std::size_t length, int maxDepth,
                                   std::size_t maxElements, std::size_t* outLength);

namespace platform {

namespace {

struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};

class DomElement final : public XmlElement {
 public:
  std::string_view name() const override { return name_; }
  std::optional<std::string> attribute(std::string_view qualifiedName) const override {
    for (const auto& [key, value] : attributes_) {
      if (key == qualifiedName) return std::string(value);
    }
    return std::nullopt;
  }
  int line() const override { return 0; }  // the DOM keeps no line numbers
  void forEachChild(const std::function<void(const XmlElement&)>& visit) const override {
    for (const auto& child : children_) visit(*child);
  }

  std::string_view name_;
  std::vector<std::pair<std::string_view, std::string_view>> attributes_;
  std::vector<std::unique_ptr<DomElement>> children_;
};

// The field list back into elements, without recursion, so no file can exhaust the stack.
std::unique_ptr<DomElement> unpack(std::string_view data, int maxDepth, std::string& error) {
  std::unique_ptr<DomElement> root;
  std::vector<DomElement*> open;
  std::size_t at = 0;
  auto nextField = [&]() -> std::optional<std::string_view> {
    if (at >= data.size()) return std::nullopt;
    const std::size_t end = data.find('\0', at);
    const std::size_t stop = end == std::string_view::npos ? data.size() : end;
    std::string_view field = data.substr(at, stop - at);
    at = stop + 1;
    return field;
  };
  while (auto field = nextField()) {
    if (field->empty()) continue;
    const char tag = field->front();
    if (tag == '\1') {
      if (static_cast<int>(open.size()) > maxDepth) {
        error = "elements nest deeper than " + std::to_string(maxDepth);
        return nullptr;
      }
      auto element = std::make_unique<DomElement>();
      element->name_ = field->substr(1);
      DomElement* raw = element.get();
      if (open.empty()) {
        if (root) break;
        root = std::move(element);
      } else {
        open.back()->children_.push_back(std::move(element));
      }
      open.push_back(raw);
    } else if (tag == '\2' && !open.empty()) {
      const auto value = nextField();
      if (!value) break;
      open.back()->attributes_.emplace_back(field->substr(1), *value);
    } else if (tag == '\3' && !open.empty()) {
      open.pop_back();
    } else {
      break;
    }
  }
  if (!root || !open.empty()) {
    error = "malformed XML";
    return nullptr;
  }
  return root;
}

SceneDocument failed(std::string message) {
  SceneDocument doc;
  doc.problems.push_back({0, std::move(message), true});
  return doc;
}

}  // namespace

SceneDocument readScene(std::string_view bytes, const SceneLimits& limits) {
  if (bytes.size() > limits.maxBytes) {
    return failed("the file is larger than the " + std::to_string(limits.maxBytes) +
                  " bytes a scene may have");
  }
  if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    return failed("the file is empty");
  }
  if (bytes.find('\0') != std::string_view::npos) {
    return failed("the file holds a NUL byte: it is no UTF-8 text");
  }
  std::size_t length = 0;
  const std::unique_ptr<char, FreeDeleter> packed(
      dressup_xml_parse(bytes.data(), bytes.size(), limits.maxDepth, limits.maxElements, &length));
  if (!packed) return failed("out of memory");
  const std::string_view data(packed.get(), length);
  if (!data.empty() && data.front() == '\4') return failed(std::string(data.substr(1)));
  std::string error;
  const std::unique_ptr<DomElement> root = unpack(data, limits.maxDepth, error);
  if (!root) return failed(error);
  return buildScene(*root, limits);
}

}  // namespace platform
