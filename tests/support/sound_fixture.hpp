// Small sound files made in code for the mixer tests: PCM WAVs of any rate and length, and MP3
// streams of header-only frames (the reader walks frames, it never decodes them).
#pragma once

#include <cstdint>
#include <string>

namespace sound_fixture {

inline std::string le(std::uint32_t v, int n) {
  std::string s(static_cast<std::size_t>(n), '\0');
  for (int i = 0; i < n; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xff);
  return s;
}

// PCM WAV, `frames` sample frames of silence. `declared` overrides the data size in the header.
inline std::string wav(std::uint32_t rate, std::uint32_t frames, int channels = 1, int bits = 8,
                       int formatTag = 1, std::int64_t declared = -1) {
  const std::uint32_t align = static_cast<std::uint32_t>(channels * bits / 8);
  const std::uint32_t data = frames * align;
  const std::string fmt = le(formatTag, 2) + le(channels, 2) + le(rate, 4) + le(rate * align, 4) +
                          le(align, 2) + le(bits, 2);
  return "RIFF" + le(36 + data, 4) + "WAVE" + "fmt " + le(16, 4) + fmt + "data" +
         le(declared >= 0 ? static_cast<std::uint32_t>(declared) : data, 4) +
         std::string(data, bits == 8 ? '\x80' : '\0');
}

// A WAV of `ms` milliseconds at 8 kHz, mono, 8 bit.
inline std::string wavMs(int ms) {
  return wav(8000, static_cast<std::uint32_t>(ms) * 8);
}

// Frame headers (and their lengths in bytes) of MP3 streams, mono, no padding.
struct Mp3Stream {
  const char* header;
  std::size_t length;
};
constexpr Mp3Stream kMpeg1At44k{"\xff\xfb\x90\xc4", 417};  // 128 kbit/s, 1152 samples a frame
constexpr Mp3Stream kMpeg1At48k{"\xff\xfb\x94\xc4", 384};
constexpr Mp3Stream kMpeg25At8k{"\xff\xe3\x18\xc4", 72};  // 8 kbit/s, 576 samples a frame

inline std::string mp3Frames(const Mp3Stream& s, int count) {
  std::string frame(s.header, 4);
  frame.resize(s.length, '\0');
  std::string out;
  for (int i = 0; i < count; ++i) out += frame;
  return out;
}

// The first frame as an encoder's Info tag saying how many samples of delay and padding the
// stream carries; `frames` is what the tag claims, whatever follows.
inline std::string mp3InfoFrame(const Mp3Stream& s, int delay, int padding, int frames = 1) {
  std::string frame(s.header, 4);
  frame.resize(4 + 17, '\0');  // mono MPEG-1 side information
  const auto be = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  frame += "Info" + be(0x0f) + be(static_cast<std::uint32_t>(frames)) + be(0) +
           std::string(100 + 4, '\0');
  std::string lame = "LAME3.100" + std::string(12, '\0');
  lame += static_cast<char>(delay >> 4);
  lame += static_cast<char>(((delay & 15) << 4) | (padding >> 8));
  lame += static_cast<char>(padding & 255);
  frame += lame;
  frame.resize(s.length, '\0');
  return frame;
}

}  // namespace sound_fixture
