// The headless mixer: what would play, and for how long, on the loop's clock.
#include "platform/mixer.hpp"

#include <algorithm>
#include <cstring>

#include "platform/event_loop.hpp"
#include "platform/file_source.hpp"

namespace platform {
namespace {

constexpr std::size_t kHistoryKept = 1000;

std::uint32_t le32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

}  // namespace

std::int64_t wavDurationMs(const std::string& bytes) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    return -1;
  }
  std::uint32_t byteRate = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const std::uint32_t size = le32(bytes, at + 4);
    if (id == "fmt " && at + 20 <= bytes.size()) byteRate = le32(bytes, at + 16);
    if (id == "data") {
      if (byteRate == 0) return -1;
      const std::uint64_t dataBytes = std::min<std::uint64_t>(size, bytes.size() - at - 8);
      return static_cast<std::int64_t>(dataBytes * 1000 / byteRate);
    }
    at += 8 + static_cast<std::size_t>(size) + (size & 1);
  }
  return -1;
}

NullMixer::NullMixer(EventLoop& loop, FileSource& files) : loop_(loop), files_(files) {}

void NullMixer::play(const std::string& sound, bool loop, Owner owner) {
  const std::int64_t now = loop_.now();
  std::erase_if(voices_, [now](const Voice& v) { return !v.loop && v.endsAt <= now; });
  std::int64_t endsAt = -1;
  if (!loop) {
    if (!durations_.contains(sound)) {
      durations_[sound] = 0;
      files_.fetch("sounds/" + sound, [this, sound](std::optional<std::string> bytes) {
        if (bytes) durations_[sound] = std::max<std::int64_t>(wavDurationMs(*bytes), 0);
      });
    }
    endsAt = now + durations_[sound];
  }
  voices_.push_back({sound, loop, owner, endsAt});
  history_.push_back({sound, loop, owner});
  if (history_.size() > 2 * kHistoryKept) {
    history_.erase(history_.begin(), history_.end() - kHistoryKept);
  }
}

void NullMixer::stopAll() {
  voices_.clear();
}

void NullMixer::stopOwner(Owner owner) {
  std::erase_if(voices_, [owner](const Voice& v) { return v.owner == owner; });
}

int NullMixer::playing() const {
  const std::int64_t now = loop_.now();
  return static_cast<int>(std::count_if(
      voices_.begin(), voices_.end(), [now](const Voice& v) { return v.loop || v.endsAt > now; }));
}

}  // namespace platform
