// The background music: a light 16-bar loop in F major at 128 beats a minute (30 s exactly):
// a marimba tune over plucked chords, a soft bass, a warm pad, shaker, soft kick and the odd
// water drop.
//
// The loop is seamless to the sample: the song is rendered three times in a row and the
// third pass is kept, so that the notes and the reverb ringing over the end of one pass
// are already sounding at the start of the kept one, exactly as they would on repeat.

#include <cstdio>
#include <map>
#include <string>

#include "dsp.h"
#include "effects.h"
#include "master.h"

namespace synth {
namespace {

constexpr int kBars = 16;
constexpr int kEighthsPerBar = 8;
constexpr size_t kLoop = 30 * kRate;  // 128 bpm: 16 bars of 4 beats = 30 s
constexpr double kEighth = 30.0 / (kBars * kEighthsPerBar);

struct Chord {
  int bass;      // root for the bass line
  int tones[3];  // close voicing around F3..C4
};
// F C Dm Bb | F C Bb C | Dm Bb F C | Gm C F C
const Chord kF{41, {53, 57, 60}}, kC{48, {52, 55, 60}}, kDm{50, {50, 53, 57}},
    kBb{46, {50, 53, 58}}, kGm{43, {50, 55, 58}};
const Chord kSong[kBars] = {kF, kC, kDm, kBb, kF, kC, kBb, kC, kDm, kBb, kF, kC, kGm, kC, kF, kC};

struct Note {
  int pitch;  // MIDI; 0 is a rest
  int eighths;
};
// The tune, one line per bar (eight eighths each).
const std::vector<std::vector<Note>> kTune = {
    {{72, 2}, {69, 1}, {72, 1}, {77, 2}, {76, 1}, {74, 1}},
    {{72, 3}, {67, 1}, {76, 2}, {72, 2}},
    {{74, 2}, {77, 1}, {76, 1}, {74, 2}, {69, 2}},
    {{70, 1}, {72, 1}, {74, 2}, {72, 2}, {0, 2}},
    {{69, 1}, {72, 1}, {77, 2}, {79, 1}, {77, 1}, {76, 1}, {77, 1}},
    {{79, 2}, {76, 2}, {72, 3}, {0, 1}},
    {{74, 2}, {77, 1}, {74, 1}, {72, 2}, {70, 2}},
    {{72, 2}, {76, 1}, {79, 1}, {76, 2}, {72, 2}},
    {{81, 3}, {77, 1}, {74, 2}, {77, 2}},
    {{77, 2}, {74, 1}, {70, 1}, {74, 2}, {77, 2}},
    {{81, 2}, {79, 1}, {77, 1}, {72, 2}, {77, 2}},
    {{76, 2}, {79, 2}, {76, 1}, {74, 1}, {72, 2}},
    {{70, 2}, {74, 1}, {79, 1}, {77, 2}, {74, 2}},
    {{76, 2}, {72, 1}, {76, 1}, {79, 2}, {76, 2}},
    {{77, 3}, {72, 1}, {69, 2}, {72, 2}},
    // The last bar runs on into the first (a pickup, not a rest), so the loop's end is as
    // full as its start and the repeat is not heard as a drop and a jump.
    {{74, 1}, {76, 1}, {79, 2}, {76, 2}, {74, 1}, {76, 1}},
};

// --- Instruments ----------------------------------------------------------------------------

Buf marimba(int midi, double velocity) {
  double f = hz(midi);
  double tau = 0.55 * std::pow(440.0 / f, 0.4);
  Buf b = struck(f, 1.6, {{1.0, 1.0, tau}, {3.93, 0.28, tau * 0.22}, {9.2, 0.07, tau * 0.08}}, 0.35,
                 static_cast<uint32_t>(midi * 13 + 5), 0.0015);
  scale(b, static_cast<float>(velocity));
  return b;
}

Buf glock(int midi) {
  double f = hz(midi);
  return struck(f, 1.2, {{1.0, 1.0, 0.35}, {2.76, 0.2, 0.12}, {5.4, 0.08, 0.05}}, 0.1,
                static_cast<uint32_t>(midi * 17 + 3));
}

Buf harp(int midi, uint32_t seed) {
  Buf b = pluck(hz(midi), 1.2, 0.35, seed, 0.995);
  for (size_t i = 0; i < b.size(); ++i) b[i] *= attackDecay(timeOf(i), 0.002, 0.35);
  return b;
}

Buf bass(int midi, double seconds) {
  double f = hz(midi);
  Buf b = silence(seconds + 0.1);
  Phase p;
  Svf lp;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    double ph = p.step(f);
    float v = sine(ph) + 0.3f * sine(2 * ph) + 0.12f * triangle(3 * ph);
    float env = adsr(t, 0.006, 0.18, 0.55, seconds * 0.85, 0.07);
    b[i] = lp.low(softClip(1.3f * v), 250 + 900 * attackDecay(t, 0.005, 0.06)) * env;
  }
  return b;
}

// A pad chord: slightly detuned triangles, the detune mirrored between the two sides.
Buf pad(const Chord& c, double seconds, double detune) {
  Buf b = silence(seconds + 0.45);
  Svf lp;
  std::vector<Phase> ph(3);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    float v = 0;
    for (int k = 0; k < 3; ++k) {
      double f = hz(c.tones[k] + 12) * (1 + detune * (k - 1) * 0.5 + detune);
      v += triangle(ph[static_cast<size_t>(k)].step(f));
    }
    b[i] = lp.low(v / 3, 1400) * adsr(t, 0.25, 0.4, 0.7, seconds, 0.4);
  }
  return b;
}

