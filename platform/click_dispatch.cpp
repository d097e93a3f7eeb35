// Bubbling: the path from the target to the top is fixed first; each node's handlers are copied
// when the click gets there, so a subscription made on the way (to a node not yet reached) runs
// and one made on a node already passed waits for the next click.
#include "platform/click_dispatch.hpp"

#include <vector>

#include "platform/mixer.hpp"
#include "platform/node.hpp"

namespace platform {

void dispatchClick(Node& target, Mixer* mixer) {
  if (mixer && target.kind() == NodeKind::Button && !target.sound().empty()) {
    mixer->play(target.sound(), false, 0);
  }
  std::vector<Node*> path;
  for (Node* n = &target; n; n = n->parent()) path.push_back(n);
  ClickEvent event{&target, nullptr};
  for (Node* n : path) {
    event.currentTarget = n;
    const std::vector<Node::Subscription> handlers = n->clickHandlers();
    for (const auto& s : handlers) s.handler(event);
  }
}

}  // namespace platform
