// The game's 24 sound effects, one recipe each. Levels here are only relative inside a
// recipe; every effect is brought to the same loudness afterwards (main.cpp).

#include "effects.h"

#include "dsp.h"

namespace synth {
namespace {

// --- Shared voices --------------------------------------------------------------------------

// A bright bell: glockenspiel-like partials over a clean fundamental.
Buf ding(double freq, double tau, double seconds = 0, double click = 0.25, uint32_t seed = 3) {
  // With no length given, the bell rings for six time constants, where its fundamental has fallen
  // to e^-6, about 0.0025. A `tau` of 0.3 gives 1.8 s.
  if (seconds <= 0) seconds = tau * 6;
  // Higher partials get shorter decay times, so the note starts bright and ends close to a plain
  // sine. struck() drops partials at or above 0.45 of the sample rate (19845 Hz), so the 5.40
  // partial disappears once `freq` reaches 3675 Hz.
  return struck(
      freq, seconds,
      {{1.0, 1.0, tau}, {2.0, 0.22, tau * 0.55}, {2.76, 0.16, tau * 0.3}, {5.40, 0.06, tau * 0.15}},
      click, seed);
}

// A wooden knock of a short decaying sine sweeping down, with a tick of noise on top.
Buf knock(double from, double to, double tau, double tick, uint32_t seed) {
  // Eight time constants leave the body at about 0.0003 of its peak, so the end of the buffer
  // makes no audible step.
  Buf b = silence(tau * 8 + 0.01);
  Phase ph;
  Noise n(seed);
  Svf bp;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    // The pitch arrives at `to` after two time constants, when the body is down to roughly 0.14,
    // so nearly the whole sweep is heard.
    double f = expGlide(from, to, t, tau * 2);
    // The moving pitch goes through Phase, which adds up cycles sample by sample. It must be
    // stepped exactly once per sample, or the note changes pitch.
    float body = sine(ph.step(f)) * attackDecay(t, 0.0006, tau);
    // The tick is noise in a band at three times the starting pitch (5400 Hz for 1800) and fades
    // with a 2 ms time constant. A `tick` of 0 leaves only the sine.
    float click = bp.band(n.white(), from * 3, 1.5) * attackDecay(t, 0.0002, 0.002);
    b[i] = body + static_cast<float>(tick) * click;
  }
  return b;
}

// A water drop: a sine whose pitch jumps up as the drop's cavity closes.
Buf plink(double f0, double rise, double tau) {
  Buf b = silence(tau * 7 + 0.02);
  Phase ph;
  for (size_t i = 0; i < b.size(); ++i) {
    // `rise` is a frequency ratio reached within 12 ms: 650 Hz with a rise of 2 ends at 1300 Hz,
    // one octave up. After that expGlide holds the pitch while the drop decays.
    double t = timeOf(i);
    b[i] = sine(ph.step(expGlide(f0, f0 * rise, t, 0.012))) * attackDecay(t, 0.0012, tau);
  }
  return b;
}

// A rising bubble blip.
Buf bubbleBlip(double f0, double rise, double sweep, double tau) {
  // The length covers the sweep plus six time constants, so a slow sweep cannot be cut off before
  // its decay.
  Buf b = silence(sweep + tau * 6);
  Phase ph;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    double f = expGlide(f0, f0 * rise, t, sweep);
    b[i] = (sine(ph.step(f)) * 0.9f + 0.1f * triangle(t * f * 2)) * attackDecay(t, 0.002, tau);
  }
  return b;
}

