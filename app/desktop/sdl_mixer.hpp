// The desktop's sound: content sounds through SDL2_mixer, one channel per voice, with the master
// volume on every channel. Without an audio device it stays silent and keeps its state.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_source.hpp"
#include "platform/mixer.hpp"

struct Mix_Chunk;

namespace app {

class SdlMixer : public platform::Mixer {
 public:
  // Sounds are read from `sounds/` of `files`. SDL's audio subsystem is opened here.
  explicit SdlMixer(std::unique_ptr<platform::FileSource> files);
  ~SdlMixer() override;
  SdlMixer(const SdlMixer&) = delete;
  SdlMixer& operator=(const SdlMixer&) = delete;

  void play(const std::string& sound, bool loop, Owner owner) override;
  void stopAll() override;
  void stopOwner(Owner owner) override;
  void setMasterVolume(double volume) override;
  double masterVolume() const override { return volume_; }
  int playing() const override;

  bool hasDevice() const { return open_; }

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

  Mix_Chunk* chunk(const std::string& sound, const std::string& bytes);
  void start(Mix_Chunk* chunk, bool loop, Owner owner);
  int mixVolume() const;

  std::unique_ptr<platform::FileSource> files_;
  bool open_ = false;
  double volume_ = 1;
  std::map<std::string, ChunkPtr> chunks_;  // decoded once; null for a file that failed
  std::vector<Owner> channelOwner_;
  // Requests whose bytes have not arrived yet; a stop in between cancels them.
  std::map<std::uint64_t, Owner> pending_;
  std::uint64_t nextRequest_ = 1;
};

}  // namespace app
