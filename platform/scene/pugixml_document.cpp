// SceneRead: the bytes of a scene file through pugixml into the scene builder, natively and in
// the browser alike. The only file that includes pugixml. Refuses DOCTYPEs, so no entity is ever
// declared, let alone expanded; only the five standard escapes and character references remain.
#include <algorithm>
#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/scene/scene_build.hpp"
#include "platform/scene/scene_reader.hpp"
#include "platform/scene/xml_element.hpp"

namespace platform {

namespace {

// Line numbers from byte offsets, by binary search over the line starts.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') starts_.push_back(i + 1);
    }
  }
  int lineOf(std::ptrdiff_t offset) const {
    if (offset < 0) return 0;
    const auto it =
        std::upper_bound(starts_.begin(), starts_.end(), static_cast<std::size_t>(offset));
    return static_cast<int>(it - starts_.begin()) + 1;
  }

 private:
  std::vector<std::size_t> starts_;  // of every line after the first
};

// An element's attributes, gathered in one walk: the builder asks each element for some forty
// names, most of which it does not have, and walking pugixml's list for each of them was most of
// a scene's read time. A mask of the names' lengths and letters answers most misses at once.
class AttributeIndex {
 public:
  explicit AttributeIndex(pugi::xml_node node) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
      const std::string_view name = a.name();
      if (name.empty()) continue;
      if (count_ < kInline) {
        inline_[count_] = {name, a.value()};
      } else {
        more_.push_back({name, a.value()});
      }
      ++count_;
      mask_ |= bit(name);
    }
  }

  const char* find(std::string_view name) const {
    if (name.empty() || !(mask_ & bit(name))) return nullptr;
    for (std::size_t i = 0; i < count_; ++i) {
      const Entry& e = i < kInline ? inline_[i] : more_[i - kInline];
      if (e.name == name) return e.value;
    }
    return nullptr;
  }

 private:
  struct Entry {
    std::string_view name;
    const char* value = nullptr;
  };
  static std::uint64_t bit(std::string_view name) {
    const unsigned h = static_cast<unsigned>(name.size()) * 31u +
                       static_cast<unsigned char>(name.front()) * 7u +
                       static_cast<unsigned char>(name.back());
    return std::uint64_t{1} << (h & 63u);
  }

  static constexpr std::size_t kInline = 12;
  Entry inline_[kInline];
  std::vector<Entry> more_;  // past the first kInline
  std::size_t count_ = 0;
  std::uint64_t mask_ = 0;
};

class PugiElement final : public XmlElement {
 public:
  PugiElement(pugi::xml_node node, const LineIndex& lines)
      : node_(node), lines_(lines), attributes_(node) {}

  std::string_view name() const override { return node_.name(); }
  std::optional<std::string> attribute(std::string_view qualifiedName) const override {
    if (const char* value = attributes_.find(qualifiedName)) return std::string(value);
    return std::nullopt;
  }
  int line() const override { return lines_.lineOf(node_.offset_debug()); }
  void forEachChild(const std::function<void(const XmlElement&)>& visit) const override {
    for (pugi::xml_node child = node_.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      const PugiElement element(child, lines_);
      visit(element);
    }
  }
  std::unique_ptr<XmlElement> firstChild() const override {
    return elementFrom(node_.first_child());
  }
  std::unique_ptr<XmlElement> nextSibling() const override {
    return elementFrom(node_.next_sibling());
  }

 private:
  std::unique_ptr<XmlElement> elementFrom(pugi::xml_node n) const {
    while (n && n.type() != pugi::node_element) n = n.next_sibling();
    return n ? std::make_unique<PugiElement>(n, lines_) : nullptr;
  }

  pugi::xml_node node_;
  const LineIndex& lines_;
  AttributeIndex attributes_;
};

SceneDocument failed(int line, std::string message) {
  SceneDocument doc;
  doc.problems.push_back({line, std::move(message), true});
  return doc;
}

}  // namespace

// What a read holds between its pieces: the parsed document and the build walking it.
struct SceneRead::Parsed {
  explicit Parsed(std::string_view bytes) : lines(bytes) {}
  LineIndex lines;
  pugi::xml_document xml;
  std::unique_ptr<PugiElement> root;
  std::unique_ptr<SceneBuild> build;
};

SceneRead::SceneRead(std::string_view bytes, const SceneLimits& limits) {
  if (bytes.size() > limits.maxBytes) {
    doc_ = failed(0, "the file is larger than the " + std::to_string(limits.maxBytes) +
                         " bytes a scene may have");
    return;
  }
  if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    doc_ = failed(0, "the file is empty");
    return;
  }
  auto parsed = std::make_unique<Parsed>(bytes);
  const LineIndex& lines = parsed->lines;
  if (const auto nul = bytes.find('\0'); nul != std::string_view::npos) {
    doc_ = failed(lines.lineOf(static_cast<std::ptrdiff_t>(nul)),
                  "the file holds a NUL byte: it is no UTF-8 text");
    return;
  }
  pugi::xml_document& xml = parsed->xml;
  const unsigned options = pugi::parse_default | pugi::parse_doctype | pugi::parse_pi;
  const pugi::xml_parse_result result =
      xml.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_utf8);
  if (result.status == pugi::status_out_of_memory) {
    doc_ = failed(0, "not enough memory to read the file");
    return;
  }
  if (!result) {
    // An error at the very end belongs to the last line with text on it.
    std::ptrdiff_t at = std::min<std::ptrdiff_t>(result.offset, bytes.size() - 1);
    while (at > 0 && (bytes[at] == '\n' || bytes[at] == '\r')) --at;
    doc_ = failed(lines.lineOf(at), std::string("malformed XML: ") + result.description());
    return;
  }
  pugi::xml_node root;
  int roots = 0;
  for (pugi::xml_node n = xml.first_child(); n; n = n.next_sibling()) {
    const int line = lines.lineOf(n.offset_debug());
    switch (n.type()) {
      case pugi::node_doctype:
        doc_ = failed(line, "a DOCTYPE is not allowed (scenes declare no entities)");
        return;
      case pugi::node_pi:
        if (std::string_view(n.name()) == "xml-stylesheet") {
          doc_ = failed(line, "external reference: xml-stylesheet is not allowed");
          return;
        }
        break;
      case pugi::node_element:
        if (++roots > 1) {
          doc_ = failed(line, "malformed XML: more than one root element");
          return;
        }
        root = n;
        break;
      default:
        break;
    }
  }
  if (!root) {
    doc_ = failed(0, "malformed XML: no root element");
    return;
  }
  parsed->root = std::make_unique<PugiElement>(root, lines);
  parsed->build = std::make_unique<SceneBuild>(*parsed->root, limits);
  parsed_ = std::move(parsed);
}

SceneRead::~SceneRead() = default;

bool SceneRead::advance(const std::function<bool()>& goOn) {
  if (!parsed_) return true;
  if (!parsed_->build->step(goOn)) return false;
  doc_ = parsed_->build->take();
  parsed_.reset();
  return true;
}

SceneDocument SceneRead::take() {
  return std::move(doc_);
}

SceneDocument readScene(std::string_view bytes, const SceneLimits& limits) {
  SceneRead read(bytes, limits);
  read.advance([] { return true; });
  return read.take();
}

}  // namespace platform
