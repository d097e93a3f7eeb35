// The native band pool: worker threads that wait on a condition variable for the next batch and
// take its jobs one at a time from a shared counter, with the calling thread taking its share.
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/render/band_pool.hpp"

namespace platform {

namespace {

// Beyond this many, bands get too thin for the shapes that cross them to be worth it.
constexpr int kMaxThreads = 16;

// The cores this process may run on (taskset and container limits included).
int usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

struct BandPool::Workers {
  std::mutex mutex;
  std::condition_variable wake, done;
  std::mutex runMutex;  // one batch at a time
  const std::function<void(int)>* job = nullptr;
  int count = 0;
  std::atomic<int> next{0};
  int seats = 0;                 // workers the batch still wants
  int busy = 0;                  // workers the batch wants that have not finished it
  unsigned long generation = 0;  // batches started
  bool stopping = false;
  std::exception_ptr error;
  std::vector<std::thread> threads;

  void take() {
    for (int i; (i = next.fetch_add(1)) < count;) {
      try {
        (*job)(i);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!error) error = std::current_exception();
      }
    }
  }

  void loop() {
    unsigned long seen = 0;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stopping || (generation != seen && seats > 0); });
      if (stopping) return;
      seen = generation;
      --seats;
      lock.unlock();
      take();
      lock.lock();
      if (--busy == 0) done.notify_one();
    }
  }
};

BandPool& BandPool::shared() {
  static BandPool pool(std::min(kMaxThreads, usableCores()));
  return pool;
}

BandPool::BandPool(int threads) : workers_(std::make_unique<Workers>()) {
  for (int i = 1; i < threads; ++i)
    workers_->threads.emplace_back([w = workers_.get()] { w->loop(); });
}

BandPool::~BandPool() {
  {
    std::lock_guard<std::mutex> lock(workers_->mutex);
    workers_->stopping = true;
  }
  workers_->wake.notify_all();
  for (std::thread& t : workers_->threads) t.join();
}

int BandPool::threads() const {
  return static_cast<int>(workers_->threads.size()) + 1;
}

void BandPool::run(int count, const std::function<void(int)>& job) {
  Workers& w = *workers_;
  std::lock_guard<std::mutex> batch(w.runMutex);
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    w.job = &job;
    w.count = count;
    w.next = 0;
    // As many workers as there are jobs beside the caller's own: a redraw of a few bands wakes
    // a few, not every core (an idle game's clips redraw a little at a time).
    w.busy = std::clamp(count - 1, 0, static_cast<int>(w.threads.size()));
    w.seats = w.busy;
    w.error = nullptr;
    if (w.busy > 0) ++w.generation;
    // Under the lock, so that each wake-up reaches another sleeper: one that took its seat and
    // went back to sleep could take a later one otherwise, and the last seat would stay empty.
    for (int i = 0; i < w.busy; ++i) w.wake.notify_one();
  }
  w.take();
  std::exception_ptr error;
  {
    std::unique_lock<std::mutex> lock(w.mutex);
    w.done.wait(lock, [&] { return w.busy == 0; });
    w.job = nullptr;
    error = w.error;
  }
  if (error) std::rethrow_exception(error);
}

}  // namespace platform
