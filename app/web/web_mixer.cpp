// WebAudio behind the runtime's Mixer: this side keeps which scene owns which voice; the page
// keeps the audio nodes. Sound names come from scene files and are checked again here.
#include "app/web/web_mixer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene_name.hpp"

// From web/glue.js.
extern "C" {
void dressup_audio_play(int voice, const char* sound, int loop);
void dressup_audio_stop(int voice);
void dressup_audio_volume(double volume);
}

namespace app {

void WebMixer::play(const std::string& sound, bool loop, Owner owner) {
  if (!platform::isSafeSoundFile(sound)) return;
  const int voice = nextVoice_++;
  voices_.emplace(voice, owner);
  dressup_audio_play(voice, sound.c_str(), loop ? 1 : 0);
}

void WebMixer::stopAll() {
  for (const auto& [voice, owner] : voices_) dressup_audio_stop(voice);
  voices_.clear();
}

void WebMixer::stopOwner(Owner owner) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second == owner) {
      dressup_audio_stop(it->first);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

void WebMixer::setMasterVolume(double volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
  dressup_audio_volume(volume_);
}

}  // namespace app
