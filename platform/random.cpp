// Uniform draws on [0, 1) from 53 random bits, so 1 itself can never come out.
#include "platform/random.hpp"

namespace platform {

double SeededRandom::next() {
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

double ScriptedRandom::next() {
  if (queued_.empty()) return fallback_.next();
  const double u = queued_.front();
  queued_.pop_front();
  return u;
}

}  // namespace platform
