// The one event loop: posted tasks in order, and timers on a clock that the front end (or the
// headless driver) moves on. An exception escaping a task is absorbed here and the app goes on;
// an observer may be told of it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

class Node;

class EventLoop {
 public:
  using Task = std::function<void()>;
  using TimerId = std::uint64_t;

  // Runs after everything posted before it.
  void post(Task task);
  // Runs once the clock has moved on by delayMs.
  TimerId postAfter(std::int64_t delayMs, Task task);
  void cancel(TimerId id);

  // Delivers posted tasks and due timers until none is left; returns how many ran.
  int runPending();
  // Moves the clock on, delivering everything that falls due on the way, in time order.
  void advance(std::int64_t ms);
  std::int64_t now() const { return now_; }
  // The time at which the next timer falls due, or -1.
  std::int64_t nextTimerAt() const;
  bool idle() const { return tasks_.empty() && !hasDueTimer(); }

  // Keeps a node that left the tree alive until the task under way has ended, so that a
  // handler of a discarded scene never runs on freed memory.
  void retire(std::unique_ptr<Node> node);

  // Runs one task with the absorbing guard (also used for events that come from outside).
  void deliver(const Task& task);

  // Told of every exception the guard absorbs, with its message ("" when it is no
  // std::exception): the headless driver reports them, tests check that none came. One at a
  // time; an empty function stops the telling.
  using AbsorbedObserver = std::function<void(std::string_view what)>;
  void setAbsorbedObserver(AbsorbedObserver observer) { absorbedObserver_ = std::move(observer); }

 private:
  bool hasDueTimer() const;
  void freeRetired();
  void absorbed(std::string_view what) noexcept;

  std::int64_t now_ = 0;
  std::deque<Task> tasks_;
  std::multimap<std::pair<std::int64_t, TimerId>, Task> timers_;
  std::map<TimerId, std::int64_t> timerDue_;
  TimerId nextId_ = 1;
  std::vector<std::unique_ptr<Node>> retired_;
  int depth_ = 0;
  AbsorbedObserver absorbedObserver_;
};

}  // namespace platform