// A brass-like note: two detuned saws through a low-pass that opens on the attack.
Buf brass(double midi, double gate, double release, double bright = 1, double vibrato = 0) {
  // adsr() reaches zero at `gate + release`; the extra 20 ms is silence.
  Buf b = silence(gate + release + 0.02);
  Phase a, c;
  Svf lp;
  double f0 = hz(midi);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    // Vibrato depth is in semitones, hence the division by 12 below. It fades in between 0.15 and
    // 0.35 s, so a note as short as win()'s 0.1 s lead notes stays practically steady.
    double vib = vibrato * smoothStep(t, 0.15, 0.2) * std::sin(kTwoPi * 5.5 * t);
    double f = f0 * std::pow(2.0, vib / 12);
    double pa = a.step(f), pc = c.step(f * 1.004);
    // Each saw needs the frequency its own phase was stepped with, because that sets the width of
    // the smoothed corner. The 1.004 detune makes the pair beat slowly, about three times a second
    // at G5 (784 Hz).
    float raw = 0.5f * (saw(pa, f) + saw(pc, f * 1.004));
    // With `bright` at 1 the cutoff starts at 4 times the fundamental, peaks at 9 times after 30
    // ms and settles back to 4. At 0.6 the peak is 6 times and the resting point 3, which is
    // duller.
    double cut = f0 * (1.5 + bright * (5 * attackDecay(t, 0.03, 0.25) + 2.5));
    float env = adsr(t, 0.025, 0.12, 0.75, gate, release);
    b[i] = lp.low(raw, cut, 0.9) * env;
  }
  return b;
}

// --- Effects --------------------------------------------------------------------------------

Buf boom() {
  Buf b = silence(1.7);
  // The sparks have their own generator because they draw a varying number of values per sample.
  // Sharing `n` would make the blast's noise depend on when sparks fire.
  Noise n(11), sparks(12);
  Svf lp, rumble, crackle;
  Phase thump;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    // The blast and the tail further down both draw from `n`, one value each per sample, so adding
    // or reordering draws changes both sounds.
    float blast = lp.low(n.white(), expGlide(5000, 110, t, 0.9), 0.8) * attackDecay(t, 0.002, 0.32);
    float low = sine(thump.step(expGlide(95, 30, t, 0.45))) * attackDecay(t, 0.002, 0.28);
    float tail = rumble.low(n.white(), 180) * attackDecay(t, 0.05, 0.5) * 2.5f;
    // This is a chance per sample: 0.02 at 44100 samples a second gives about 880 sparks a second
    // at the start, and about 320 after 0.35 s.
    float spark = sparks.uniform() < 0.02 * std::exp(-t / 0.35) ? sparks.white() : 0.0f;
    float crack = crackle.band(spark, 2600, 1.5);
    // Only the blast, thump and tail are saturated, which thickens them and holds them within
    // -1..1. The crackle is added afterwards so its clicks stay sharp, and the sum may exceed 1.
    b[i] = softClip(1.8f * (blast * 1.1f + low * 1.2f + tail * 0.5f)) + 1.5f * crack;
  }
  return b;
}

Buf button() {
  Buf b = silence(0.12);
  Phase p1, p2;
  Noise n(21);
  Svf bp, soft;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    double f = expGlide(1250, 820, t, 0.02);
    // The overtone at 2.3 times the pitch has its own Phase. Multiplying the wrapped phase of `p1`
    // by 2.3 would jump at each wrap, since 2.3 is not a whole number.
    float v = sine(p1.step(f)) * attackDecay(t, 0.0008, 0.012) +
              0.35f * sine(p2.step(f * 2.3)) * attackDecay(t, 0.0005, 0.005) +
              0.25f * bp.band(n.white(), 3000, 1.2) * attackDecay(t, 0.0002, 0.0015) +
              0.3f * sine(t * 420) * attackDecay(t, 0.002, 0.02);
    b[i] = soft.low(v, 5000);
  }
  return b;
}

Buf jumpinwater() {
  Buf b = silence(1.0);
  Noise n(31), grain(32);
  Svf impact, spray, grainLp;
  Phase plunge;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    float hit =
        impact.band(n.white(), expGlide(700, 2400, t, 0.12), 0.8) * attackDecay(t, 0.004, 0.11);
    // Noise slowed to about 40 Hz moves the mist's level around 0.55, so it flutters instead of
    // hissing evenly. The factor 4 makes up for part of the level the low-pass removes.
    float g = 0.55f + 0.45f * grainLp.low(grain.white(), 40) * 4;
    float mist = spray.high(n.white(), 2500) * attackDecay(t, 0.02, 0.22) * g;
    float bloop = sine(plunge.step(expGlide(170, 620, t, 0.07))) * attackDecay(t, 0.003, 0.05);
    b[i] = 1.4f * hit + 0.7f * mist + 0.8f * bloop;
  }
  Noise r(33);
  double at = 0.1;
  for (int k = 0; k < 7; ++k) {
    // Each blip starts 0.04 to 0.11 s after the one before, so the seventh starts between 0.38 and
    // 0.87 s. A blip lasts 0.133 s; if the last one runs just past 1 s, mixAt lengthens the
    // buffer.
    at += 0.04 + 0.07 * r.uniform();
    mixAt(b, bubbleBlip(450 + 700 * r.uniform(), 1.7, 0.025, 0.018), at,
          0.45f * static_cast<float>(std::exp(-k / 4.0)));
  }
  return b;
}

