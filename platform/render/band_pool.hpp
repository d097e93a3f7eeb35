// A few workers that draw the row bands of one frame at once. Natively there is one per core
// the process may use (the calling thread included); the browser build runs every band on the
// calling thread. Workers sleep while nothing is drawn, so an idle game costs nothing here.
#pragma once

#include <functional>
#include <memory>

namespace platform {

class BandPool {
 public:
  // The pool every canvas shares, made on first use.
  static BandPool& shared();

  explicit BandPool(int threads);
  ~BandPool();
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;

  // How many jobs run at once, the calling thread included.
  int threads() const;
  // Runs job(0) .. job(count - 1), each once, and returns when all have run. The first exception
  // a job throws is thrown here, after the others have finished.
  void run(int count, const std::function<void(int)>& job);

 private:
  struct Workers;
  std::unique_ptr<Workers> workers_;
};

}  // namespace platform
