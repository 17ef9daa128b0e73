#pragma once
// The files the game ships: Ogg Vorbis, encoded from the finished float samples (no 16-bit
// step in between) and decoded again so that what ships can be measured against what was
// rendered.

#include <cstdint>
#include <string>
#include <vector>

#include "dsp.h"

namespace synth {

/// The encoder's quality setting (0.7: about 110 kbit/s mono, 220 kbit/s stereo), which
/// the decoded levels printed beside the rendered ones show to be transparent here.
constexpr float kOggQuality = 0.7f;

/// Writes `channels` (equal lengths, kRate) as Ogg Vorbis. `serial` names the stream, so
/// the same sound always gives the same bytes.
bool writeOgg(const std::string& path, const std::vector<const Buf*>& channels, uint32_t serial);

/// Decodes an Ogg Vorbis file into one buffer per channel; false when it cannot.
bool readOgg(const std::string& path, std::vector<Buf>& channels);

/// A stable stream serial for a sound's name.
uint32_t streamSerial(const std::string& name);

}  // namespace synth