Buf star() {
  Buf b = ding(hz(88), 0.28, 0.75, 0.3, 41);                 // E6
  // The upper note is seven semitones higher and enters 45 ms late. It ends at 0.645 s, inside the
  // first note's 0.75 s, so the buffer does not grow.
  mixAt(b, ding(hz(95), 0.22, 0.6, 0.2, 42), 0.045, 0.45f);  // B6 above it
  return b;
}

Buf ballon() {
  Buf b = silence(0.22);
  Noise n(51);
  Svf hp, flap;
  Phase thump;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    float burst = hp.high(n.white(), 900) * attackDecay(t, 0.0003, 0.016);
    float low = sine(thump.step(expGlide(230, 80, t, 0.04))) * attackDecay(t, 0.001, 0.03);
    // attackDecay returns 0 for negative time, so the flap sets in 8 ms after the burst. Its
    // filter already runs on noise before that and has settled by the time it is heard.
    float rubber = flap.band(n.white(), 420, 2.0) * attackDecay(t - 0.008, 0.002, 0.035);
    b[i] = 1.3f * burst + 0.6f * low + 0.9f * rubber;
  }
  return b;
}

Buf popup() {
  Buf b = silence(0.36);
  Noise n(61);
  Svf bp;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    // The squared sine rises from 0 to 1 at 0.12 s and returns to 0 at 0.24 s. Without the cut-off
    // it would swell a second time before the buffer ends.
    double shape = t < 0.24 ? std::pow(std::sin(kPi * t / 0.24), 2) : 0;
    b[i] = bp.band(n.white(), expGlide(320, 3200, t, 0.22), 1.6) * static_cast<float>(shape);
  }
  // The blip lasts 0.26 s, so it ends at 0.42 s and mixAt extends the 0.36 s buffer.
  mixAt(b, bubbleBlip(340, 2.6, 0.05, 0.035), 0.16, 0.9f);
  return b;
}

Buf characterunlock() {
  // Starts empty: mixAt grows it to fit each note, so no total length has to be kept in step with
  // the notes.
  Buf b;
  const double arp[] = {84, 88, 91, 96};  // C6 E6 G6 C7
  // A different seed for each note keeps the mallet clicks from being copies of one another.
  for (int k = 0; k < 4; ++k) mixAt(b, ding(hz(arp[k]), 0.3, 0.9, 0.3, 70 + k), k * 0.075, 0.8f);
  for (int k = 0; k < 4; ++k) {
    Buf held = ding(hz(arp[k]), 0.36, 0.85, 0.1, 80 + k);
    // The 7 Hz tremolo, between 0.75 and 1, is applied to the held note before mixing, so the
    // arpeggio already in `b` stays steady.
    for (size_t i = 0; i < held.size(); ++i)
      held[i] *= 1.0f - 0.25f * static_cast<float>(0.5 + 0.5 * std::sin(kTwoPi * 7 * timeOf(i)));
    mixAt(b, held, 0.33, 0.45f);
  }
  Noise r(90);
  for (int k = 0; k < 16; ++k) {
    // Sparkles fall between 0.3 and 1.15 s, and the later ones are quieter: the gain runs from
    // 0.385 down to about 0.09.
    double at = 0.3 + 0.85 * r.uniform();
    mixAt(b, ding(2600 + 3200 * r.uniform(), 0.04, 0.2, 0.05, 100 + k), at,
          0.35f * static_cast<float>(1.1 - (at - 0.3)));
  }
  // The reverb comes last because it works on what is already in the buffer and appends its tail.
  // A note mixed in afterwards would stay dry.
  addRoom(b, 0.3f, 0.55, 0.45, 0.2);
  return b;
}

