// The SVG subset of docs/scene-format.md into a display tree. Reads through XmlElement only, so
// it never sees the XML library. Never throws and never trusts the file: every limit is checked
// before anything is built, and every value is parsed strictly. The tree is walked with a stack of
// its open groups instead of recursion, so that the walk can stop after any element and go on.
#include <algorithm>
#include <set>

#include "platform/scene/scene_budget.hpp"
#include "platform/scene/scene_build.hpp"
#include "platform/scene/scene_reader.hpp"
#include "platform/scene/svg_gradient.hpp"
#include "platform/scene/svg_lexer.hpp"
#include "platform/scene/svg_shapes.hpp"
#include "platform/scene/svg_style.hpp"
#include "platform/scene/svg_transform.hpp"
#include "platform/scene/xml_element.hpp"
#include "platform/scene_name.hpp"

namespace platform {

bool SceneDocument::ok() const {
  return root &&
         std::none_of(problems.begin(), problems.end(), [](const Problem& p) { return p.fatal; });
}

namespace {

using svg::quoted;

constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";
constexpr std::string_view kDressupNamespace = "urn:dressup:scene:1";
constexpr int kMaxFrames = 10000;
constexpr const char* kRootAttributes[] = {"dressup:class", "dressup:variant", "dressup:music",
                                           "dressup:fps"};
constexpr const char* kGroupAttributes[] = {"dressup:kind",    "dressup:frame", "dressup:state",
                                            "dressup:playing", "dressup:hold",  "dressup:sound"};
constexpr int kMaxHold = 1000;

// Read for what they hold (gradients) or not at all, and never reported.
bool isQuietElement(std::string_view name) {
  return name == "defs" || name == "title" || name == "desc" || name == "metadata" ||
         name == "linearGradient" || name == "radialGradient";
}

// Elements of another namespace (`sodipodi:namedview`, `rdf:RDF`). SVG elements are written
// without a prefix; an `svg:` prefix is reported like any unsupported element.
bool isForeign(std::string_view name) {
  return name.find(':') != std::string_view::npos && !name.starts_with("svg:");
}

std::string nameOf(const XmlElement& e) {
  if (auto label = e.attribute("inkscape:label")) return *label;
  return e.attribute("id").value_or("");
}

std::string describe(const Node& node) {
  return node.name().empty() ? std::string("unnamed group") : "group " + quoted(node.name());
}

std::optional<ButtonState> stateNamed(std::string_view s) {
  if (s == "up") return ButtonState::Up;
  if (s == "over") return ButtonState::Over;
  if (s == "down") return ButtonState::Down;
  if (s == "hit") return ButtonState::Hit;
  return std::nullopt;
}

const char* stateName(ButtonState s) {
  switch (s) {
    case ButtonState::Up:
      return "up";
    case ButtonState::Over:
      return "over";
    case ButtonState::Down:
      return "down";
    case ButtonState::Hit:
      return "hit";
  }
  return "?";
}

}  // namespace

class SceneBuild::Builder {
 public:
  Builder(const XmlElement& root, const SceneLimits& limits)
      : rootElement_(root), limits_(limits), gradients_(limits_) {}

  // One step: the survey and the root, one element of the walk, or the budget at the end.
  void step() {
    switch (phase_) {
      case Phase::Survey:
        start(rootElement_);
        phase_ = root_ ? Phase::Walk : Phase::Done;
        break;
      case Phase::Walk:
        walkOne();
        if (open_.empty()) phase_ = Phase::Measure;
        break;
      case Phase::Measure:
        finish();
        phase_ = Phase::Done;
        break;
      case Phase::Done:
        break;
    }
  }
  bool done() const { return phase_ == Phase::Done; }
  SceneDocument take() { return std::move(doc_); }

 private:
  enum class Phase { Survey, Walk, Measure, Done };

  // A group under construction: its node, whether it asks to play, the style its children
  // inherit, and the next of its children to build.
  struct Open {
    Node* node = nullptr;
    bool playing = false;
    svg::InheritedStyle style;
    std::unique_ptr<XmlElement> next;
  };

