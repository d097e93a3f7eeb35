// Uniform random numbers on [0, 1): a seeded source, and a queue of exact draws the headless
// driver puts in front of it.
#pragma once

#include <cstdint>
#include <deque>
#include <random>

namespace platform {

class Random {
 public:
  virtual ~Random() = default;
  virtual double next() = 0;  // 0 <= u < 1
};

class SeededRandom : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
  double next() override;

 private:
  std::mt19937_64 engine_;
};

class ScriptedRandom : public Random {
 public:
  explicit ScriptedRandom(Random& fallback) : fallback_(fallback) {}
  void queue(double u) { queued_.push_back(u); }
  std::size_t queued() const { return queued_.size(); }
  double next() override;

 private:
  Random& fallback_;
  std::deque<double> queued_;
};

}  // namespace platform
