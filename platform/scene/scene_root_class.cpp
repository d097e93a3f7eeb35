// Binding a read scene to the root class its file names. Refusals, unknown classes and anything a
// class throws while checking or constructing become fatal problems, never exceptions.
#include <exception>

#include "platform/node.hpp"
#include "platform/root_class.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_reader.hpp"

namespace platform {

namespace {

// The registered type of the document's class, or nullptr (with the problem added).
const RootClassType* checkedType(SceneDocument& doc, const RootClassRegistry& classes) {
  if (!doc.root) return nullptr;
  const int line = doc.root->sourceLine();
  if (doc.info.className.empty()) {
    // The builder has reported it (a fatal problem) for every file it read.
    if (doc.ok()) doc.problems.push_back({line, "missing root class", true});
    return nullptr;
  }
  const RootClassType* type = classes.find(doc.info.className);
  if (!type) {
    doc.problems.push_back({line, "unknown root class " + doc.info.className, true});
    return nullptr;
  }
  if (type->validate) {
    std::vector<std::string> reasons;
    try {
      reasons = type->validate(*doc.root, doc.info);
    } catch (const std::exception& e) {
      reasons.push_back(doc.info.className + " failed while checking the scene: " + e.what());
    } catch (...) {
      reasons.push_back(doc.info.className + " failed while checking the scene");
    }
    for (auto& reason : reasons) doc.problems.push_back({line, std::move(reason), true});
    if (!reasons.empty()) return nullptr;
  }
  return type;
}

}  // namespace

void validateRootClass(SceneDocument& doc, const RootClassRegistry& classes) {
  checkedType(doc, classes);
}

namespace {

// Constructs the class on `root`, wherever it is; a refusal becomes a problem.
std::unique_ptr<RootClass> construct(const RootClassType& type, Node& root, SceneDocument& doc,
                                     Runtime& runtime) {
  const int line = root.sourceLine();
  std::unique_ptr<RootClass> instance;
  try {
    if (type.create) instance = type.create(root, doc.info, runtime);
  } catch (const std::exception& e) {
    doc.problems.push_back({line, doc.info.className + " refused the scene: " + e.what(), true});
    return nullptr;
  } catch (...) {
    instance.reset();
  }
  if (!instance) doc.problems.push_back({line, doc.info.className + " refused the scene", true});
  return instance;
}

}  // namespace

void createRootClass(SceneDocument& doc, Runtime& runtime) {
  if (!doc.ok()) return;
  const RootClassType* type = checkedType(doc, runtime.classes);
  if (!type) return;
  if (auto instance = construct(*type, *doc.root, doc, runtime)) {
    doc.root->setRootClass(std::move(instance));
  }
}

Node* attachScene(Node& parent, SceneDocument& doc, Runtime& runtime) {
  if (!doc.ok()) return nullptr;
  const RootClassType* type = checkedType(doc, runtime.classes);
  if (!type) return nullptr;
  Node& root = parent.addChild(std::move(doc.root));
  auto instance = construct(*type, root, doc, runtime);
  if (!instance) {
    doc.root = parent.removeChild(root);
    return nullptr;
  }
  root.setRootClass(std::move(instance));
  return &root;
}

}  // namespace platform