  void start(const XmlElement& root) {
    if (root.name() != "svg") {
      fatal(root.line(), "the root element is " + quoted(root.name()) + ", not svg");
      return;
    }
    survey(root, 1);
    if (stopped_) return;  // a limit: nothing is built
    std::vector<svg::GradientError> gradientErrors;
    gradients_.resolveAll(gradientErrors);
    for (auto& e : gradientErrors) fatal(e.line, std::move(e.message));

    root_ = std::make_unique<Node>(NodeKind::Clip, nameOf(root));
    root_->setSourceLine(root.line());
    readRoot(root, *root_);
    Open open;
    open.node = root_.get();
    applyStyle(root, svg::InheritedStyle{}, open.style, *root_);
    open.playing = readGroupRoles(root, nullptr, *root_);
    open.next = root.firstChild();
    open_.push_back(std::move(open));
  }

  // The next child of the innermost open group built, or that group finished when it has no
  // more.
  void walkOne() {
    Open& top = open_.back();
    if (!top.next) {
      finishGroup(*top.node, top.playing);
      open_.pop_back();
      return;
    }
    const std::unique_ptr<XmlElement> child = std::move(top.next);
    top.next = child->nextSibling();
    const std::string_view name = child->name();
    if (name == "g") {
      Open group = openGroup(*child, *top.node, top.style);
      open_.push_back(std::move(group));  // `top` is stale from here
    } else if (svg::isShapeElement(name)) {
      top.node->addChild(buildShape(*child, top.style));
    } else if (!isQuietElement(name) && !isForeign(name)) {
      warn(child->line(), "unsupported element " + quoted(name) + " skipped");
    }
  }

