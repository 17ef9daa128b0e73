// Reading format and length from WAV and Ogg headers, and refusing what the mixer could not play.

#include <gtest/gtest.h>

#include "audio_test_files.h"
#include "platform/audio/audio_file.h"

using namespace eng;
using namespace audio_test;

namespace {

// Builds small WAV and Ogg files in memory, damages some of them at fixed byte offsets, and checks
// what probeAudioFile reports. The header builders supply the codec's first packet, oggPage wraps
// packets into pages, and sineWav yields a complete WAV file to edit. All of them go through this
// wrapper, which passes the string's size along, so zero bytes inside the data do not cut it
// short. Accepted files are compared by format, rate, channels and seconds, refused ones by a part
// of the error text.
bool probe(const std::string& bytes, AudioFileInfo& info, std::string& error) {
  return probeAudioFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), info, error);
}

std::string vorbisHeader(int channels, uint32_t rate) {
  std::string h = "\x01vorbis";
  put32(h, 0);
  h += static_cast<char>(channels);
  put32(h, rate);
  h += std::string(14, '\0');  // bitrates, block sizes, framing
  return h;
}

// Builds a 19-byte header: 8 bytes of signature, version, channel count, 2 bytes of pre-skip, 4 of
// input rate, then gain and mapping family as three zeros.
std::string opusHeader(int channels, uint16_t preSkip) {
  std::string h = "OpusHead";
  h += '\x01';
  h += static_cast<char>(channels);
  put16(h, preSkip);
  put32(h, 44100);  // the input's rate: informative only
  h += std::string(3, '\0');
  return h;
}

TEST(AudioFile, WavLengthComesFromTheDataChunk) {
  struct Case {
    const char* name;
    std::string bytes;
    int rate, channels;
    double seconds;
  };
  std::string withList = sineWav(800);
  // An odd-sized chunk before the data: its pad byte must be skipped.
  std::string list = "LIST";
  // The stored length leaves out the pad byte. A reader that advanced by 3 instead of 4 would take
  // the pad as the start of the next chunk's name and miss "data".
  put32(list, 3);
  list += "abc";
  list += '\0';
  // Offset 36 is where the data chunk starts: 12 bytes of RIFF header plus a 24-byte format chunk.
  // The RIFF size is left as it was, and the file must still be accepted.
  withList.insert(36, list);
  std::string streamed = sineWav(400);
  // Bytes 40 to 43 hold the data length. With the largest possible value there, the length has to
  // come from the bytes present: 400 samples at 8000 Hz are 0.05 s.
  streamed.replace(40, 4, std::string("\xFF\xFF\xFF\xFF", 4));  // length left unset
  Case cases[] = {
      {"mono", sineWav(441, 22050), 22050, 1, 0.02},
      {"stereo", sineWav(4800, 48000, 2), 48000, 2, 0.1},
      {"extra chunk", withList, 8000, 1, 0.1},
      {"unset data length", streamed, 8000, 1, 0.05},
  };
  for (const Case& c : cases) {
    AudioFileInfo info;
    std::string error;
    ASSERT_TRUE(probe(c.bytes, info, error)) << c.name << ": " << error;
    EXPECT_EQ(info.format, AudioFileInfo::Format::Wav) << c.name;
    EXPECT_EQ(info.sampleRate, c.rate) << c.name;
    EXPECT_EQ(info.channels, c.channels) << c.name;
    EXPECT_NEAR(info.seconds, c.seconds, 1e-9) << c.name;
  }
}

TEST(AudioFile, OggLengthComesFromTheLastGranule) {
  // The last granule is the total sample count: 88200 / 44100 gives 2 s, and the 22050 on the
  // middle page must not be used.
  std::string vorbis =
      oggPage(vorbisHeader(2, 44100), 0, 2) + oggPage("audio", 22050) + oggPage("audio", 88200, 4);
  // A last page on which no packet ends carries granule -1: the one before it counts.
  std::string unfinished = oggPage(vorbisHeader(1, 48000), 0, 2) + oggPage("audio", 24000) +
                           oggPage("more", ~uint64_t{0});
  // Opus granules count at 48 kHz whatever the input rate, and include the pre-skip: (48312 - 312)
  // / 48000 is exactly 1 s. Using the 44100 from the header would fail both the rate and the
  // length check.
  std::string opus = oggPage(opusHeader(2, 312), 0, 2) + oggPage("audio", 48312, 4);
  std::string headerOnly = oggPage(vorbisHeader(1, 22050), 0, 2);
  struct Case {
    const char* name;
    std::string bytes;
    AudioFileInfo::Format format;
    int rate, channels;
    double seconds;
  } cases[] = {
      {"vorbis", vorbis, AudioFileInfo::Format::OggVorbis, 44100, 2, 2.0},
      {"unfinished last page", unfinished, AudioFileInfo::Format::OggVorbis, 48000, 1, 0.5},
      {"opus minus pre-skip", opus, AudioFileInfo::Format::OggOpus, 48000, 2, 1.0},
      {"no audio pages", headerOnly, AudioFileInfo::Format::OggVorbis, 22050, 1, 0.0},
  };
  for (const Case& c : cases) {
    AudioFileInfo info;
    std::string error;
    ASSERT_TRUE(probe(c.bytes, info, error)) << c.name << ": " << error;
    EXPECT_EQ(info.format, c.format) << c.name;
    EXPECT_EQ(info.sampleRate, c.rate) << c.name;
    EXPECT_EQ(info.channels, c.channels) << c.name;
    EXPECT_NEAR(info.seconds, c.seconds, 1e-9) << c.name;
  }
}

TEST(AudioFile, RefusesWhatIsNotPlayable) {
  std::string good = sineWav(100);
  std::string notWave = good;
  notWave.replace(8, 4, "AVI ");
  std::string noChannels = good;
  noChannels.replace(22, 2, std::string(2, '\0'));
  // Swaps the two chunks: the RIFF header, then everything from the data chunk on, then the 24
  // bytes of the format chunk.
  std::string dataFirst = good.substr(0, 12) + good.substr(36) + good.substr(12, 24);
  // Keeps the format chunk's 8-byte header but only 8 of its 16 content bytes.
  std::string formatCut = good.substr(0, 28);
  std::string noData = good.substr(0, 36);
  std::string otherCodec = oggPage("\x80theora" + std::string(20, '\0'), 0, 2);
  // The cut Ogg page needs an explicit length of 6, because a plain literal would end at its first
  // zero byte.
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"empty", "", "neither WAV nor Ogg"},
      {"text", "just some text, not a sound", "neither WAV nor Ogg"},
      {"not WAVE", notWave, "not a WAVE file"},
      {"no channels", noChannels, "without channels"},
      {"data before format", dataFirst, "data before the format chunk"},
      {"cut format chunk", formatCut, "truncated format chunk"},
      {"no data", noData, "no data chunk"},
      {"cut Ogg page", std::string("OggS\0\0", 6), "truncated Ogg page"},
      {"other Ogg codec", otherCodec, "neither Vorbis nor Opus"},
  };
  for (const Case& c : cases) {
    AudioFileInfo info;
    std::string error;
    EXPECT_FALSE(probe(c.bytes, info, error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
