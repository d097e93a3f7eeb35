// Sound files read from their headers: lengths, what a decoder may see, and the refusals that keep
// a small file from decoding to gigabytes; the headless mixer keeps refused and missing sounds
// silent, and one-shots last as long as their files say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/event_loop.hpp"
#include "platform/file_source.hpp"
#include "platform/mixer.hpp"
#include "platform/node.hpp"
#include "platform/sound_file.hpp"
#include "tests/support/sound_fixture.hpp"

namespace platform {
namespace {

using namespace sound_fixture;

TEST(SoundFile, WavLengthAndBytesComeFromItsChunks) {
  struct Row {
    const char* what;
    std::string bytes;
    std::int64_t frames;
    std::int64_t ms;
    std::size_t bytesKept;
  };
  const std::string quarter = wav(8000, 2000, 1, 16);
  const Row rows[] = {
      {"16-bit mono", quarter, 2000, 250, quarter.size()},
      {"8-bit stereo at 44.1 kHz", wav(44100, 44100, 2, 8), 44100, 1000, 44 + 88200},
      {"data cut short", wav(8000, 1000, 1, 16, 1, 4000), 1000, 125, 44 + 2000},
      {"a chunk after the data", quarter + "LIST" + le(4, 4) + "abcd", 2000, 250, quarter.size()},
  };
  for (const Row& r : rows) {
    const SoundRead read = readSoundFile(r.bytes);
    ASSERT_TRUE(read.sound) << r.what << ": " << read.problem;
    EXPECT_EQ(read.sound->format, SoundFile::Format::Wav) << r.what;
    EXPECT_EQ(read.sound->frames, r.frames) << r.what;
    EXPECT_EQ(read.sound->durationMs(), r.ms) << r.what;
    EXPECT_EQ(read.sound->bytes, r.bytesKept) << r.what;
    EXPECT_EQ(read.sound->leadIn, 0) << r.what;
  }
}

TEST(SoundFile, Mp3FramesAreCountedAndTheEncoderDelayLeftOut) {
  const std::string plain = mp3Frames(kMpeg1At44k, 10);
  SoundRead read = readSoundFile(plain);
  ASSERT_TRUE(read.sound) << read.problem;
  EXPECT_EQ(read.sound->format, SoundFile::Format::Mp3);
  EXPECT_EQ(read.sound->rate, 44100);
  EXPECT_EQ(read.sound->channels, 1);
  EXPECT_EQ(read.sound->frames, 10 * 1152);
  EXPECT_EQ(read.sound->leadIn, 0);
  EXPECT_EQ(read.sound->bytes, plain.size());

  // The tag's frame holds no sound; delay and padding come off the length, and a player that
  // keeps the delay finds the sound after it and the decoder's own 529 samples.
  const std::string tagged = mp3InfoFrame(kMpeg1At44k, 576, 1000, 9) + plain.substr(417);
  read = readSoundFile(tagged);
  ASSERT_TRUE(read.sound) << read.problem;
  EXPECT_EQ(read.sound->frames, 9 * 1152 - 576 - 1000);
  EXPECT_EQ(read.sound->leadIn, 576 + 529);
  EXPECT_EQ(read.sound->durationMs(), (9 * 1152 - 1576) * 1000 / 44100);

  const std::string id3("ID3\x04\x00\x00\x00\x00\x01\x00", 10);  // 128 bytes follow
  read = readSoundFile(id3 + std::string(128, 'x') + plain);
  ASSERT_TRUE(read.sound) << read.problem;
  EXPECT_EQ(read.sound->frames, 10 * 1152) << "an ID3 tag in front is skipped";
}

TEST(SoundFile, ADecoderIsGivenOnlyTheFramesThatWereCounted) {
  // A tag that claims one frame, frames after junk, a change of rate, a cut-off last frame:
  // none of them reaches the decoder, so nothing decodes beyond what was counted.
  const std::string ten = mp3Frames(kMpeg1At44k, 10);
  struct Row {
    const char* what;
    std::string bytes;
    std::size_t bytesKept;
  };
  const Row rows[] = {
      {"a tag that lies", mp3InfoFrame(kMpeg1At44k, 0, 0, 1) + ten, 11 * 417},
      {"junk, then more frames", ten + "junk" + mp3Frames(kMpeg1At44k, 50), 10 * 417},
      {"another rate", ten + mp3Frames(kMpeg1At48k, 50), 10 * 417},
      {"a frame cut off", ten + ten.substr(0, 100), 10 * 417},
      {"a trailing ID3v1 tag", ten + "TAG" + std::string(125, ' '), 10 * 417},
  };
  for (const Row& r : rows) {
    const SoundRead read = readSoundFile(r.bytes);
    ASSERT_TRUE(read.sound) << r.what << ": " << read.problem;
    EXPECT_EQ(read.sound->frames, 10 * 1152) << r.what;
    EXPECT_EQ(read.sound->bytes, r.bytesKept) << r.what;
  }
}

TEST(SoundFile, RefusedBeforeAnythingIsDecoded) {
  struct Row {
    const char* what;
    std::string bytes;
    const char* problem;
  };
  const Row rows[] = {
      {"3 KB at 1 Hz", wav(1, 3000), "sample rate 1 Hz is below 8000 Hz"},
      {"8 MiB at 4 kHz", wav(4000, 8u << 20), "sample rate 4000 Hz is below 8000 Hz"},
      {"an hour at 8 kHz", wav(8000, 8000 * 3600), "decodes to"},
      {"8 MiB of MP3 at 8 kHz", mp3Frames(kMpeg25At8k, (8 << 20) / 72), "decodes to"},
      {"a rate past any device", wav(400000, 100), "sample rate 400000 Hz"},
      {"ADPCM", wav(8000, 100, 1, 8, 2), "not PCM"},
      {"24-bit", wav(8000, 100, 1, 24), "24 bit"},
      {"three channels", wav(8000, 100, 3, 8), "3 channels"},
      {"no samples", wav(8000, 0), "no sound"},
      {"a tag whose delay eats the sound",
       mp3InfoFrame(kMpeg1At44k, 4000, 4000) + mp3Frames(kMpeg1At44k, 2), "no sound"},
      {"only a tag", mp3InfoFrame(kMpeg1At44k, 576, 0), "no sound"},
      {"text", "not a sound at all", "not a WAV or MP3 file"},
      {"a WAV cut in its format", wav(8000, 10).substr(0, 30), "short WAV format chunk"},
      {"a WAV without data", wav(8000, 10).substr(0, 36), "WAV without data"},
      {"layer II", mp3Frames({"\xff\xfd\x90\xc4", 417}, 3), "not a WAV or MP3 file"},
      {"empty", "", "not a WAV or MP3 file"},
  };
  for (const Row& r : rows) {
    const SoundRead read = readSoundFile(r.bytes);
    EXPECT_FALSE(read.sound) << r.what;
    EXPECT_NE(read.problem.find(r.problem), std::string::npos) << r.what << ": " << read.problem;
  }
}

TEST(SoundFile, TheShippedSoundsAreGaplessAndTheirLoopsWholeAt48kHz) {
  int tunes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(DRESSUP_SCENES "/sounds")) {
    const std::string name = entry.path().filename().string();
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const SoundRead read = readSoundFile(bytes);
    ASSERT_TRUE(read.sound) << name << ": " << read.problem;
    const SoundFile& s = *read.sound;
    EXPECT_EQ(s.format, SoundFile::Format::Mp3) << name;
    EXPECT_EQ(s.rate, 44100) << name;
    EXPECT_EQ(s.channels, 1) << name;
    EXPECT_GT(s.leadIn, 529) << name << ": the encoder's delay is in the header";
    EXPECT_EQ(s.bytes, bytes.size()) << name << ": nothing but frames";
    if (name.rfind("tune_", 0) == 0) {
      ++tunes;
      EXPECT_EQ(s.frames % 147, 0) << name;
      EXPECT_GE(s.durationMs(), 10000) << name;
      EXPECT_LE(s.durationMs(), 25000) << name;
    } else {
      EXPECT_LE(s.durationMs(), 1500) << name << ": a press sound is short";
    }
  }
  EXPECT_EQ(tunes, 10);
}

TEST(NullMixer, OneShotsLastAsTheirFilesSayAndRefusedOrMissingSoundsAreSilent) {
  EventLoop loop;
  MemoryFileSource files;
  files.put("sounds/press.wav", wavMs(300));
  files.put("sounds/tune.mp3", mp3Frames(kMpeg1At44k, 100));  // 2.6 s
  files.put("sounds/slow.wav", wav(1, 3000));
  files.put("sounds/noise.mp3", "not a sound at all");
  NullMixer mixer(loop, files);

  mixer.play("press.wav", false, 0);
  mixer.play("tune.mp3", false, 0);
  EXPECT_EQ(mixer.playing(), 2);
  loop.advance(299);
  EXPECT_EQ(mixer.playing(), 2);
  loop.advance(1);
  EXPECT_EQ(mixer.playing(), 1) << "the press sound has ended";
  loop.advance(2311);
  EXPECT_EQ(mixer.playing(), 1) << "100 frames of 1152 samples last 2612 ms";
  loop.advance(1);
  EXPECT_EQ(mixer.playing(), 0);

  for (const char* silent : {"slow.wav", "noise.mp3", "missing.mp3"}) {
    mixer.play(silent, true, 0);
    mixer.play(silent, false, 0);
    EXPECT_EQ(mixer.playing(), 0) << silent;
  }
  mixer.play("tune.mp3", true, 0);
  loop.advance(60000);
  EXPECT_EQ(mixer.playing(), 1) << "a loop plays until stopped";
}

}  // namespace
}  // namespace platform
