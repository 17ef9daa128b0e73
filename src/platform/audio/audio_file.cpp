/*
 * Identifies a file by its first four bytes and works out channels, sample rate and duration from
 * its headers, leaving the audio data undecoded. probeAudioFile clears the result and hands over
 * to the WAV chunk walk or the Ogg page scan. The small read helpers do no bounds checks, so the
 * callers compare sizes before using them. After a false return, info may be partly filled.
 */
#include "platform/audio/audio_file.h"

#include <cstring>

namespace eng {
namespace {

uint16_t le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Assembling the value byte by byte works at any alignment and on any host byte order. The casts
// keep the shift by 24 out of signed int.
uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t le64(const uint8_t* p) {
  return static_cast<uint64_t>(le32(p)) | (static_cast<uint64_t>(le32(p + 4)) << 32);
}
bool tagIs(const uint8_t* p, const char* tag) {
  return std::memcmp(p, tag, 4) == 0;
}

bool probeWav(const uint8_t* data, size_t size, AudioFileInfo& info, std::string& error) {
  if (size < 12 || !tagIs(data + 8, "WAVE")) {
    error = "not a WAVE file";
    return false;
  }
  bool haveFormat = false;
  uint32_t byteRate = 0;
  // Chunks begin after the 12 bytes of RIFF tag, size and WAVE tag.
  size_t pos = 12;
  while (pos + 8 <= size) {
    const uint8_t* chunk = data + pos;
    uint32_t length = le32(chunk + 4);
    size_t body = pos + 8;
    if (tagIs(chunk, "fmt ")) {
      if (length < 16 || body + 16 > size) {
        error = "truncated format chunk";
        return false;
      }
      info.channels = le16(data + body + 2);
      info.sampleRate = static_cast<int>(le32(data + body + 4));
      byteRate = le32(data + body + 8);
      if (info.channels == 0 || info.sampleRate <= 0 || byteRate == 0) {
        error = "format chunk without channels or rate";
        return false;
      }
      haveFormat = true;
    } else if (tagIs(chunk, "data")) {
      // The duration needs byteRate, which is still 0 until a format chunk has been read.
      if (!haveFormat) {
        error = "data before the format chunk";
        return false;
      }
      // Writers that stream leave the length unset; what is in the file is what plays.
      size_t available = size - body;
      size_t bytes = length > available ? available : length;
      info.format = AudioFileInfo::Format::Wav;
      // With 352800 data bytes at 176400 bytes per second this gives 2 seconds.
      info.seconds = static_cast<double>(bytes) / byteRate;
      return true;
    }
    // A chunk of length 5 is followed by one pad byte, so the next one starts 6 bytes after the
    // body.
    pos = body + length + (length & 1u);  // chunks are padded to an even length
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return false;
}

constexpr size_t kOggPageHeader = 27;

bool probeOgg(const uint8_t* data, size_t size, AudioFileInfo& info, std::string& error) {
  if (size < kOggPageHeader || data[kOggPageHeader - 1] == 0) {
    error = "truncated Ogg page";
    return false;
  }
  // Byte 26 holds the number of segment table entries, one byte each; with one entry the body
  // starts at 28.
  size_t bodyStart = kOggPageHeader + data[26];
  if (bodyStart > size) {
    error = "truncated Ogg page";
    return false;
  }
  const uint8_t* body = data + bodyStart;
  size_t bodySize = size - bodyStart;
  uint64_t preSkip = 0;
  if (bodySize >= 16 && body[0] == 1 && std::memcmp(body + 1, "vorbis", 6) == 0) {
    info.format = AudioFileInfo::Format::OggVorbis;
    info.channels = body[11];
    info.sampleRate = static_cast<int>(le32(body + 12));
  } else if (bodySize >= 19 && std::memcmp(body, "OpusHead", 8) == 0) {
    info.format = AudioFileInfo::Format::OggOpus;
    info.channels = body[9];
    preSkip = le16(body + 10);
    info.sampleRate = 48000;  // Opus granules always count 48 kHz samples
  } else {
    error = "Ogg stream is neither Vorbis nor Opus";
    return false;
  }
  if (info.channels == 0 || info.sampleRate <= 0) {
    error = "Ogg header without channels or rate";
    return false;
  }
  // The last page's granule position counts the samples of the whole stream.
  info.seconds = 0;
  // Scans backwards from the last offset where a whole page header fits, so the first match is the
  // last page. For 1000 bytes the first offset tried is 973.
  for (size_t i = size - kOggPageHeader + 1; i-- > bodyStart;) {
    if (!tagIs(data + i, "OggS")) continue;
    uint64_t granule = le64(data + i + 6);
    if (granule == ~uint64_t{0}) continue;  // a page on which no packet ends
    // The comparison keeps the unsigned subtraction from wrapping. For Opus, granule 96312 with a
    // pre-skip of 312 leaves 96000 samples, or 2 seconds; for Vorbis preSkip stays 0.
    if (granule > preSkip) info.seconds = static_cast<double>(granule - preSkip) / info.sampleRate;
    break;
  }
  return true;
}

}  // namespace

bool probeAudioFile(const uint8_t* data, size_t size, AudioFileInfo& info, std::string& error) {
  info = {};
  if (size >= 4 && tagIs(data, "RIFF")) return probeWav(data, size, info, error);
  if (size >= 4 && tagIs(data, "OggS")) return probeOgg(data, size, info, error);
  error = "neither WAV nor Ogg";
  return false;
}

}  // namespace eng
