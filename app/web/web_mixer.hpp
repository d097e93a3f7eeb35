// The browser's sound: WebAudio voices on one output gain node that carries the master volume.
// The page decodes each WAV once; until the first touch the audio context waits, as browsers
// require, and the voices asked for so far start then.
#pragma once

#include <map>
#include <string>

#include "platform/mixer.hpp"

namespace app {

class WebMixer : public platform::Mixer {
 public:
  void play(const std::string& sound, bool loop, Owner owner) override;
  void stopAll() override;
  void stopOwner(Owner owner) override;
  void setMasterVolume(double volume) override;
  double masterVolume() const override { return volume_; }
  int playing() const override { return static_cast<int>(voices_.size()); }

  // The page reports a one-shot voice that has run out.
  void ended(int voice) { voices_.erase(voice); }

 private:
  double volume_ = 1;
  std::map<int, Owner> voices_;  // started or waiting for their sound
  int nextVoice_ = 1;
};

}  // namespace app
