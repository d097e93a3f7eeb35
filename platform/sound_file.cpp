// Header reading for WAV and MP3. An MP3's frames are walked one by one rather than trusting a
// count in its tag, and the walk stops at the first byte that is no frame of the same stream, so
// what a decoder is given can never decode to more than was counted here.
#include "platform/sound_file.hpp"

#include <algorithm>
#include <array>

namespace platform {
namespace {

std::uint32_t le(std::string_view b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

std::uint32_t be32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

SoundRead refuse(std::string problem) {
  return {std::nullopt, std::move(problem)};
}

// Rate, channels and length known: the limits every sound must keep.
SoundRead checked(SoundFile s, std::int64_t decodedFrames) {
  if (s.rate < kMinSoundRate) {
    return refuse("sample rate " + std::to_string(s.rate) + " Hz is below " +
                  std::to_string(kMinSoundRate) + " Hz");
  }
  if (s.rate > kMaxSoundRate) return refuse("sample rate " + std::to_string(s.rate) + " Hz");
  if (s.frames <= 0) return refuse("no sound in the file");
  // Both what the decoder makes and what it becomes at the playing rate, in stereo 16 bit.
  const std::int64_t source = decodedFrames * s.channels * 2;
  const std::int64_t played = decodedFrames * kPlayRate / s.rate * 4;
  if (std::max(source, played) > kMaxDecodedBytes) {
    return refuse("decodes to " + std::to_string(std::max(source, played) >> 20) + " MB, over " +
                  std::to_string(kMaxDecodedBytes >> 20) + " MB");
  }
  return {s, {}};
}

SoundRead readWav(std::string_view b) {
  SoundFile s;
  s.format = SoundFile::Format::Wav;
  int blockAlign = 0;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const std::uint64_t size = le(b, at + 4, 4);
    const std::size_t body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > b.size()) return refuse("short WAV format chunk");
      const auto tag = le(b, body, 2);
      s.channels = static_cast<int>(le(b, body + 2, 2));
      s.rate = static_cast<int>(std::min<std::uint32_t>(le(b, body + 4, 4), 1u << 30));
      blockAlign = static_cast<int>(le(b, body + 12, 2));
      const auto bits = le(b, body + 14, 2);
      if (tag != 1) return refuse("WAV data is not PCM");
      if (bits != 8 && bits != 16) return refuse("WAV samples of " + std::to_string(bits) + " bit");
      if (s.channels < 1 || s.channels > 2)
        return refuse("WAV with " + std::to_string(s.channels) + " channels");
      if (blockAlign != s.channels * static_cast<int>(bits) / 8) return refuse("WAV block size");
    } else if (id == "data") {
      if (blockAlign == 0) return refuse("WAV data before its format");
      const std::uint64_t data = std::min<std::uint64_t>(size, b.size() - body);
      s.frames = static_cast<std::int64_t>(data / blockAlign);
      s.bytes = body + static_cast<std::size_t>(s.frames) * blockAlign;
      return checked(s, s.frames);
    }
    at = body + size + (size & 1);
  }
  return refuse("WAV without data");
}

struct Mp3Frame {
  int version = 0;  // 1 for MPEG-1, 2 for MPEG-2 and 2.5
  int rate = 0;
  int channels = 0;
  std::size_t length = 0;
  int samples = 0;
  std::uint32_t stream = 0;  // the header bits that stay the same from frame to frame
};

