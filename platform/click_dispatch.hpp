// Delivering a click: the target's handlers, then each ancestor's, up to the top of the tree.
// The path is fixed when the click starts; each node's handlers are read when the click reaches
// it, so a handler subscribed to a node not yet reached still runs.
#pragma once

namespace platform {

class EventLoop;
class Node;
class Mixer;

// Plays the sound of the nearest group on the path that has one, then runs the handlers. The
// click is one event of `loop`, whoever calls: a node a handler takes off the tree lives until
// the click is over, and an exception ends this click only (the loop absorbs it).
void dispatchClick(EventLoop& loop, Node& target, Mixer* mixer = nullptr);

}  // namespace platform
