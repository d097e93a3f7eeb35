// The registry of root classes: a name from the file to what validates and creates it.
#include "platform/root_class.hpp"

namespace platform {

Node* RootClass::field(std::string_view) const {
  return nullptr;
}
const Tint* RootClass::tintField(std::string_view) const {
  return nullptr;
}

void RootClassRegistry::add(std::string name, RootClassType type) {
  types_[std::move(name)] = std::move(type);
}

const RootClassType* RootClassRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

}  // namespace platform
