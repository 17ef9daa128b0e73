// Makes the game's sounds: every effect of effects.cpp and the music loop of music.cpp,
// finished to an even loudness and written as 44.1 kHz 16-bit WAV files.
//
//   douse_synth assets/Audio            all files, with a table of their levels
//   douse_synth assets/Audio boom win   only these

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "effects.h"
#include "master.h"

namespace {

using namespace synth;

// Every effect sounds equally loud (K-weighted, over its sounding part) with its peaks
// below -1 dBFS; the music sits at the same level before the game's 0.5 music volume.
constexpr double kLoudness = -18;
constexpr double kCeilingDb = -1.0;

void row(const char* name, const Levels& l, int channels) {
  std::printf(
      "%-16s %2d ch %6.3f s  peak %6.2f dBFS  rms %6.2f dBFS  loudness %6.2f dB  dc %+.1e\n", name,
      channels, l.seconds, l.peakDb, l.activeRmsDb, l.loudnessDb, l.dc);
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
  normalise(b, kLoudness, kCeilingDb);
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
  return writeWav(dir + "/" + e.name + ".wav", {&b});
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
  row("bg_gameplay", measure(mid), 2);
  // The jump across the seam against the usual sample-to-sample step of the loop.
  double seam =
      std::max(std::fabs(left.front() - left.back()), std::fabs(right.front() - right.back()));
  double step = 0;
  for (size_t i = 1; i < left.size(); ++i) step += std::fabs(left[i] - left[i - 1]);
  step /= static_cast<double>(left.size() - 1);
  std::printf("bg_gameplay seam: %.5f (mean step %.5f), %zu frames = %.3f s\n", seam, step,
              left.size(), static_cast<double>(left.size()) / kRate);
  return writeWav(dir + "/bg_gameplay.wav", {&left, &right});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
    std::fprintf(stderr, "usage: %s OUT_DIR [NAME...]\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  std::vector<std::string> only(argv + 2, argv + argc);
  bool ok = true;
  for (const Effect& e : effects())
    if (wanted(only, e.name) && !makeEffect(e, dir)) {
      std::fprintf(stderr, "%s/%s.wav: cannot write\n", dir.c_str(), e.name);
      ok = false;
    }
  if (wanted(only, "bg_gameplay") && !makeMusic(dir)) {
    std::fprintf(stderr, "%s/bg_gameplay.wav: cannot write\n", dir.c_str());
    ok = false;
  }
  return ok ? 0 : 1;
}
