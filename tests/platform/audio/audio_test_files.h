#pragma once
// Small sound files made in the test, so the loader reads real bytes.

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/audio/audio.h"
#include "test_support.h"

namespace audio_test {

inline void put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}
inline void put64(std::string& s, uint64_t v) {
  put32(s, static_cast<uint32_t>(v));
  put32(s, static_cast<uint32_t>(v >> 32));
}

/// A 16-bit PCM WAV of a 440 Hz sine lasting `frames` sample frames.
inline std::string sineWav(int frames, int rate = 8000, int channels = 1) {
  uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
  std::string s = "RIFF";
  put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);
  put16(s, static_cast<uint32_t>(channels));
  put32(s, static_cast<uint32_t>(rate));
  put32(s, static_cast<uint32_t>(rate * channels * 2));
  put16(s, static_cast<uint32_t>(channels * 2));
  put16(s, 16);
  s += "data";
  put32(s, dataBytes);
  for (int i = 0; i < frames; ++i) {
    double v = std::sin(2 * 3.14159265358979 * 440 * i / rate);
    for (int c = 0; c < channels; ++c)
      put16(s, static_cast<uint16_t>(static_cast<int16_t>(v * 12000)));
  }
  return s;
}

/// One Ogg page holding `body` as a single packet (the checksum is left at zero).
inline std::string oggPage(const std::string& body, uint64_t granule, uint8_t flags = 0) {
  std::string s = "OggS";
  s += '\0';
  s += static_cast<char>(flags);
  put64(s, granule);
  put32(s, 1);  // stream serial
  put32(s, 0);  // page sequence
  put32(s, 0);  // checksum
  s += static_cast<char>(1);
  s += static_cast<char>(body.size());  // bodies here stay under 255 bytes
  return s + body;
}

/// The engine with a silent device and a scratch assets folder holding:
///   Audio/pop.wav    400 frames at 8 kHz = 0.05 s (3 frames of the test clock)
///   Audio/ding.wav   same length
///   Audio/theme.wav  800 frames = 0.1 s
///   Audio/intro.wav  800 frames
class AudioTest : public testing_support::EngineTest {
 protected:
  AudioTest() {
    eng::Audio::setSilent(true);
    assets.write("Audio/pop.wav", sineWav(400));
    assets.write("Audio/ding.wav", sineWav(400));
    assets.write("Audio/theme.wav", sineWav(800));
    assets.write("Audio/intro.wav", sineWav(800));
  }
  eng::Audio& audio() { return engine.service<eng::Audio>(); }
  testing_support::TempAssets assets;
};

}  // namespace audio_test
