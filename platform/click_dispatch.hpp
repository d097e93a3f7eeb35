// Delivering a click: the target's handlers, then each ancestor's, up to the top of the tree.
// The path is fixed when the click starts; each node's handlers are read when the click reaches
// it, so a handler subscribed to a node not yet reached still runs.
#pragma once

namespace platform {

class Node;
class Mixer;

// Plays the sound of the nearest group on the path that has one, then runs the handlers.
void dispatchClick(Node& target, Mixer* mixer = nullptr);

}  // namespace platform
