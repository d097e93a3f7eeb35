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

void createRootClass(SceneDocument& doc, Runtime& runtime) {
  if (!doc.ok()) return;
  const RootClassType* type = checkedType(doc, runtime.classes);
  if (!type) return;
  const int line = doc.root->sourceLine();
  std::unique_ptr<RootClass> instance;
  try {
    if (type->create) instance = type->create(*doc.root, doc.info, runtime);
  } catch (const std::exception& e) {
    doc.problems.push_back({line, doc.info.className + " refused the scene: " + e.what(), true});
    return;
  } catch (...) {
    doc.problems.push_back({line, doc.info.className + " refused the scene", true});
    return;
  }
  if (!instance) {
    doc.problems.push_back({line, doc.info.className + " refused the scene", true});
    return;
  }
  doc.root->setRootClass(std::move(instance));
}

}  // namespace platform