std::optional<Mp3Frame> mp3Frame(std::string_view b, std::size_t at) {
  if (at + 4 > b.size()) return std::nullopt;
  const std::uint32_t h = be32(b, at);
  if ((h >> 21) != 0x7ff) return std::nullopt;
  const int versionBits = (h >> 19) & 3, layerBits = (h >> 17) & 3;
  const int bitrateIndex = (h >> 12) & 15, rateIndex = (h >> 10) & 3;
  if (versionBits == 1 || layerBits != 1 || bitrateIndex == 0 || bitrateIndex == 15 ||
      rateIndex == 3) {
    return std::nullopt;  // reserved, not layer III, or free format
  }
  static constexpr std::array<int, 15> kRates1 = {0,   32,  40,  48,  56,  64,  80, 96,
                                                  112, 128, 160, 192, 224, 256, 320};
  static constexpr std::array<int, 15> kRates2 = {0,  8,  16, 24,  32,  40,  48, 56,
                                                  64, 80, 96, 112, 128, 144, 160};
  static constexpr std::array<int, 3> kSampleRates = {44100, 48000, 32000};
  Mp3Frame f;
  f.version = versionBits == 3 ? 1 : 2;
  f.rate = kSampleRates[rateIndex] >> (versionBits == 3 ? 0 : versionBits == 2 ? 1 : 2);
  f.channels = ((h >> 6) & 3) == 3 ? 1 : 2;
  f.samples = f.version == 1 ? 1152 : 576;
  const int kbps = (f.version == 1 ? kRates1 : kRates2)[bitrateIndex];
  f.length = static_cast<std::size_t>((f.samples / 8) * kbps * 1000 / f.rate) + ((h >> 9) & 1);
  f.stream = h & 0xfffe0cc0;  // sync, version, layer, rate and channel mode
  return f;
}

// The gapless fields of a LAME (or libavcodec) Info/Xing tag in the first frame.
struct Tag {
  bool present = false;
  int delay = 0;
  int padding = 0;
};

Tag readTag(std::string_view b, std::size_t frameAt, const Mp3Frame& f) {
  Tag tag;
  const std::size_t side =
      f.version == 1 ? (f.channels == 1 ? 17 : 32) : (f.channels == 1 ? 9 : 17);
  std::size_t at = frameAt + 4 + side;
  const std::size_t end = frameAt + f.length;
  if (at + 8 > end) return tag;
  const std::string_view id = b.substr(at, 4);
  if (id != "Xing" && id != "Info") return tag;
  tag.present = true;
  const std::uint32_t flags = be32(b, at + 4);
  at += 8 + (flags & 1 ? 4 : 0) + (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
  if (at + 24 > end) return tag;
  const std::string_view encoder = b.substr(at, 4);
  if (encoder != "LAME" && encoder != "Lavc" && encoder != "Lavf") return tag;
  const auto d = [&](int i) { return static_cast<unsigned char>(b[at + 21 + i]); };
  tag.delay = (d(0) << 4) | (d(1) >> 4);
  tag.padding = ((d(1) & 15) << 8) | d(2);
  return tag;
}

std::size_t skipId3(std::string_view b) {
  if (b.size() < 10 || b.substr(0, 3) != "ID3") return 0;
  std::size_t size = 0;
  for (int i = 6; i < 10; ++i) size = (size << 7) | (static_cast<unsigned char>(b[i]) & 0x7f);
  const bool footer = static_cast<unsigned char>(b[5]) & 0x10;
  return std::min(b.size(), 10 + size + (footer ? 10 : 0));
}

// A decoder's own delay after the encoder's, which gapless players skip as well.
constexpr int kDecoderDelay = 529;

SoundRead readMp3(std::string_view b) {
  std::size_t at = skipId3(b);
  const auto first = mp3Frame(b, at);
  if (!first || at + first->length > b.size()) return refuse("not a WAV or MP3 file");
  const Tag tag = readTag(b, at, *first);
  std::int64_t frames = 0;
  for (auto f = first; f && f->stream == first->stream && at + f->length <= b.size();
       f = mp3Frame(b, at)) {
    at += f->length;
    ++frames;
  }
  if (tag.present) --frames;  // the tag's frame decodes to nothing
  SoundFile s;
  s.format = SoundFile::Format::Mp3;
  s.rate = first->rate;
  s.channels = first->channels;
  s.bytes = at;
  const std::int64_t decoded = frames * first->samples;
  s.frames = decoded - tag.delay - tag.padding;
  s.leadIn = tag.delay ? tag.delay + kDecoderDelay : 0;
  return checked(s, decoded);
}

}  // namespace

SoundRead readSoundFile(std::string_view bytes) {
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") {
    return readWav(bytes);
  }
  return readMp3(bytes);
}

}  // namespace platform
