// Memory files for tests that arrive a set time after they are asked for, so that a load stays
// under way while the clock has not moved; a removed file is missing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/event_loop.hpp"
#include "platform/file_source.hpp"

namespace testing_support {

class SlowFiles : public platform::FileSource {
 public:
  explicit SlowFiles(platform::EventLoop& loop) : loop_(loop) {}
  void put(std::string path, std::string bytes) { memory_.put(std::move(path), std::move(bytes)); }
  void remove(const std::string& path) { removed_.push_back(path); }
  void fetch(const std::string& path, Done done) override {
    for (const auto& r : removed_) {
      if (r == path) return done(std::nullopt);
    }
    if (delayMs == 0) return memory_.fetch(path, std::move(done));
    loop_.postAfter(delayMs, [this, path, done = std::move(done)] { memory_.fetch(path, done); });
  }
  std::int64_t delayMs = 0;

 private:
  platform::EventLoop& loop_;
  platform::MemoryFileSource memory_;
  std::vector<std::string> removed_;
};

}  // namespace testing_support