Buf freeprize() {
  Buf b = silence(1.3);
  // The wheel's ticks, slowing down as it spins out.
  double at = 0;
  int k = 0;
  while (at < 1.05) {
    // The gap between ticks grows with the square of the elapsed time: 45 ms at first, about 69 ms
    // halfway and close to 140 ms at the end. It is at least 45 ms, so `at` advances and the loop
    // ends.
    double interval = 0.045 + 0.095 * (at / 1.05) * (at / 1.05);
    // A tick lasts 58 ms and starts before 1.05 s, so the last one fits in the 1.3 s buffer.
    // Alternating the starting pitch gives a tick-tock.
    mixAt(b, knock(k % 2 ? 2100 : 2400, 1500, 0.006, 0.6, 200 + static_cast<uint32_t>(k)), at,
          0.8f);
    at += interval;
    ++k;
  }
  Noise n(110);
  Svf bp;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    double whirl = 0.5 + 0.5 * std::sin(kTwoPi * (14 - 8 * t) * t);
    float env = smoothStep(t, 0, 0.1) * (1 - smoothStep(t, 0.6, 0.6));
    // `whirl` sets both the band's centre (700 to 1200 Hz) and its level, so the whoosh brightens
    // as it swells. It is added to `b`, since assigning would erase the ticks.
    b[i] += 0.35f * bp.band(n.white(), 700 + 500 * whirl, 2.5) * env * static_cast<float>(whirl);
  }
  return b;
}

Buf coins() {
  Buf b;
  // Two quick metallic notes, the classic coin chime, with a few small coins jingling.
  auto metal = [](double f, double tau, double seconds, uint32_t seed) {
    return struck(
        f, seconds,
        {{1.0, 1.0, tau}, {2.0, 0.35, tau * 0.6}, {3.0, 0.2, tau * 0.4}, {4.2, 0.12, tau * 0.25}},
        0.3, seed);
  };
  // The first note is short and still sounding when the second enters at 75 ms, so the two run
  // together as one chime.
  mixAt(b, metal(hz(83), 0.05, 0.12, 121), 0.0, 0.8f);    // B5
  mixAt(b, metal(hz(88), 0.22, 0.65, 122), 0.075, 1.0f);  // E6
  Noise r(123);
  for (int k = 0; k < 6; ++k) {
    double f = 3000 + 2500 * r.uniform();
    mixAt(b, struck(f, 0.15, {{1, 1, 0.03}, {1.52, 0.6, 0.02}, {2.37, 0.3, 0.015}}, 0.2, 130 + k),
          0.02 + 0.3 * r.uniform(), 0.22f);
  }
  return b;
}

Buf hints() {
  Buf b;
  const double run[] = {84, 86, 88, 91, 93, 96, 98, 100};  // C6 pentatonic up to E7
  // The notes are 45 ms apart and rise in level from 0.5 to 0.85, so the run builds towards its
  // top note.
  for (int k = 0; k < 8; ++k)
    mixAt(b, ding(hz(run[k]), 0.22, 0.8, 0.15, 140 + k), k * 0.045, 0.5f + 0.05f * k);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    // The tremolo fades in from 0.35 s, just after the last note starts at 0.315 s, so it colours
    // the ringing and leaves the run alone. It runs before the reverb, which keeps the added tail
    // from being pulsed directly.
    b[i] *= 1.0f - 0.3f * smoothStep(t, 0.35, 0.1) *
                       static_cast<float>(0.5 + 0.5 * std::sin(kTwoPi * 9 * t));
  }
  addRoom(b, 0.4f, 0.6, 0.4, 0.35);
  return b;
}

