// The headless mixer: what would play, and for how long, on the loop's clock.
#include "platform/mixer.hpp"

#include <algorithm>

#include "platform/event_loop.hpp"
#include "platform/file_source.hpp"
#include "platform/sound_file.hpp"

namespace platform {
namespace {

constexpr std::size_t kHistoryKept = 1000;

}  // namespace

NullMixer::NullMixer(EventLoop& loop, FileSource& files) : loop_(loop), files_(files) {}

bool NullMixer::sounding(const Voice& voice, std::int64_t now) const {
  const auto it = durations_.find(voice.sound);
  const std::int64_t duration = it == durations_.end() ? 0 : it->second;
  if (duration == kSilent) return false;
  return voice.loop || now - voice.startedAt < duration;  // no sum that could overflow
}

void NullMixer::play(const std::string& sound, bool loop, Owner owner) {
  const std::int64_t now = loop_.now();
  std::erase_if(voices_, [&](const Voice& v) { return !sounding(v, now); });
  if (!durations_.contains(sound)) {
    durations_[sound] = 0;  // until the file is read: a sound without length
    files_.fetch("sounds/" + sound, [this, sound](std::optional<std::string> bytes) {
      const SoundRead read = bytes ? readSoundFile(*bytes) : SoundRead{};
      durations_[sound] = read.sound ? read.sound->durationMs() : kSilent;
    });
  }
  voices_.push_back({sound, loop, owner, now});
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
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                        [&](const Voice& v) { return sounding(v, now); }));
}

}  // namespace platform
