// Tasks run one at a time, in order; timers by due time, then by the order they were set.
// Nothing here waits: the front end decides when to move the clock.
#include "platform/event_loop.hpp"

#include <exception>
#include <limits>

#include "platform/node.hpp"

namespace platform {

namespace {

// now + ms, held at the clock's end instead of wrapping round into the past.
std::int64_t later(std::int64_t now, std::int64_t ms) {
  ms = std::max<std::int64_t>(ms, 0);
  constexpr std::int64_t kEnd = std::numeric_limits<std::int64_t>::max();
  return ms > kEnd - now ? kEnd : now + ms;
}

}  // namespace

void EventLoop::post(Task task) {
  tasks_.push_back(std::move(task));
}

EventLoop::TimerId EventLoop::postAfter(std::int64_t delayMs, Task task) {
  const TimerId id = nextId_++;
  const std::int64_t due = later(now_, delayMs);
  timers_.emplace(std::make_pair(due, id), std::move(task));
  timerDue_[id] = due;
  return id;
}

void EventLoop::cancel(TimerId id) {
  auto it = timerDue_.find(id);
  if (it == timerDue_.end()) return;
  timers_.erase(std::make_pair(it->second, id));
  timerDue_.erase(it);
}

void EventLoop::deliver(const Task& task) {
  ++depth_;
  // A failing handler ends its own event only; the game goes on.
  try {
    task();
  } catch (const std::exception& e) {
    absorbed(e.what());
  } catch (...) {
    absorbed("");
  }
  --depth_;
  if (depth_ == 0) freeRetired();
}

void EventLoop::absorbed(std::string_view what) noexcept {
  if (!absorbedObserver_) return;
  try {
    absorbedObserver_(what);
  } catch (...) {
    // Telling of a failure must not become one.
  }
}

bool EventLoop::hasDueTimer() const {
  return !timers_.empty() && timers_.begin()->first.first <= now_;
}

int EventLoop::runPending() {
  int ran = 0;
  // A task may post more tasks; a storm of them is still finite because every handler is.
  while (true) {
    if (!tasks_.empty()) {
      Task task = std::move(tasks_.front());
      tasks_.pop_front();
      deliver(task);
    } else if (hasDueTimer()) {
      auto it = timers_.begin();
      Task task = std::move(it->second);
      timerDue_.erase(it->first.second);
      timers_.erase(it);
      deliver(task);
    } else {
      break;
    }
    ++ran;
  }
  return ran;
}

void EventLoop::advance(std::int64_t ms) {
  const std::int64_t end = later(now_, ms);
  runPending();
  while (!timers_.empty() && timers_.begin()->first.first <= end) {
    now_ = std::max(now_, timers_.begin()->first.first);
    runPending();
  }
  now_ = end;
  runPending();
}

std::int64_t EventLoop::nextTimerAt() const {
  return timers_.empty() ? -1 : timers_.begin()->first.first;
}

void EventLoop::retire(std::unique_ptr<Node> node) {
  if (!node) return;
  retired_.push_back(std::move(node));
  if (depth_ == 0) freeRetired();
}

void EventLoop::freeRetired() {
  // Destroying a scene may retire more nodes; take them all.
  while (!retired_.empty()) {
    auto batch = std::move(retired_);
    retired_.clear();
  }
}

}  // namespace platform