Buf rewardx3() {
  Buf b;
  const double steps[] = {79, 84, 88};  // G5 C6 E6: one chime per reward
  for (int k = 0; k < 3; ++k) mixAt(b, ding(hz(steps[k]), 0.25, 0.7, 0.3, 150 + k), k * 0.12);
  const double chord[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  // The chord enters at 0.36 s, the next step of the chimes' 0.12 s spacing. Four brass notes add
  // up here, hence the low gain of each, and a bell doubles each an octave (12 semitones) higher.
  for (int k = 0; k < 4; ++k) {
    mixAt(b, brass(chord[k], 0.45, 0.35, 0.8), 0.36, 0.22f);
    mixAt(b, ding(hz(chord[k] + 12), 0.4, 0.85, 0.2, 160 + k), 0.36, 0.5f);
  }
  addRoom(b, 0.25f, 0.55, 0.4, 0.2);
  return b;
}

Buf rain() {
  Buf b = silence(1.05);
  Noise n(171);
  Svf hiss;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    // The hiss has faded out by 1.03 s, before the buffer's end at 1.05 s, so it stops without a
    // click.
    float env = smoothStep(t, 0, 0.15) * (1 - smoothStep(t, 0.75, 0.28));
    b[i] = 0.12f * hiss.band(n.white(), 4500, 0.6) * env;
  }
  Noise r(172);
  // Drops start between 0.03 and 0.88 s and last 0.195 s, so a late one can run past the hiss and
  // lengthen the buffer.
  for (int k = 0; k < 11; ++k) {
    double at = 0.03 + 0.85 * r.uniform();
    mixAt(b, plink(650 + 900 * r.uniform(), 2.0 + 0.6 * r.uniform(), 0.025), at,
          0.5f + 0.4f * r.uniform());
  }
  return b;
}

Buf redClick() {
  Buf b = silence(0.36);
  Phase a, c;
  Svf lp;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    // Two squares 8 Hz apart beat against each other, which gives the buzzer its rough edge.
    double pa = a.step(130), pc = c.step(138);
    float raw = 0.5f * (square(pa, 130) + square(pc, 138));
    // Two buzzes come from one sum: the first ends at 0.13 s, and the second starts at 0.16 s and
    // ends at 0.32 s. adsr gives 0 before its start, so they do not overlap and the envelope stays
    // within 1.
    float env =
        adsr(t, 0.004, 0.02, 0.8, 0.11, 0.02) + adsr(t - 0.16, 0.004, 0.02, 0.8, 0.13, 0.03);
    b[i] = lp.low(raw, 2200, 0.8) * env;
  }
  return b;
}

Buf win() {
  Buf b;
  // Ta-ta-ta-taaa: G4 C5 E5 and a long G5 over a C chord, with a shimmer at the end.
  const double lead[] = {67, 72, 76};
  // Each short note fades out at 0.16 s while the next starts at 0.14 s, so they join without a
  // gap. The long note keeps to the same beat at 3 × 0.14 = 0.42 s.
  for (int k = 0; k < 3; ++k) mixAt(b, brass(lead[k], 0.1, 0.06), k * 0.14, 0.8f);
  mixAt(b, brass(79, 0.85, 0.35, 1.0, 0.25), 0.42, 0.9f);
  mixAt(b, brass(60, 0.85, 0.35, 0.6), 0.42, 0.35f);
  mixAt(b, brass(64, 0.85, 0.35, 0.6), 0.42, 0.3f);
  // With no tick, the knock is a soft drum beat under the long note.
  mixAt(b, knock(98, 70, 0.12, 0.0, 181), 0.42, 0.6f);
  Noise n(182);
  Svf hp;
  Buf shimmer = silence(1.2);
  for (size_t i = 0; i < shimmer.size(); ++i)
    shimmer[i] = hp.high(n.white(), 7000) * attackDecay(timeOf(i), 0.01, 0.35) * 0.12f;
  mixAt(b, shimmer, 0.42);
  for (int k = 0; k < 3; ++k)
    mixAt(b, ding(hz(96 + 4 * k), 0.3, 0.9, 0.1, 190 + k), 0.5 + 0.09 * k, 0.3f);
  addRoom(b, 0.22f, 0.6, 0.4, 0.35);
  return b;
}