  void finish() {
    // The drawing budget only on a tree that is whole: a broken file is refused anyway.
    if (std::none_of(doc_.problems.begin(), doc_.problems.end(),
                     [](const Problem& p) { return p.fatal; })) {
      for (auto& p : measureDrawing(*root_, doc_.info, limits_).problems) {
        doc_.problems.push_back(std::move(p));
      }
    }
    doc_.root = std::move(root_);
    std::stable_sort(doc_.problems.begin(), doc_.problems.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
  }

 private:
  void fatal(int line, std::string message) {
    doc_.problems.push_back({line, std::move(message), true});
  }
  void warn(int line, std::string message) {
    doc_.problems.push_back({line, std::move(message), false});
  }

  // The first pass: limits, ids, references out of the file, and the gradients.
  void survey(const XmlElement& e, int depth) {
    if (stopped_) return;
    if (++elements_ > limits_.maxElements) {
      fatal(e.line(), "more than " + std::to_string(limits_.maxElements) + " elements");
      stopped_ = true;
      return;
    }
    if (depth > limits_.maxDepth) {
      fatal(e.line(), "elements nest more than " + std::to_string(limits_.maxDepth) + " deep");
      stopped_ = true;
      return;
    }
    if (auto id = e.attribute("id"); id && !ids_.insert(*id).second) {
      warn(e.line(), "id " + quoted(*id) + " appears twice");
    }
    for (const char* name : {"xlink:href", "href"}) {
      if (auto href = e.attribute(name); href && !href->starts_with('#')) {
        fatal(e.line(), "external reference " + quoted(*href) + " in " + name +
                            " (only #id inside the file)");
      }
    }
    if (e.name() == "linearGradient" || e.name() == "radialGradient") gradients_.collect(e);
    e.forEachChild([&](const XmlElement& child) { survey(child, depth + 1); });
  }

  void readRoot(const XmlElement& root, Node& node) {
    const int line = root.line();
    SceneInfo& info = doc_.info;
    if (root.attribute("xmlns").value_or("") != kSvgNamespace) {
      warn(line, "the root svg does not declare xmlns=\"" + std::string(kSvgNamespace) + "\"");
    }
    const auto dressupNs = root.attribute("xmlns:dressup");
    if (dressupNs && *dressupNs != kDressupNamespace) {
      warn(line, "xmlns:dressup is " + quoted(*dressupNs) + ", not \"" +
                     std::string(kDressupNamespace) + "\"");
    }
    info.className = root.attribute("dressup:class").value_or("");
    if (info.className.empty()) {
      fatal(line, "missing root class (dressup:class on the root svg)");
    } else if (!dressupNs) {
      warn(line, "the root svg does not declare xmlns:dressup=\"" + std::string(kDressupNamespace) +
                     "\"");
    }
    // Text for the root class to judge: the platform knows no variants.
    if (auto v = root.attribute("dressup:variant")) info.variant = *v;
    if (auto v = root.attribute("dressup:music")) {
      if (isSafeSoundFile(*v))
        info.music = *v;
      else
        fatal(line, unsafeSound(*v, "dressup:music"));
    }
    if (auto v = root.attribute("dressup:fps")) {
      const auto fps = svg::parseNumber(*v);
      if (fps && *fps > 0 && *fps <= 1000)
        info.fps = *fps;
      else
        fatal(line, "malformed dressup:fps " + quoted(*v) + " (a number above 0, up to 1000)");
    }
    if (auto v = root.attribute("viewBox")) {
      const auto box = svg::parseNumberList(*v);
      if (!box || box->size() != 4 || (*box)[2] <= 0 || (*box)[3] <= 0) {
        fatal(line, "malformed viewBox " + quoted(*v) + " (min-x min-y width height)");
      } else {
        info.width = (*box)[2];
        info.height = (*box)[3];
        if ((*box)[0] != 0 || (*box)[1] != 0) {
          node.setFixedMatrix(Matrix::translate(-(*box)[0], -(*box)[1]));
        }
      }
    } else {
      const auto w = root.attribute("width"), h = root.attribute("height");
      if (!w || !h) {
        fatal(line, "no design size: give the root svg a viewBox, or a width and a height");
      } else {
        const auto wv = svg::parseLength(*w), hv = svg::parseLength(*h);
        if (!wv || *wv <= 0) fatal(line, "malformed width " + quoted(*w) + " of the root svg");
        if (!hv || *hv <= 0) fatal(line, "malformed height " + quoted(*h) + " of the root svg");
        if (wv && hv) {
          info.width = *wv;
          info.height = *hv;
        }
      }
    }
    if (info.width > 0 && info.height > 0 &&
        !(info.width >= limits_.minDesignSide && info.width <= limits_.maxDesignSide &&
          info.height >= limits_.minDesignSide && info.height <= limits_.maxDesignSide)) {
      fatal(line, "the design size " + svg::formatNumber(info.width) + "x" +
                      svg::formatNumber(info.height) + " is not from " +
                      svg::formatNumber(limits_.minDesignSide) + " to " +
                      svg::formatNumber(limits_.maxDesignSide) + " units a side");
    }
    // dressup:frame, dressup:state and dressup:sound are refused by readGroupRoles.
    if (root.attribute("dressup:kind")) fatal(line, "the root svg cannot be a button");
    if (root.attribute("transform")) warn(line, "transform on the root svg is ignored");
  }

  static std::string unsafeSound(std::string_view file, const char* where) {
    return "unsafe sound file " + quoted(file) + " in " + where +
           " (NAME.wav or NAME.mp3, NAME of letters, digits, _ and -)";
  }

  // The element's own paint on top of `inherited`, into `out`; url() references are checked
  // where they are written.
  void applyStyle(const XmlElement& e, const svg::InheritedStyle& inherited,
                  svg::InheritedStyle& out, Node& node) {
    out = inherited;
    bool hidden = false;
    std::vector<std::string> errors;
    svg::applyStyle(e, out, hidden, errors);
    for (auto& message : errors) fatal(e.line(), std::move(message));
    if (hidden) node.setVisible(false);
    checkReference(e, inherited.fill, out.fill, "fill");
    checkReference(e, inherited.stroke, out.stroke, "stroke");
  }

  void checkReference(const XmlElement& e, const svg::PaintValue& before,
                      const svg::PaintValue& after, const char* what) {
    if (after.kind != svg::PaintValue::Kind::Url) return;
    if (before.kind == svg::PaintValue::Kind::Url && before.ref == after.ref) return;
    if (gradients_.has(after.ref)) return;
    fatal(e.line(),
          std::string(what) + " url(#" + after.ref + ") names " +
              (ids_.count(after.ref) ? "something that is no gradient" : "nothing in this file"));
  }

  Paint makePaint(const svg::PaintValue& value, double opacity) {
    Paint paint;
    paint.opacity = opacity;
    switch (value.kind) {
      case svg::PaintValue::Kind::None:
        break;
      case svg::PaintValue::Kind::Color:
        paint.kind = Paint::Kind::Solid;
        paint.color = value.color;
        break;
      case svg::PaintValue::Kind::Url: {
        std::vector<svg::GradientError> reported;  // already reported by resolveAll
        auto gradient = gradients_.resolve(value.ref, reported);
        if (!gradient || gradient->stops.empty()) break;  // paints nothing, as SVG says
        if (gradient->stops.size() == 1) {
          paint.kind = Paint::Kind::Solid;
          paint.color = gradient->stops.front().color;
          paint.opacity *= gradient->stops.front().opacity;
          break;
        }
        paint.kind = Paint::Kind::Gradient;
        paint.gradient = std::move(gradient);
        break;
      }
    }
    return paint;
  }

  // translate/scale only: x, y and the scale; anything else: the fixed matrix.
  void place(const XmlElement& e, Node& node) {
    const auto text = e.attribute("transform");
    if (!text) return;
    std::string why;
    const auto m = svg::parseTransform(*text, why);
    if (!m) {
      fatal(e.line(), "malformed transform " + quoted(*text) + " (" + why + ")");
      return;
    }
    if (m->b == 0 && m->c == 0) {
      node.setX(m->e);
      node.setY(m->f);
      node.setScaleX(m->a);
      node.setScaleY(m->d);
    } else {
      node.setFixedMatrix(*m);
    }
  }

  // A group's node added to `parent`, its own attributes read; its children come later.
  Open openGroup(const XmlElement& e, Node& parent, const svg::InheritedStyle& inherited) {
    NodeKind kind = NodeKind::Clip;
    if (auto v = e.attribute("dressup:kind")) {
      if (*v == "button")
        kind = NodeKind::Button;
      else
        fatal(e.line(), "malformed dressup:kind " + quoted(*v) + " (only \"button\")");
    }
    auto node = std::make_unique<Node>(kind, nameOf(e));
    node->setSourceLine(e.line());
    Open open;
    applyStyle(e, inherited, open.style, *node);
    place(e, *node);
    for (const char* name : kRootAttributes) {
      if (e.attribute(name)) fatal(e.line(), std::string(name) + " belongs on the root svg");
    }
    open.playing = readGroupRoles(e, &parent, *node);
    // Editors hide the other frames and the pressed look; here the frame and the press decide.
    if (node->role() != Role::Child) node->setVisible(true);
    open.node = &parent.addChild(std::move(node));
    open.next = e.firstChild();
    return open;
  }

  // Frame, state, sound and playing; whether the clip asks to play.
  bool readGroupRoles(const XmlElement& e, const Node* parent, Node& node) {
    const int line = e.line();
    const auto frame = e.attribute("dressup:frame");
    const auto state = e.attribute("dressup:state");
    if (frame) {
      if (state) {
        fatal(line, "a group is a frame or a state, not both");
      } else if (!parent || parent->kind() != NodeKind::Clip) {
        fatal(line, "dressup:frame on a group that is not in a clip");
      } else if (node.kind() == NodeKind::Button) {
        fatal(line, "a frame group cannot be a button");
      } else if (const auto n = svg::parseInteger(*frame, 1, kMaxFrames)) {
        node.setFrameRole(*n);
      } else {
        fatal(line, "malformed dressup:frame " + quoted(*frame) + " (a whole number from 1)");
      }
    } else if (state) {
      // A clip may have states too: its look while pressed, without becoming a button.
      if (!parent || parent->kind() == NodeKind::Shape || parent->role() != Role::Child) {
        fatal(line, "dressup:state on a group that is not in a button or a clip");
      } else if (node.kind() == NodeKind::Button) {
        fatal(line, "a state group cannot be a button");
      } else if (const auto s = stateNamed(*state)) {
        node.setStateRole(*s);
      } else {
        fatal(line, "malformed dressup:state " + quoted(*state) + " (up, over, down or hit)");
      }
    }
    // On a button or a clip: a click plays the sound of the nearest such group around it.
    if (auto v = e.attribute("dressup:sound")) {
      if (node.role() != Role::Child)
        fatal(line, "dressup:sound on a frame or state group");
      else if (!isSafeSoundFile(*v))
        fatal(line, unsafeSound(*v, "dressup:sound"));
      else
        node.setSound(*v);
    }
    bool playing = false;
    if (auto v = e.attribute("dressup:playing")) {
      if (*v == "true")
        playing = true;
      else if (*v != "false")
        fatal(line, "malformed dressup:playing " + quoted(*v));
    }
    if (auto v = e.attribute("dressup:hold")) {
      if (!playing)
        fatal(line, "dressup:hold on a group that does not play");
      else if (const auto n = svg::parseInteger(*v, 1, kMaxHold))
        node.setHold(*n);
      else
        fatal(line, "malformed dressup:hold " + quoted(*v) + " (a whole number from 1)");
    }
    return playing;
  }

  // Frames 1..K without gaps or repeats, one group per button state.
  void finishGroup(Node& node, bool playing) {
    std::vector<std::pair<int, const Node*>> frames;
    const Node* states[4] = {};
    for (const auto& child : node.children()) {
      if (child->role() == Role::Frame) frames.emplace_back(child->roleFrame(), child.get());
      if (child->role() == Role::State) {
        const Node*& seen = states[static_cast<int>(child->roleState())];
        if (seen) {
          fatal(child->sourceLine(), std::string("state ") + stateName(child->roleState()) +
                                         " appears twice in " + describe(node));
        }
        seen = child.get();
      }
    }
    std::stable_sort(frames.begin(), frames.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    int expected = 1;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const int frame = frames[i].first;
      if (i > 0 && frame == frames[i - 1].first) {
        fatal(frames[i].second->sourceLine(),
              "frame " + std::to_string(frame) + " appears twice in " + describe(node));
        continue;
      }
      if (frame != expected) {
        fatal(node.sourceLine(), "frame " + std::to_string(expected) + " is missing in " +
                                     describe(node) + " (frames are 1, 2, ... without gaps)");
        break;
      }
      ++expected;
    }
    node.updateFrameCount();
    if (playing) {
      if (frames.empty())
        fatal(node.sourceLine(), "dressup:playing on a clip without frames");
      else
        node.setPlaying(true);
    }
  }

  std::unique_ptr<Node> buildShape(const XmlElement& e, const svg::InheritedStyle& inherited) {
    auto node = std::make_unique<Node>(NodeKind::Shape, nameOf(e));
    node->setSourceLine(e.line());
    svg::InheritedStyle style;
    applyStyle(e, inherited, style, *node);
    place(e, *node);
    for (const char* name : kRootAttributes) {
      if (e.attribute(name)) fatal(e.line(), std::string(name) + " belongs on the root svg");
    }
    for (const char* name : kGroupAttributes) {
      if (e.attribute(name)) {
        fatal(e.line(), std::string(name) + " belongs on a group, not " + quoted(e.name()));
      }
    }
    std::vector<std::string> errors;
    auto outline = svg::shapeOutline(e, errors);
    for (auto& message : errors) fatal(e.line(), std::move(message));

    auto shape = std::make_shared<Shape>();
    if (outline) shape->path = std::move(*outline);
    shape->fill = makePaint(style.fill, style.fillOpacity * style.opacity);
    shape->fillRule = style.fillRule;
    shape->stroke.paint = makePaint(style.stroke, style.strokeOpacity * style.opacity);
    shape->stroke.width = style.strokeWidth;
    shape->stroke.join = style.join;
    shape->stroke.cap = style.cap;
    shape->stroke.miterLimit = style.miterLimit;
    shape->bounds = shape->path.controlBounds();
    if (shape->stroke.paint.visible() && shape->stroke.width > 0) {
      // Miter joins and square caps reach past half the width; the box covers them too.
      const double reach = shape->stroke.join == LineJoin::Miter
                               ? std::max(shape->stroke.miterLimit, M_SQRT2)
                               : M_SQRT2;
      shape->bounds = shape->bounds.outset(shape->stroke.width / 2 * reach);
    }
    node->setShape(std::move(shape));
    return node;
  }

  const XmlElement& rootElement_;
  const SceneLimits limits_;
  SceneDocument doc_;
  svg::GradientTable gradients_;
  std::set<std::string, std::less<>> ids_;
  std::size_t elements_ = 0;
  bool stopped_ = false;
  Phase phase_ = Phase::Survey;
  std::unique_ptr<Node> root_;
  std::vector<Open> open_;  // the groups under construction, the root first
};

SceneBuild::SceneBuild(const XmlElement& root, const SceneLimits& limits)
    : builder_(std::make_unique<Builder>(root, limits)) {}

SceneBuild::~SceneBuild() = default;

bool SceneBuild::step(const std::function<bool()>& goOn) {
  do {
    builder_->step();
  } while (!builder_->done() && goOn());
  return builder_->done();
}

SceneDocument SceneBuild::take() {
  return builder_->take();
}

}  // namespace platform
