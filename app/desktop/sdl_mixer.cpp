// SDL2_mixer behind the runtime's Mixer. Sound names arrive checked; they are checked again here
// because they come from scene files. Chunks stay alive until every channel has halted.
#include "app/desktop/sdl_mixer.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/scene_name.hpp"

namespace app {

namespace {
constexpr int kChannels = 32;
}

void SdlMixer::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
  Mix_FreeChunk(chunk);
}

SdlMixer::SdlMixer(std::unique_ptr<platform::FileSource> files) : files_(std::move(files)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  channelOwner_.assign(kChannels, 0);
  Mix_Volume(-1, mixVolume());
}

SdlMixer::~SdlMixer() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  chunks_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixer::mixVolume() const {
  return static_cast<int>(std::lround(std::clamp(volume_, 0.0, 1.0) * MIX_MAX_VOLUME));
}

Mix_Chunk* SdlMixer::chunk(const std::string& sound, const std::string& bytes) {
  auto it = chunks_.find(sound);
  if (it != chunks_.end()) return it->second.get();
  Mix_Chunk* decoded = nullptr;
  if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
    decoded = Mix_LoadWAV_RW(rw, 1);  // closes rw
  }
  chunks_.emplace(sound, ChunkPtr(decoded));
  return decoded;
}

void SdlMixer::start(Mix_Chunk* chunk, bool loop, Owner owner) {
  if (!chunk) return;
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= static_cast<int>(channelOwner_.size())) return;
  channelOwner_[channel] = owner;
  Mix_Volume(channel, mixVolume());
}

void SdlMixer::play(const std::string& sound, bool loop, Owner owner) {
  if (!open_ || !platform::isSafeSoundFile(sound)) return;
  if (auto it = chunks_.find(sound); it != chunks_.end()) {
    start(it->second.get(), loop, owner);
    return;
  }
  const std::uint64_t request = nextRequest_++;
  pending_[request] = owner;
  files_->fetch("sounds/" + sound,
                [this, request, sound, loop, owner](std::optional<std::string> bytes) {
                  auto it = pending_.find(request);
                  if (it == pending_.end()) return;  // stopped before the bytes came
                  pending_.erase(it);
                  Mix_Chunk* decoded = bytes ? chunk(sound, *bytes) : nullptr;
                  start(decoded, loop, owner);
                });
}

void SdlMixer::stopAll() {
  pending_.clear();
  if (open_) Mix_HaltChannel(-1);
}

void SdlMixer::stopOwner(Owner owner) {
  std::erase_if(pending_, [owner](const auto& p) { return p.second == owner; });
  if (!open_) return;
  for (int ch = 0; ch < static_cast<int>(channelOwner_.size()); ++ch) {
    if (channelOwner_[ch] == owner && Mix_Playing(ch)) Mix_HaltChannel(ch);
  }
}

void SdlMixer::setMasterVolume(double volume) {
  volume_ = volume;
  if (open_) Mix_Volume(-1, mixVolume());
}

int SdlMixer::playing() const {
  if (!open_) return 0;
  return Mix_Playing(-1);
}

}  // namespace app
