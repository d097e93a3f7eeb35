// The browser's sound: WebAudio voices on one output gain node that carries the master volume.
// Each sound file is fetched and checked from its header here (platform/sound_file.hpp), then
// handed to the page once, which decodes it; until the first touch the audio context waits, as
// browsers require, and the voices asked for so far start then.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_source.hpp"
#include "platform/mixer.hpp"

namespace app {

class WebMixer : public platform::Mixer {
 public:
  // Sounds are read from `sounds/` of `files`, which outlives the mixer.
  explicit WebMixer(platform::FileSource& files) : files_(files) {}
  void play(const std::string& sound, bool loop, Owner owner) override;
  void stopAll() override;
  void stopOwner(Owner owner) override;
  void setMasterVolume(double volume) override;
  double masterVolume() const override { return volume_; }
  int playing() const override { return static_cast<int>(voices_.size()); }

  // The page reports a one-shot voice that has run out (or a sound it could not decode).
  void ended(int voice) { voices_.erase(voice); }

 private:
  enum class Sound { Fetching, Ready, Silent };
  struct Voice {
    std::string sound;
    bool loop;
    Owner owner;
  };
  void arrived(const std::string& sound, std::optional<std::string> bytes);
  void stop(int voice);

  platform::FileSource& files_;
  double volume_ = 1;
  std::map<std::string, Sound> sounds_;
  std::map<int, Voice> voices_;  // started, or waiting for their sound
  int nextVoice_ = 1;
  // Answers that come after the mixer has gone find this expired.
  std::shared_ptr<WebMixer*> self_ = std::make_shared<WebMixer*>(this);
};

}  // namespace app
