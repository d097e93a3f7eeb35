// SDL2_mixer behind the runtime's Mixer. Sound names arrive checked; they are checked again here
// because they come from scene files. A file's header is read before anything is decoded, and
// the decoder is given only the part that holds the sound (platform/sound_file.hpp), so a small
// file cannot make it work for long or allocate much. Chunks stay alive until every channel has
// halted.
#include "app/desktop/sdl_mixer.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/scene_name.hpp"
#include "platform/sound_file.hpp"

namespace app {

namespace {
constexpr int kChannels = 32;
}

void SdlMixer::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
  Mix_FreeChunk(chunk);
}

SdlMixer::SdlMixer(std::unique_ptr<platform::FileSource> files) : files_(std::move(files)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  Mix_Init(MIX_INIT_MP3);
  // The rate of the game's own sounds: SDL_mixer converting a sound from another rate loses the
  // last few milliseconds of it, which a loop would hear as a click.
  if (Mix_OpenAudio(platform::kPlayRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  channelOwner_.assign(kChannels, 0);
  Mix_Volume(-1, mixVolume());
  decoder_ = std::thread([this] { decodeLoop(); });
}

SdlMixer::~SdlMixer() {
  if (!open_) return;
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  decoder_.join();
  Mix_HaltChannel(-1);
  chunks_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixer::mixVolume() const {
  return static_cast<int>(std::lround(std::clamp(volume_, 0.0, 1.0) * MIX_MAX_VOLUME));
}

void SdlMixer::start(Mix_Chunk* chunk, bool loop, Owner owner) {
  if (!chunk) return;
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= static_cast<int>(channelOwner_.size())) return;
  channelOwner_[channel] = owner;
  Mix_Volume(channel, mixVolume());
}

void SdlMixer::startWaiting(const std::string& sound) {
  Mix_Chunk* chunk = chunks_.at(sound).get();
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (it->second.sound != sound) {
      ++it;
      continue;
    }
    start(chunk, it->second.loop, it->second.owner);
    it = waiting_.erase(it);
  }
}

void SdlMixer::play(const std::string& sound, bool loop, Owner owner) {
  if (!open_ || !platform::isSafeSoundFile(sound)) return;
  {
    std::lock_guard lock(mutex_);
    if (auto it = chunks_.find(sound); it != chunks_.end()) {
      start(it->second.get(), loop, owner);
      return;
    }
    waiting_[nextWaiting_++] = {sound, loop, owner};
    if (!requested_.insert(sound).second) return;  // on its way already
  }
  // The source may answer at once: no lock held here.
  files_->fetch("sounds/" + sound, [this, sound](std::optional<std::string> bytes) {
    arrived(sound, std::move(bytes));
  });
}

void SdlMixer::arrived(const std::string& sound, std::optional<std::string> bytes) {
  const platform::SoundRead read = bytes ? platform::readSoundFile(*bytes) : platform::SoundRead{};
  std::lock_guard lock(mutex_);
  if (!read.sound) {
    // Refused or missing: silent from now on.
    chunks_.emplace(sound, nullptr);
    startWaiting(sound);
    return;
  }
  bytes->resize(read.sound->bytes);
  jobs_.push_back({sound, std::move(*bytes)});
  wake_.notify_one();
}

void SdlMixer::decodeLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
    if (quit_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    Mix_Chunk* decoded = nullptr;
    if (SDL_RWops* rw = SDL_RWFromConstMem(job.bytes.data(), static_cast<int>(job.bytes.size()))) {
      decoded = Mix_LoadWAV_RW(rw, 1);  // closes rw
    }
    lock.lock();
    chunks_.emplace(job.sound, ChunkPtr(decoded));
    startWaiting(job.sound);
  }
}

void SdlMixer::stopAll() {
  std::lock_guard lock(mutex_);
  waiting_.clear();
  if (open_) Mix_HaltChannel(-1);
}

void SdlMixer::stopOwner(Owner owner) {
  std::lock_guard lock(mutex_);
  std::erase_if(waiting_, [owner](const auto& w) { return w.second.owner == owner; });
  if (!open_) return;
  for (int ch = 0; ch < static_cast<int>(channelOwner_.size()); ++ch) {
    if (channelOwner_[ch] == owner && Mix_Playing(ch)) Mix_HaltChannel(ch);
  }
}

void SdlMixer::setMasterVolume(double volume) {
  std::lock_guard lock(mutex_);
  volume_ = volume;
  if (open_) Mix_Volume(-1, mixVolume());
}

double SdlMixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return volume_;
}

int SdlMixer::playing() const {
  if (!open_) return 0;
  return Mix_Playing(-1);
}

}  // namespace app
