// What a sound file holds, read from its headers before anything is decoded: format, rate,
// channels, length, and how much of the file a decoder may see. Sounds are outside input: one
// that would decode too large, too slowly or at a useless rate is refused here, for every mixer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Below this rate a sound is no sound the game plays (and converting it up costs the most).
constexpr int kMinSoundRate = 8000;
constexpr int kMaxSoundRate = 192000;
// The most one sound may take once converted for playing (44.1 kHz, stereo, 16 bit): about 95 s.
constexpr std::int64_t kMaxDecodedBytes = 16 << 20;
constexpr int kPlayRate = 44100;

struct SoundFile {
  enum class Format { Wav, Mp3 };
  Format format = Format::Wav;
  int rate = 0;
  int channels = 0;
  // Sample frames the sound lasts (an MP3's encoder delay and padding left out).
  std::int64_t frames = 0;
  // Sample frames that a decoder which keeps the encoder's delay plays before the sound.
  std::int64_t leadIn = 0;
  // The first `bytes` of the file hold the whole sound; a decoder is given no more.
  std::size_t bytes = 0;

  std::int64_t durationMs() const { return rate > 0 ? frames * 1000 / rate : 0; }
};

struct SoundRead {
  std::optional<SoundFile> sound;
  std::string problem;  // why there is no sound, when there is none
};

// PCM WAV (8 or 16 bit) and MPEG layer III (MP3); mono or stereo.
SoundRead readSoundFile(std::string_view bytes);

}  // namespace platform
