// Makes the game's sounds: every effect of effects.cpp and the music loop of music.cpp,
// finished to an even loudness and written as 44.1 kHz Ogg Vorbis files (ogg.h). Each file
// is decoded again and its levels printed under the rendered ones, with the error the
// encoding added, so that a change of sound through the encoding shows.
//
//   douse_synth assets/Audio            all files, with a table of their levels
//   douse_synth assets/Audio boom win   only these

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "effects.h"
#include "master.h"
#include "ogg.h"

namespace {

using namespace synth;

// Every effect sounds equally loud (K-weighted, over its sounding part), unless its recipe
// lifts or lowers it (effects.cpp mixes them by category), with its peaks below -1 dBFS once
// encoded; the music sits at the same level before the game's 0.5 music volume.
constexpr double kLoudness = -18;
constexpr double kCeilingDb = -1.5;  // Vorbis overshoots a peak at the ceiling by up to 0.1 dB

void row(const char* name, const Levels& l, int channels) {
  std::printf(
      "%-16s %2d ch %6.3f s  peak %6.2f dBFS  rms %6.2f dBFS  loudness %6.2f dB  dc %+.1e\n", name,
      channels, l.seconds, l.peakDb, l.activeRmsDb, l.loudnessDb, l.dc);
}

// Writes the sound, reads it back and prints what the encoding changed: the decoded levels
// (mid channel) and the error against the rendering, in dB below its active RMS.
bool ship(const std::string& dir, const char* name, const std::vector<const Buf*>& channels,
          const Levels& rendered) {
  const std::string path = dir + "/" + name + ".ogg";
  std::vector<Buf> decoded;
  if (!writeOgg(path, channels, streamSerial(name)) || !readOgg(path, decoded)) return false;
  if (decoded.size() != channels.size() || decoded[0].size() != channels[0]->size()) {
    std::fprintf(stderr, "%s: decoded %zu frames, rendered %zu\n", path.c_str(),
                 decoded.empty() ? size_t(0) : decoded[0].size(), channels[0]->size());
    return false;
  }
  Buf mid(decoded[0].size()), error(decoded[0].size());
  for (size_t i = 0; i < mid.size(); ++i) {
    float a = 0, b = 0;
    for (size_t c = 0; c < decoded.size(); ++c) {
      a += decoded[c][i];
      b += (*channels[c])[i];
    }
    mid[i] = a / static_cast<float>(decoded.size());
    error[i] = mid[i] - b / static_cast<float>(decoded.size());
  }
  Levels l = measure(mid);
  double errorRms = 0;
  for (float e : error) errorRms += double(e) * e;
  errorRms = 10 * std::log10(std::max(errorRms / static_cast<double>(error.size()), 1e-20));
  FILE* f = std::fopen(path.c_str(), "rb");
  long bytes = 0;
  if (f) {
    std::fseek(f, 0, SEEK_END);
    bytes = std::ftell(f);
    std::fclose(f);
  }
  std::printf(
      "  %-14s ogg   %6.3f s  peak %6.2f dBFS  rms %6.2f dBFS  loudness %6.2f dB  error %6.1f dB "
      "below rms, %ld bytes\n",
      "", l.seconds, l.peakDb, l.activeRmsDb, l.loudnessDb, rendered.activeRmsDb - errorRms, bytes);
  return true;
}

bool wanted(const std::vector<std::string>& only, const char* name) {
  if (only.empty()) return true;
  for (const std::string& n : only)
    if (n == name) return true;
  return false;
}

bool makeEffect(const Effect& e, const std::string& dir) {
  Buf b = e.make();
  removeDc(b);
  trimAndFade(b);
  normalise(b, kLoudness + e.liftDb, kCeilingDb);
  size_t max = sampleAt(e.maxSeconds);
  if (b.size() > max) {
    std::fprintf(stderr, "%s: %.3f s, faded out to end at %.3f s\n", e.name,
                 static_cast<double>(b.size()) / kRate, e.maxSeconds);
    b.resize(max);
    size_t fade = std::min(max, sampleAt(0.15));
    for (size_t i = 0; i < fade; ++i)
      b[max - 1 - i] *= smoothStep(static_cast<double>(i), 0, static_cast<double>(fade));
  }
  trimAndFade(b, -200);
  // The shortest clicks still get a tenth of a second, quiet at the end.
  if (b.size() < sampleAt(0.1)) b.resize(sampleAt(0.1), 0.0f);
  centre(b);
  Levels l = measure(b);
  row(e.name, l, 1);
  return ship(dir, e.name, {&b}, l);
}

bool makeMusic(const std::string& dir) {
  Buf left, right;
  music(left, right);
  Buf mid(left.size());
  float peak = 0;
  for (size_t i = 0; i < left.size(); ++i) {
    mid[i] = 0.5f * (left[i] + right[i]);
    peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
  }
  // One gain for the whole loop, so the seam stays as rendered.
  float gain = dbToGain(kLoudness - measure(mid).loudnessDb);
  gain = std::min(gain, dbToGain(kCeilingDb - 0.1) / peak);
  scale(left, gain);
  scale(right, gain);
  for (size_t i = 0; i < left.size(); ++i) mid[i] = 0.5f * (left[i] + right[i]);
  Levels levels = measure(mid);
  row("bg_gameplay", levels, 2);
  // The jump across the seam against the usual sample-to-sample step of the loop.
  double seam =
      std::max(std::fabs(left.front() - left.back()), std::fabs(right.front() - right.back()));
  double step = 0;
  for (size_t i = 1; i < left.size(); ++i) step += std::fabs(left[i] - left[i - 1]);
  step /= static_cast<double>(left.size() - 1);
  std::printf("bg_gameplay seam: %.5f (mean step %.5f), %zu frames = %.3f s\n", seam, step,
              left.size(), static_cast<double>(left.size()) / kRate);
  // The level on either side of the seam: the RMS of the mid channel over the last and the
  // first half second, beside the loop's quietest and loudest half seconds. A loop whose end
  // is much quieter than its start is heard to jump where it repeats.
  const size_t half = sampleAt(0.5);
  auto rmsAt = [&](size_t from) {
    double sum = 0;
    for (size_t i = from; i < from + half; ++i) sum += double(mid[i]) * mid[i];
    return std::sqrt(sum / static_cast<double>(half));
  };
  double lo = 1e9, hi = 0;
  for (size_t at = 0; at + half <= mid.size(); at += half) {
    lo = std::min(lo, rmsAt(at));
    hi = std::max(hi, rmsAt(at));
  }
  std::printf(
      "bg_gameplay seam rms: last 0.5 s %.3f, first 0.5 s %.3f (half seconds %.3f to %.3f)\n",
      rmsAt(mid.size() - half), rmsAt(0), lo, hi);
  return ship(dir, "bg_gameplay", {&left, &right}, levels);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
    std::fprintf(stderr, "usage: %s OUT_DIR [NAME...]\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::vector<std::string> only(argv + 2, argv + argc);
  bool ok = true;
  for (const Effect& e : effects())
    if (wanted(only, e.name) && !makeEffect(e, dir)) {
      std::fprintf(stderr, "%s/%s.ogg: cannot write\n", dir.c_str(), e.name);
      ok = false;
    }
  if (wanted(only, "bg_gameplay") && !makeMusic(dir)) {
    std::fprintf(stderr, "%s/bg_gameplay.ogg: cannot write\n", dir.c_str());
    ok = false;
  }
  return ok ? 0 : 1;
}