Buf fail() {
  Buf b;
  // Wah, wah, wah, waaah: a muted trombone stepping down by semitones.
  const double notes[] = {58, 57, 56, 55};
  const double gates[] = {0.2, 0.2, 0.2, 0.55};
  double at = 0;
  for (int k = 0; k < 4; ++k) {
    double gate = gates[k];
    Buf note = silence(gate + 0.15);
    Phase p;
    Svf wah;
    double f0 = hz(notes[k]);
    for (size_t i = 0; i < note.size(); ++i) {
      double t = timeOf(i);
      // Vibrato and droop are in semitones and apply only to the last note. The half-semitone sag
      // starts at 0.45 s, so it is heard mainly as the note is released at 0.55 s.
      double vib = k == 3 ? 0.35 * smoothStep(t, 0.15, 0.15) * std::sin(kTwoPi * 6 * t) : 0;
      double droop = k == 3 ? -0.5 * smoothStep(t, 0.45, 0.3) : 0;
      double f = f0 * std::pow(2.0, (vib + droop) / 12);
      float raw = saw(p.step(f), f);
      // The half sine opens and closes the "wah" once per note, moving the band from 350 to 1650
      // Hz and back. Dividing by the note's own gate stretches the movement over the long last
      // note.
      double open = std::sin(kPi * std::clamp(t / (gate + 0.05), 0.0, 1.0));
      float v = wah.band(raw, 350 + 1300 * open, 2.2);
      note[i] = v * adsr(t, 0.03, 0.05, 0.85, gate, 0.12);
    }
    mixAt(b, note, at);
    // The next note starts 50 ms after this gate closes, while the 120 ms release is still fading,
    // so the notes slur together.
    at += gate + 0.05;
  }
  return b;
}

Buf bubble() {
  Buf b;
  mixAt(b, bubbleBlip(340, 2.6, 0.045, 0.03), 0.0, 1.0f);
  mixAt(b, bubbleBlip(520, 2.2, 0.035, 0.025), 0.075, 0.7f);
  mixAt(b, bubbleBlip(430, 2.4, 0.04, 0.028), 0.15, 0.55f);
  return b;
}

Buf spring() {
  Buf b = silence(0.75);
  Phase p;
  Svf lp;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    double wobble = 0.3 * std::sin(kTwoPi * 12 * t) * std::exp(-t / 0.22);
    // The glide is used here as a ratio, taking the centre pitch from 170 to about 230 Hz over 0.5
    // s. The 12 Hz wobble swings it by up to 30 percent at first and dies away.
    double f = 170 * expGlide(1.0, 1.35, t, 0.5) * (1 + wobble);
    double ph = p.step(f);
    // The octave can reuse the wrapped phase because 2 is a whole number: a wrap from 1 to 0 lands
    // on the same point of the sine.
    float v = 0.7f * triangle(ph) + 0.3f * sine(ph * 2);
    b[i] = lp.low(v, 2200) * attackDecay(t, 0.003, 0.22);
  }
  // There is no partial at 1, so this adds only metallic overtones (493 and 867 Hz) above the
  // pitch the loop already plays.
  mixAt(b, struck(170, 0.5, {{2.9, 0.3, 0.12}, {5.1, 0.2, 0.08}}, 0.2, 201), 0, 0.6f);
  return b;
}

Buf switchClick() {
  Buf b;
  mixAt(b, knock(1800, 1500, 0.004, 1.2, 211), 0.0, 1.0f);
  // The second, lower knock comes 45 ms later and makes the click a double one. The third sits
  // under the first and has no tick, only body.
  mixAt(b, knock(1100, 900, 0.006, 1.0, 212), 0.045, 0.8f);
  mixAt(b, knock(420, 380, 0.01, 0.0, 213), 0.0, 0.35f);
  return b;
}

Buf catapult() {
  Buf b = silence(0.55);
  Noise n(221);
  Svf crack, whoosh;
  Phase thump;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    float low = sine(thump.step(expGlide(150, 60, t, 0.08))) * attackDecay(t, 0.002, 0.07);
    float snap = crack.band(n.white(), 1400, 1.2) * attackDecay(t, 0.0005, 0.015);
    // `w` is the whoosh's progress, 0 at 0.04 s and 1 at 0.46 s. The glide below therefore takes a
    // length of 1.0, and the clamp keeps the squared sine at zero outside that span.
    double w = std::clamp((t - 0.04) / 0.42, 0.0, 1.0);
    float air = whoosh.band(n.white(), expGlide(2200, 380, w, 1.0), 1.4) *
                static_cast<float>(std::pow(std::sin(kPi * w), 2));
    b[i] = 1.2f * low + 1.3f * snap + 0.45f * air;
  }
  mixAt(b, struck(310, 0.3, {{1, 1, 0.05}, {2.3, 0.5, 0.03}, {4.1, 0.25, 0.02}}, 0.3, 222), 0,
        0.6f);
  return b;
}

