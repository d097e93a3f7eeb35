// Click events and the identity of a subscription. A handler is subscribed to a node at most
// once: the pair (owner, name) says which handler it is.
#pragma once

#include <functional>
#include <string>

namespace platform {

class Node;

struct ClickEvent {
  Node* target = nullptr;         // the node the click landed on
  Node* currentTarget = nullptr;  // the node whose handlers run now
};

struct HandlerId {
  const void* owner = nullptr;
  std::string name;
  friend bool operator==(const HandlerId&, const HandlerId&) = default;
};

using ClickHandler = std::function<void(const ClickEvent&)>;

}  // namespace platform