Buf kick() {
  Buf b = silence(0.35);
  Phase p;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    b[i] = sine(p.step(expGlide(160, 50, t, 0.06))) * attackDecay(t, 0.001, 0.09);
  }
  return b;
}

Buf tock(uint32_t seed) {
  Buf b = silence(0.12);
  Noise n(seed);
  Svf bp;
  Phase p;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    b[i] = 0.8f * sine(p.step(expGlide(1050, 800, t, 0.02))) * attackDecay(t, 0.0008, 0.018) +
           0.5f * bp.band(n.white(), 2200, 1.2) * attackDecay(t, 0.0005, 0.01);
  }
  return b;
}

Buf shaker(uint32_t seed, double tau) {
  Buf b = silence(0.15);
  Noise n(seed);
  Svf hp;
  for (size_t i = 0; i < b.size(); ++i)
    b[i] = hp.high(n.white(), 6000, 0.8) * attackDecay(timeOf(i), 0.006, tau);
  return b;
}

Buf drop(double f0) {
  Buf b = silence(0.25);
  Phase p;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    b[i] = sine(p.step(expGlide(f0, f0 * 2.1, t, 0.015))) * attackDecay(t, 0.0015, 0.04);
  }
  return b;
}

// --- Arrangement ----------------------------------------------------------------------------

struct Event {
  size_t at;  // sample within one pass
  const Buf* sound;
  const std::string* id;
  float left, right;
  bool wet;  // sent to the room
};

float panL(double pan) {
  return static_cast<float>(std::cos((pan + 1) * kPi / 4));
}
float panR(double pan) {
  return static_cast<float>(std::sin((pan + 1) * kPi / 4));
}

// A name for a made sound, so that each distinct one is made once.
std::string tag(const char* kind, double a, double b = 0) {
  char s[48];
  std::snprintf(s, sizeof s, "%s/%g/%g", kind, a, b);
  return s;
}

size_t eighthAt(int bar, double eighth) {
  return static_cast<size_t>(std::llround((bar * kEighthsPerBar + eighth) * kEighth * kRate));
}

}  // namespace

size_t loopFrames() {
  return kLoop;
}