Buf drawBow() {
  Buf b = silence(0.8);
  Noise n(231), jitter(232);
  Svf wood1, wood2, stretch, toneLp;
  Phase tone;
  // `next` at 0 makes the first sample start a pulse, so `pulseAt` is set before it is first used.
  double next = 0, pulseAt = -1;
  float pulseLevel = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    // The creak: a train of small stick-slip pulses, quickening as the string tightens.
    if (t >= next) {
      pulseAt = t;
      pulseLevel = 0.6f + 0.4f * jitter.uniform();
      // The rate climbs from 22 to 77 pulses a second. The random factor of 0.75 to 1.25 spreads
      // the first gap over roughly 34 to 57 ms, so the creak does not turn into a steady tone.
      double rate = 22 + 55 * t / 0.8;
      next = t + (1 / rate) * (0.75 + 0.5 * jitter.uniform());
    }
    // A pulse is half a sine lasting 1.2 ms. Even the closest pulses are over 9 ms apart, so one
    // is finished before the next replaces it.
    double u = (t - pulseAt) / 0.0012;
    float impulse = u < 1 ? pulseLevel * static_cast<float>(std::sin(kPi * u)) : 0.0f;
    // The narrow bands ring after each pulse like resonating wood; a higher q lengthens the ring
    // and also raises the level.
    float creak = wood1.band(impulse, 950, 4) + 0.7f * wood2.band(impulse, 2000, 5);
    float hiss = stretch.band(n.white(), expGlide(260, 950, t, 0.8), 3);
    float string = toneLp.low(triangle(tone.step(expGlide(105, 175, t, 0.8))), 900);
    float env = smoothStep(t, 0, 0.12) * (1 - smoothStep(t, 0.68, 0.12));
    b[i] = (6.0f * creak + 0.25f * hiss + 0.12f * string) * env;
  }
  return b;
}

Buf hitObj() {
  Buf b = silence(0.3);
  Noise n(241);
  Svf lp;
  Phase thump;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    float low = sine(thump.step(expGlide(125, 55, t, 0.1))) * attackDecay(t, 0.002, 0.06);
    float dull = lp.low(n.white(), 700) * attackDecay(t, 0.001, 0.025);
    // The noise fades with a 25 ms time constant and the thump with 60 ms, so the hit begins dull
    // and rough and ends as a low thud.
    b[i] = 1.2f * low + 1.6f * dull;
  }
  mixAt(b, struck(180, 0.2, {{1, 1, 0.04}, {2.1, 0.4, 0.025}}, 0.1, 242), 0, 0.4f);
  return b;
}

Buf arrowHit() {
  Buf b = knock(330, 140, 0.03, 0.9, 251);
  // The knock is only 0.25 s long; zeros extend it to 0.4 s so the loop can add the quiver beyond
  // its end.
  b.resize(sampleAt(0.4), 0.0f);
  Phase p;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    // The shaft quivering after it sticks.
    float quiver =
        triangle(p.step(185)) * static_cast<float>(0.5 + 0.5 * std::sin(kTwoPi * 28 * t));
    b[i] += 0.3f * quiver * attackDecay(t - 0.01, 0.005, 0.1);
  }
  return b;
}

Buf metalHit() {
  // The close pairs of partials beat, at about 2 Hz for 1.0 and 1.004 and 6 Hz for 2.76 and 2.772,
  // which makes the ring shimmer. The built-in click is off because the loop below adds a brighter
  // one at 4200 Hz.
  Buf b = struck(520, 1.0,
                 {{1.0, 1.0, 0.42},
                  {1.004, 0.6, 0.42},
                  {2.76, 0.7, 0.28},
                  {2.772, 0.3, 0.28},
                  {5.40, 0.5, 0.15},
                  {8.93, 0.35, 0.08},
                  {13.34, 0.25, 0.045}},
                 0.0, 261, 0.0008);
  Noise n(262);
  Svf bp;
  for (size_t i = 0; i < b.size(); ++i)
    b[i] += 0.8f * bp.band(n.white(), 4200, 1.0) * attackDecay(timeOf(i), 0.0003, 0.006);
  return b;
}

