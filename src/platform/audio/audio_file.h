#pragma once
// Reads what the loader needs to know from the start (and for Ogg, the end) of a WAV or
// Ogg file without decoding it: whether the mixer can take it, and how long it lasts.

#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

struct AudioFileInfo {
  enum class Format { Wav, OggVorbis, OggOpus };
  Format format = Format::Wav;
  int sampleRate = 0;
  int channels = 0;
  double seconds = 0;  // 0 when the file does not say (an Ogg stream cut before its end)
};

/// Fills `info` from the file's bytes, or returns false with the reason in `error`.
bool probeAudioFile(const uint8_t* data, size_t size, AudioFileInfo& info, std::string& error);

}  // namespace eng
