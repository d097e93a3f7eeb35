// WebAudio behind the runtime's Mixer: this side keeps which scene owns which voice and which
// sounds are refused; the page keeps the decoded buffers and the audio nodes. Sound names come
// from scene files and are checked again here.
#include "app/web/web_mixer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene_name.hpp"
#include "platform/sound_file.hpp"

// From web/glue.js.
extern "C" {
// The checked bytes of a sound, once. A decoder that keeps the encoder's delay puts the sound
// `leadIn` seconds in; it lasts `seconds` (so a loop repeats exactly either way).
void dressup_audio_load(const char* sound, const char* bytes, int length, double leadIn,
                        double seconds);
void dressup_audio_play(int voice, const char* sound, int loop);
void dressup_audio_stop(int voice);
void dressup_audio_volume(double volume);
}

namespace app {

void WebMixer::play(const std::string& sound, bool loop, Owner owner) {
  if (!platform::isSafeSoundFile(sound)) return;
  auto known = sounds_.find(sound);
  if (known != sounds_.end() && known->second == Sound::Silent) return;
  const int voice = nextVoice_++;
  voices_.emplace(voice, Voice{sound, loop, owner});
  if (known != sounds_.end()) {
    if (known->second == Sound::Ready) dressup_audio_play(voice, sound.c_str(), loop ? 1 : 0);
    return;
  }
  sounds_[sound] = Sound::Fetching;
  std::weak_ptr<WebMixer*> alive = self_;
  files_.fetch("sounds/" + sound, [alive, sound](std::optional<std::string> bytes) {
    if (auto self = alive.lock()) (*self)->arrived(sound, std::move(bytes));
  });
}

void WebMixer::arrived(const std::string& sound, std::optional<std::string> bytes) {
  const platform::SoundRead read = bytes ? platform::readSoundFile(*bytes) : platform::SoundRead{};
  sounds_[sound] = read.sound ? Sound::Ready : Sound::Silent;
  if (read.sound) {
    const platform::SoundFile& s = *read.sound;
    dressup_audio_load(sound.c_str(), bytes->data(), static_cast<int>(s.bytes),
                       static_cast<double>(s.leadIn) / s.rate,
                       static_cast<double>(s.frames) / s.rate);
  }
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.sound != sound) {
      ++it;
    } else if (read.sound) {
      dressup_audio_play(it->first, sound.c_str(), it->second.loop ? 1 : 0);
      ++it;
    } else {
      it = voices_.erase(it);  // refused or missing: silent
    }
  }
}

void WebMixer::stop(int voice) {
  const auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // A voice still waiting for its bytes has nothing on the page yet.
  if (sounds_[it->second.sound] == Sound::Ready) dressup_audio_stop(voice);
  voices_.erase(it);
}

void WebMixer::stopAll() {
  while (!voices_.empty()) stop(voices_.begin()->first);
}

void WebMixer::stopOwner(Owner owner) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    const int voice = it->first;
    const bool owned = it->second.owner == owner;
    ++it;
    if (owned) stop(voice);
  }
}

void WebMixer::setMasterVolume(double volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
  dressup_audio_volume(volume_);
}

}  // namespace app
