/*
 * Evaluates keys over a particle's life and converts the particle value types to and from JSON.
 * Gradient and Curve share one key reader and one interpolation, told apart by small lambdas and
 * by the overloads of lerpValue(). The reader enforces sorted times, which the interpolation
 * relies on. The writers choose the shortest form that reads back as the same value.
 */
#include "platform/particles/particle_types.h"

#include <string>

namespace eng {

namespace {

// Overloaded for float and Color so that evaluateKeys() can blend either by the type its lambda
// returns.
float lerpValue(float a, float b, float t) {
  return lerp(a, b, t);
}
Color lerpValue(Color a, Color b, float t) {
  return Color::lerp(a, b, t);
}

// Linear between the time-sorted keys around t; the end keys hold outside them.
template <class K, class F>
auto evaluateKeys(const std::vector<K>& keys, float t, F value) {
  // Needs at least one key; both callers deal with an empty list first. The two end tests also
  // guarantee that the search below stops within the list.
  if (t <= keys.front().time) return value(keys.front());
  if (t >= keys.back().time) return value(keys.back());
  size_t i = 1;
  while (keys[i].time < t) ++i;
  const K& a = keys[i - 1];
  const K& b = keys[i];
  // For keys [0, 1], [0.5, 1.5], [1, 0] and t = 0.75, u is 0.5 and the value 0.75. Two inner keys
  // at the same time make a jump: the earlier one holds at that very time, the later one right
  // after it.
  float u = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
  return lerpValue(value(a), value(b), u);
}

// Reads [[time, value], ...] with times in 0..1, not decreasing.
template <class K, class F>
void readKeys(const JsonNode& n, std::vector<K>& keys, F readValue) {
  if (!n.isArray()) n.fail("expected a list of [time, value] keys, found " + n.describe());
  // Reading replaces earlier keys instead of adding to them; an empty list is accepted and turns
  // the effect off.
  keys.clear();
  float last = 0;
  for (const JsonNode& k : n.items()) {
    if (!k.isArray() || k.size() != 2)
      k.fail("expected a key [time, value], found " + k.describe());
    K key;
    key.time = k[0].asFloat();
    if (key.time < 0 || key.time > 1) k[0].fail("key times run from 0 to 1 over a particle's life");
    // Equal times pass, which allows sudden jumps.
    if (!keys.empty() && key.time < last) k[0].fail("key times must not go down");
    last = key.time;
    readValue(k[1], key);
    keys.push_back(key);
  }
}

}  // namespace

Color Gradient::evaluate(float t) const {
  // White, like the 1 of an empty curve, leaves the start value unchanged when multiplied.
  if (keys.empty()) return Color::white();
  return evaluateKeys(keys, t, [](const GradientKey& k) { return k.color; });
}

float Curve::evaluate(float t) const {
  if (keys.empty()) return 1.0f;
  return evaluateKeys(keys, t, [](const CurveKey& k) { return k.value; });
}

void FieldCodec<FloatRange>::read(const JsonNode& n, FloatRange& v, FieldReader&) {
  if (n.isNumber()) {
    // Sets min and max alike, which makes the range constant, so pick() draws no random number.
    v = FloatRange(n.asFloat());
    return;
  }
  if (!n.isArray() || n.size() != 2)
    n.fail("expected a number or [min, max], found " + n.describe());
  v = FloatRange(n[0].asFloat(), n[1].asFloat());
  if (v.max < v.min) n.fail("the range's max is below its min");
}

void FieldCodec<FloatRange>::write(const FloatRange& v, JsonWriter& w) {
  // A range read as [2, 2] is therefore written back as plain 2.
  if (v.constant()) {
    w.number(v.min);
    return;
  }
  w.beginArray();
  w.number(v.min);
  w.number(v.max);
  w.endArray();
}

void FieldCodec<ColorRange>::read(const JsonNode& n, ColorRange& v, FieldReader& r) {
  // Two colours are a list of two non-numbers; a colour as numbers has three or four.
  if (n.isArray() && n.size() == 2 && !n[0].isNumber()) {
    FieldCodec<Color>::read(n[0], v.a, r);
    FieldCodec<Color>::read(n[1], v.b, r);
    return;
  }
  Color c;
  FieldCodec<Color>::read(n, c, r);
  v = ColorRange(c);
}

void FieldCodec<ColorRange>::write(const ColorRange& v, JsonWriter& w) {
  // Equal ends collapse to a single colour, which read() expands to both ends again.
  if (v.a == v.b) {
    FieldCodec<Color>::write(v.a, w);
    return;
  }
  w.beginArray();
  FieldCodec<Color>::write(v.a, w);
  FieldCodec<Color>::write(v.b, w);
  w.endArray();
}

void FieldCodec<Gradient>::read(const JsonNode& n, Gradient& v, FieldReader& r) {
  readKeys(n, v.keys, [&r](const JsonNode& value, GradientKey& k) {
    FieldCodec<Color>::read(value, k.color, r);
  });
}

void FieldCodec<Gradient>::write(const Gradient& v, JsonWriter& w) {
  // Without keys this writes [], which reads back as an empty gradient.
  w.beginArray();
  for (const GradientKey& k : v.keys) {
    w.beginArray();
    w.number(k.time);
    FieldCodec<Color>::write(k.color, w);
    w.endArray();
  }
  w.endArray();
}

void FieldCodec<Curve>::read(const JsonNode& n, Curve& v, FieldReader&) {
  readKeys(n, v.keys, [](const JsonNode& value, CurveKey& k) { k.value = value.asFloat(); });
}

void FieldCodec<Curve>::write(const Curve& v, JsonWriter& w) {
  w.beginArray();
  for (const CurveKey& k : v.keys) {
    w.beginArray();
    w.number(k.time);
    w.number(k.value);
    w.endArray();
  }
  w.endArray();
}

void FieldCodec<Burst>::read(const JsonNode& n, Burst& v, FieldReader&) {
  if (!n.isArray() || n.size() != 2)
    n.fail("expected a burst [time, count], found " + n.describe());
  v.time = n[0].asFloat();
  v.count = n[1].asInt();
  // Errors are raised on the offending element rather than on the whole pair. A count of 0 is
  // valid and emits nothing.
  if (v.time < 0) n[0].fail("a burst's time cannot be negative");
  if (v.count < 0) n[1].fail("a burst's count cannot be negative");
}

void FieldCodec<Burst>::write(const Burst& v, JsonWriter& w) {
  w.beginArray();
  w.number(v.time);
  w.integer(v.count);
  w.endArray();
}

}  // namespace eng
