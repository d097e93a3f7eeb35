// Bubbling: the path from the target to the top is fixed first; each node's handlers are copied
// when the click gets there, so a subscription made on the way (to a node not yet reached) runs
// and one made on a node already passed waits for the next click. The click's sound is the one of
// the nearest group on that path that has one. The whole click runs inside the loop's guard: the
// path holds plain pointers, and only the guard keeps a node taken off on the way alive.
#include "platform/click_dispatch.hpp"

#include <algorithm>
#include <vector>

#include "platform/event_loop.hpp"
#include "platform/mixer.hpp"
#include "platform/node.hpp"

namespace platform {

namespace {

void bubble(Node& target, Mixer* mixer) {
  std::vector<Node*> path;
  for (Node* n = &target; n; n = n->parent()) path.push_back(n);
  // One sound a click: a button inside a clip with a sound plays its own.
  const auto withSound =
      std::find_if(path.begin(), path.end(), [](const Node* n) { return !n->sound().empty(); });
  if (mixer && withSound != path.end()) mixer->play((*withSound)->sound(), false, 0);
  ClickEvent event{&target, nullptr};
  for (Node* n : path) {
    event.currentTarget = n;
    const std::vector<Node::Subscription> handlers = n->clickHandlers();
    for (const auto& s : handlers) s.handler(event);
  }
}

}  // namespace

void dispatchClick(EventLoop& loop, Node& target, Mixer* mixer) {
  loop.deliver([&] { bubble(target, mixer); });
}

}  // namespace platform