// His "ow!": a voice, not a tone. A glottal source (a saw with the voice's falling tilt,
// its pitch shaken a little from period to period), breath at the onset, and the formants
// of a spoken "ah" gliding into "oo"; the pitch leaps up as he is hit and falls away.
Buf manHurt() {
  Buf b = silence(0.46);
  Phase p, vib;
  Noise n(271), jitter(272);
  Svf f1, f2, f3, f4, breath;
  OnePole tilt, wobble;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = timeOf(i);
    double up = smoothStep(t, 0, 0.05), down = smoothStep(t, 0.07, 0.32);
    // The pitch runs from 255 Hz up to 350 Hz at 0.05 s, then falls from 0.07 s to 200 Hz at 0.39
    // s. The second factor shakes it by a 1.2 percent vibrato and slow random drift.
    double f0 = (255 + 95 * up - 150 * down) * (1 + 0.012 * std::sin(kTwoPi * vib.step(5.5)) +
                                                0.02 * wobble.low(jitter.white(), 40));
    float raw = saw(p.step(f0), f0);
    // The low-pass softens the saw's upper harmonics, and a quarter of the raw saw is kept so the
    // higher formants still have something to shape.
    float glottal = tilt.low(raw, 900) * 2.2f + 0.25f * raw;
    // Breath: the "h" before the voice, then a little air under it.
    float air = n.white() * (0.5f * (1 - smoothStep(t, 0.0, 0.035)) + 0.08f);
    float src = glottal + air;
    double w = smoothStep(t, 0.09, 0.26);  // "ah" to "oo"
    double F1 = 780 - 390 * w, F2 = 1250 - 430 * w, F3 = 2600 - 200 * w, F4 = 3400;
    // Dividing each formant's frequency by a fixed width gives the q that keeps that width while
    // it glides: F1 stays 95 Hz wide, with q falling from about 8.2 to 4.1.
    float voice = f1.band(src, F1, F1 / 95) + 0.7f * f2.band(src, F2, F2 / 110) +
                  0.3f * f3.band(src, F3, F3 / 170) + 0.12f * f4.band(src, F4, F4 / 260);
    float env = adsr(t, 0.018, 0.08, 0.75, 0.3, 0.12);
    b[i] = voice * env + 0.05f * breath.high(n.white(), 2500) * env;
  }
  return b;
}

}  // namespace

// The mix, by category, against the even level of all effects: hits and the boom are the
// punch of a level, the game's own moments sit at the level, and the interface (buttons,
// coins, dialogs) stays under both.
constexpr double kHit = 3, kInterface = -5;

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. It holds the recipes without running them. The strings need not match the function
// names (`Switch` is made by switchClick), and entries without a fourth value take Effect's
// default.
const std::vector<Effect>& effects() {
  static const std::vector<Effect> all = {
      {"boom", boom, 1.8, 7},  // the loss has to hit harder than anything else
      {"button", button, 0.3, kInterface},
      {"jumpinwater", jumpinwater, 1.5},
      {"star", star, 1.0, kInterface},
      {"ballon", ballon, 0.5},
      {"popup", popup, 0.6, kInterface},
      {"characterunlock", characterunlock, 1.5, kInterface},
      {"freeprize", freeprize, 1.5, kInterface},
      {"coins", coins, 1.0, kInterface},
      {"hints", hints, 1.5, kInterface},
      {"rewardx3", rewardx3, 1.5, kInterface},
      {"rain", rain, 1.5},
      {"redClick", redClick, 0.6, kInterface},
      {"win", win, 2.5},
      {"fail", fail, 1.5},
      {"bubble", bubble, 0.6},
      {"spring", spring, 1.0, kHit},
      {"Switch", switchClick, 0.3},
      {"Catapult", catapult, 0.8, kHit},
      {"draw_bow", drawBow, 1.0},
      {"Hit_obj", hitObj, 0.5, kHit},
      {"arrow_hit", arrowHit, 0.6, kHit},
      {"metal_hit", metalHit, 1.2, kHit},
      {"man_hurt", manHurt, 0.6},
  };
  return all;
}

}  // namespace synth
