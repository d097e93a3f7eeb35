// The browser's band pool: one thread, so every band is drawn in turn on the caller's.
#include "platform/render/band_pool.hpp"

#include <exception>

namespace platform {

struct BandPool::Workers {};

BandPool& BandPool::shared() {
  static BandPool pool(1);
  return pool;
}

BandPool::BandPool(int) {}
BandPool::~BandPool() = default;

int BandPool::threads() const {
  return 1;
}

void BandPool::run(int count, const std::function<void(int)>& job) {
  std::exception_ptr error;
  for (int i = 0; i < count; ++i) {
    try {
      job(i);
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  if (error) std::rethrow_exception(error);
}

}  // namespace platform
