// The desktop's sound: content sounds through SDL2_mixer, one channel per voice, with the master
// volume on every channel. Files are checked from their headers on the game's thread and decoded
// on a thread of their own, so the window never waits for one. Without an audio device it stays
// silent and keeps its state.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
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
  double masterVolume() const override;
  int playing() const override;

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
  // A voice asked for before its sound was decoded.
  struct Waiting {
    std::string sound;
    bool loop;
    Owner owner;
  };
  struct Job {
    std::string sound;
    std::string bytes;
  };

  void arrived(const std::string& sound, std::optional<std::string> bytes);
  void decodeLoop();
  // Both with mutex_ held.
  void start(Mix_Chunk* chunk, bool loop, Owner owner);
  void startWaiting(const std::string& sound);
  int mixVolume() const;

  std::unique_ptr<platform::FileSource> files_;
  bool open_ = false;

  // Shared with the decoding thread.
  mutable std::mutex mutex_;
  double volume_ = 1;
  std::map<std::string, ChunkPtr> chunks_;  // decoded once; null for a file that is refused
  std::set<std::string> requested_;         // fetched or being decoded
  std::vector<Owner> channelOwner_;
  std::map<std::uint64_t, Waiting> waiting_;  // a stop in between cancels them
  std::uint64_t nextWaiting_ = 1;
  std::deque<Job> jobs_;
  std::condition_variable wake_;
  bool quit_ = false;
  std::thread decoder_;
};

}  // namespace app