void music(Buf& left, Buf& right) {
  std::map<std::string, Buf> sounds;  // each distinct note made once
  std::vector<Event> events;
  auto sound = [&](const std::string& id, auto make) -> const std::string& {
    auto it = sounds.find(id);
    if (it == sounds.end()) it = sounds.emplace(id, make()).first;
    return it->first;
  };
  auto place = [&](const std::string& id, size_t at, float gain, double pan, bool wet) {
    auto it = sounds.find(id);
    events.push_back({at, &it->second, &it->first, gain * panL(pan), gain * panR(pan), wet});
  };

  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = kSong[bar];
    const bool second = bar >= 8;

    // Tune on the marimba; in the second half a glockenspiel doubles it an octave up.
    double pos = 0;
    for (const Note& n : kTune[static_cast<size_t>(bar)]) {
      if (n.pitch) {
        double vel = pos == 0 ? 1.0 : (static_cast<int>(pos) % 2 ? 0.78 : 0.9);
        std::string id = tag("m", n.pitch, vel);
        place(sound(id, [&] { return marimba(n.pitch, vel); }), eighthAt(bar, pos), 0.55f, 0.1,
              true);
        if (second) {
          std::string g = tag("g", n.pitch);
          place(sound(g, [&] { return glock(n.pitch + 12); }), eighthAt(bar, pos), 0.11f, -0.3,
                true);
        }
      }
      pos += n.eighths;
    }

    // Plucked chords rolling in eighths.
    const int arp[8] = {0, 2, 1, 2, 3, 2, 1, 2};
    for (int e = 0; e < 8; ++e) {
      int k = arp[e];
      int midi = (k == 3 ? c.tones[0] + 12 : c.tones[k]) + 12;
      std::string id = tag("h", midi, e % 2);
      uint32_t seed = static_cast<uint32_t>(midi * 31 + e % 2);
      place(sound(id, [&] { return harp(midi, seed); }), eighthAt(bar, e), e % 2 ? 0.6f : 0.75f,
            -0.35, true);
    }

    // Bass: root, a pickup, the fifth, the octave and the fifth again.
    const struct {
      double at, len;
      int step;
    } line[] = {{0, 3, 0}, {3, 1, 0}, {4, 2, 7}, {6, 1, 12}, {7, 1, 7}};
    for (const auto& b : line) {
      int midi = c.bass + b.step;
      double secs = b.len * kEighth;
      std::string id = tag("b", midi, b.len);
      place(sound(id, [&] { return bass(midi, secs); }), eighthAt(bar, b.at), 0.31f, 0, false);
    }

    // Pad, one chord a bar, spread across the two sides.
    {
      double secs = kEighthsPerBar * kEighth;
      place(sound(tag("pl", c.bass), [&] { return pad(c, secs, 0.003); }), eighthAt(bar, 0), 0.22f,
            -0.8, true);
      place(sound(tag("pr", c.bass), [&] { return pad(c, secs, -0.003); }), eighthAt(bar, 0), 0.22f,
            0.8, true);
    }

    // Drums: soft kick on 1 and 3 (and a push into every fourth bar), a tock on 2 and 4,
    // shaker eighths (sixteenths in the second half).
    place(sound("kick", kick), eighthAt(bar, 0), 0.38f, 0, false);
    place(sound("kick", kick), eighthAt(bar, 4), 0.34f, 0, false);
    if (bar % 4 == 3) place(sound("kick", kick), eighthAt(bar, 7), 0.23f, 0, false);
    place(sound("tock2", [] { return tock(2); }), eighthAt(bar, 2), 0.22f, 0.25, true);
    place(sound("tock6", [] { return tock(6); }), eighthAt(bar, 6), 0.22f, 0.25, true);
    if (bar == kBars - 1) {  // a little fill leading round to the top of the loop
      place(sound("tock2", [] { return tock(2); }), eighthAt(bar, 7), 0.16f, -0.25, true);
      place(sound("tock6", [] { return tock(6); }), eighthAt(bar, 7.5), 0.2f, 0.25, true);
    }
    const int steps = second ? 16 : 8;
    for (int s = 0; s < steps; ++s) {
      double e = s * 8.0 / steps;
      bool off = std::fmod(e, 1.0) != 0 || static_cast<int>(e) % 2 == 1;
      std::string id = tag(off ? "sho" : "shn", s % 4);
      place(sound(id,
                  [&] { return shaker(static_cast<uint32_t>(300 + s % 4), off ? 0.035 : 0.025); }),
            eighthAt(bar, e),
            (off ? 0.14f : 0.08f) * (second && std::fmod(e, 1.0) != 0 ? 0.6f : 1.0f), 0.45, true);
    }

    // A water drop at the end of every fourth bar.
    if (bar % 4 == 3) {
      const double tones[4] = {1320, 1175, 1480, 1760};
      std::string id = tag("d", bar / 4);
      double f = tones[bar / 4];
      place(sound(id, [&] { return drop(f); }), eighthAt(bar, 6.5), 0.22f,
            bar % 8 == 3 ? -0.5 : 0.5, true);
      place(sound(tag("db", bar / 4), [&] { return drop(f * 1.26); }), eighthAt(bar, 7), 0.16f,
            bar % 8 == 3 ? 0.3 : -0.3, true);
    }
  }

  // How loud each part is on its own, to keep the tune on top of the mix.
  std::map<std::string, Buf> parts;
  for (const Event& e : events) {
    Buf& part = parts[e.id->substr(0, e.id->find_first_of("/0123456789"))];
    part.resize(kLoop + sampleAt(2.0), 0.0f);
    mixAtSample(part, *e.sound, e.at, 0.5f * (e.left + e.right));
  }
  for (const auto& [name, part] : parts)
    std::printf("music part %-5s loudness %6.2f dB\n", name.c_str(), measure(part).loudnessDb);

  // Three passes; sounds that ring past the end of one pass run into the next.
  const size_t passes = 3, total = kLoop * passes + sampleAt(4.0);
  Buf dryL(total, 0.0f), dryR(total, 0.0f), sendL(total, 0.0f), sendR(total, 0.0f);
  for (size_t pass = 0; pass < passes; ++pass) {
    for (const Event& e : events) {
      size_t at = pass * kLoop + e.at;
      const Buf& s = *e.sound;
      for (size_t i = 0; i < s.size() && at + i < total; ++i) {
        dryL[at + i] += s[i] * e.left;
        dryR[at + i] += s[i] * e.right;
        if (e.wet) {
          sendL[at + i] += s[i] * e.left;
          sendR[at + i] += s[i] * e.right;
        }
      }
    }
  }
  Room roomL(0.55, 0.45, 0), roomR(0.55, 0.45, 23);
  OnePole dcL, dcR;
  for (size_t i = 0; i < total; ++i) {
    float l = dryL[i] + 0.22f * roomL.process(sendL[i]);
    float r = dryR[i] + 0.22f * roomR.process(sendR[i]);
    dryL[i] = dcL.high(l, 5);
    dryR[i] = dcR.high(r, 5);
  }
  left.assign(dryL.begin() + static_cast<long>(2 * kLoop),
              dryL.begin() + static_cast<long>(3 * kLoop));
  right.assign(dryR.begin() + static_cast<long>(2 * kLoop),
               dryR.begin() + static_cast<long>(3 * kLoop));
  // The pass before, for the seam check in main.cpp.
  Buf prevL(dryL.begin() + static_cast<long>(kLoop), dryL.begin() + static_cast<long>(2 * kLoop));
  double worst = 0;
  for (size_t i = 0; i < kLoop; ++i) worst = std::max(worst, double(std::fabs(prevL[i] - left[i])));
  std::printf("music: passes 2 and 3 differ by at most %.2e (seamless repeat)\n", worst);
}

}  // namespace synth
