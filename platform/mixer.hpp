// The sound mixer: content sounds started by the runtime from the files (music of a scene, press
// sounds of buttons), stop-all, and the one master volume of the app.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

class EventLoop;
class FileSource;

class Mixer {
 public:
  using Owner = std::uint64_t;  // which scene started a sound; 0 for none

  virtual ~Mixer() = default;
  // `sound` is a file name under sounds/, already checked.
  virtual void play(const std::string& sound, bool loop, Owner owner) = 0;
  virtual void stopAll() = 0;
  virtual void stopOwner(Owner owner) = 0;
  virtual void setMasterVolume(double volume) = 0;
  virtual double masterVolume() const = 0;
  // How many sounds play now.
  virtual int playing() const = 0;
};

// For headless runs: plays nothing and records what would play. One-shot sounds last as long as
// their files say, on the loop's clock; a sound that is missing or refused stays silent, as it
// does in the front ends' mixers.
class NullMixer : public Mixer {
 public:
  NullMixer(EventLoop& loop, FileSource& files);
  void play(const std::string& sound, bool loop, Owner owner) override;
  void stopAll() override;
  void stopOwner(Owner owner) override;
  void setMasterVolume(double volume) override { volume_ = volume; }
  double masterVolume() const override { return volume_; }
  int playing() const override;

  struct Played {
    std::string sound;
    bool loop;
    Owner owner;
  };
  const std::vector<Played>& history() const { return history_; }

 private:
  struct Voice {
    std::string sound;
    bool loop;
    Owner owner;
    std::int64_t startedAt;  // on the loop's clock
  };
  static constexpr std::int64_t kSilent = -1;
  bool sounding(const Voice& voice, std::int64_t now) const;

  EventLoop& loop_;
  FileSource& files_;
  double volume_ = 1;
  std::vector<Voice> voices_;
  // Milliseconds each sound lasts once its file has been read, or kSilent.
  std::map<std::string, std::int64_t> durations_;
  std::vector<Played> history_;
};

}  // namespace platform
