/*
 * Reads animation clips from JSON and gives the value of a track at any time.
 * AnimationClip::parse() checks the clip's keys, reads the length, then the tracks and events, and
 * finally fills in a missing length and sorts the events. Bad input is reported through fail() on
 * the node concerned; the code after such a call relies on it not returning. Playback uses keyAt()
 * and sample(), which need what parsing has ensured: at least one key, times that never go down,
 * and one value for each time.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <set>

#include "platform/data/json.h"
#include "platform/data/resources.h"
#include "platform/scene/field_codec.h"

namespace eng {

namespace {

struct PropertyName {
  const char* name;
  AnimatedProperty property;
};

// One table serves both directions: parseTrack() looks up the property by name,
// animatedPropertyName() the name by property. The error for an unknown property lists it too, so
// a new property needs an entry here before files can use it.
const PropertyName kProperties[] = {
    {"position", AnimatedProperty::Position},    {"position.x", AnimatedProperty::PositionX},
    {"position.y", AnimatedProperty::PositionY}, {"rotation", AnimatedProperty::Rotation},
    {"scale", AnimatedProperty::Scale},          {"scale.x", AnimatedProperty::ScaleX},
    {"scale.y", AnimatedProperty::ScaleY},       {"opacity", AnimatedProperty::Opacity},
    {"color", AnimatedProperty::Color},          {"active", AnimatedProperty::Active},
    {"sprite", AnimatedProperty::Sprite},
};

// Colours are read through the scene files' codec, which needs no reader of its own.
class NoReader : public FieldReader {
 public:
  void deferObject(const JsonNode& n, std::function<void(GameObject*)>) override {
    n.fail("object references have no meaning in an animation");
  }
  // These two checks accept everything, as a colour refers to neither a template nor a resource.
  void checkTemplate(const JsonNode&, const std::string&) override {}
  void checkResource(const JsonNode&, const std::string&) override {}
};

// Refuses members outside the known list, so a misspelt optional key such as "lop" is reported
// instead of being silently ignored.
void checkKeys(const JsonNode& n, std::initializer_list<const char*> known, const char* what) {
  for (const auto& [key, value] : n.members()) {
    bool ok = false;
    std::string list;
    for (const char* k : known) {
      ok = ok || key == k;
      list += list.empty() ? "" : ", ";
      list += k;
    }
    if (!ok)
      value.fail("unknown key \"" + key + "\" in " + what + " (expected one of: " + list + ")");
  }
}

// A path of child names: "Panel", "Panel/Title". "" and "." are the animator's object.
void checkPath(const JsonNode& n, const std::string& path) {
  if (path.empty() || path == ".") return;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // A leading, trailing or doubled slash shows up as an empty part. For "Panel/" start becomes
    // 6, the length of the text, where substr is still allowed and returns "".
    if (part.empty() || part == "." || part == "..") {
      n.fail("\"" + path + "\" is not a path of child names (\"Panel\" or \"Panel/Title\")");
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
}

// Packs a value of any property into four floats: x and y in the first two, a single number in the
// first, a colour in all four. Unused places stay 0, so sample() can blend all four without
// knowing the property. A sprite goes out through the pointer instead and leaves the floats at 0.
std::array<float, 4> readValue(const JsonNode& v, AnimatedProperty p, SpriteRef* sprite) {
  std::array<float, 4> out{0, 0, 0, 0};
  switch (p) {
    case AnimatedProperty::Position:
    case AnimatedProperty::Scale:
      // A single number scales both axes: 1.05 becomes 1.05, 1.05, 0, 0.
      if (p == AnimatedProperty::Scale && v.isNumber()) {
        out[0] = out[1] = v.asFloat();
      } else {
        if (!v.isArray() || v.size() != 2) {
          v.fail(std::string("a ") + animatedPropertyName(p) + " key needs [x, y], found " +
                 v.describe());
        }
        out[0] = v[0].asFloat();
        out[1] = v[1].asFloat();
      }
      break;
    case AnimatedProperty::Opacity:
      out[0] = v.asFloat();
      if (out[0] < 0 || out[0] > 1) v.fail("opacity runs from 0 to 1");
      break;
    case AnimatedProperty::Color: {
      NoReader r;
      Color c;
      FieldCodec<Color>::read(v, c, r);
      out = {c.r, c.g, c.b, c.a};
      break;
    }
    case AnimatedProperty::Active:
      out[0] = v.asBool() ? 1.0f : 0.0f;
      break;
    case AnimatedProperty::Sprite: {
      const std::string& path = v.asString();
      // Checked while loading, so a wrong path is reported at its place in the file and not during
      // playback.
      if (!Sprite::exists(path))
        v.fail("no sprite \"" + path + "\" (a .svg or .png under assets/)");
      *sprite = SpriteRef(path);
      break;
    }
    // The single-number properties: one axis of position or scale, and rotation.
    default:
      out[0] = v.asFloat();
      break;
  }
  return out;
}

// Reads one track and keeps its lists in step: each key adds one time and one value, and on a
// sprite track one sprite, so an index from keyAt() fits them all. The clip's length limits the
// key times only if the file gave one.
AnimationTrack parseTrack(const JsonNode& n, float clipLength, bool lengthGiven) {
  if (!n.isObject())
    n.fail("expected a track {\"path\", \"property\", \"keys\"}, found " + n.describe());
  checkKeys(n, {"path", "property", "keys"}, "a track");
  AnimationTrack t;
  t.where = n.location();
  if (const JsonNode* p = n.find("path")) {
    t.path = p->asString();
    checkPath(*p, t.path);
    // "." and a missing path both end up as "", the one form that stands for the animator's own
    // object.
    if (t.path == ".") t.path.clear();
  }
  const JsonNode& prop = n.at("property");
  const std::string& name = prop.asString();
  bool found = false;
  for (const PropertyName& pn : kProperties) {
    if (name == pn.name) {
      t.property = pn.property;
      found = true;
    }
  }
  if (!found) {
    std::string list;
    for (const PropertyName& pn : kProperties)
      list += (list.empty() ? "" : ", ") + std::string(pn.name);
    prop.fail("unknown property \"" + name + "\" (expected one of: " + list + ")");
  }
  const JsonNode& keys = n.at("keys");
  // An empty list is refused because sample() reads a value even before the first key, and parse()
  // takes the last time of each track.
  if (!keys.isArray() || keys.size() == 0)
    keys.fail("expected a list of [time, value] keys, found " + keys.describe());
  for (const JsonNode& k : keys.items()) {
    if (!k.isArray() || k.size() != 2)
      k.fail("expected a key [time, value], found " + k.describe());
    float time = k[0].asFloat();
    if (time < 0) k[0].fail("a key's time cannot be negative");
    // The small margin forgives rounding: with a length of 0.35 a key at 0.35 passes and one at
    // 0.4 fails.
    if (lengthGiven && time > clipLength + 1e-6f) {
      k[0].fail("a key at " + k[0].dump() + " s is past the clip's end (" +
                std::to_string(clipLength) + " s)");
    }
    // Equal times are allowed, since two keys at one time make a jump; falling times would break
    // the binary search in keyAt().
    if (!t.times.empty() && time < t.times.back()) k[0].fail("key times must not go down");
    SpriteRef sprite;
    t.values.push_back(readValue(k[1], t.property, &sprite));
    if (t.property == AnimatedProperty::Sprite) t.sprites.push_back(sprite);
    t.times.push_back(time);
  }
  return t;
}

AnimationEvent parseEvent(const JsonNode& n, float clipLength, bool lengthGiven) {
  if (!n.isObject()) n.fail("expected an event {\"time\", \"method\"}, found " + n.describe());
  checkKeys(n, {"time", "method", "int", "float", "string"}, "an event");
  AnimationEvent e;
  const JsonNode& time = n.at("time");
  e.time = time.asFloat();
  if (e.time < 0) time.fail("an event's time cannot be negative");
  if (lengthGiven && e.time > clipLength + 1e-6f) time.fail("the event is past the clip's end");
  const JsonNode& method = n.at("method");
  e.method = method.asString();
  if (e.method.empty()) method.fail("an event needs the name of a method");
  // Each kind found overwrites the kind before it, so they are counted and more than one is
  // refused. With none, the argument keeps its default.
  int args = 0;
  if (const JsonNode* a = n.find("int")) {
    e.arg.kind = MethodArg::Kind::Int;
    e.arg.i = a->asInt();
    ++args;
  }
  if (const JsonNode* a = n.find("float")) {
    e.arg.kind = MethodArg::Kind::Float;
    e.arg.f = a->asFloat();
    ++args;
  }
  if (const JsonNode* a = n.find("string")) {
    e.arg.kind = MethodArg::Kind::String;
    e.arg.s = a->asString();
    ++args;
  }
  if (args > 1) n.fail("an event takes one argument at most");
  return e;
}

}  // namespace

const char* animatedPropertyName(AnimatedProperty p) {
  for (const PropertyName& pn : kProperties)
    if (pn.property == p) return pn.name;
  return "?";
}

// With keys at 0, 0.25 and 0.35, a time of 0.3 finds the third as the first later key and returns
// index 1. With keys at 0, 0.2, 0.2 and 0.5, a time of 0.2 returns index 2, the second of the
// pair.
size_t AnimationTrack::keyAt(float t) const {
  // upper_bound: of keys sharing a time the last wins, so a pair of keys makes a jump.
  auto it = std::upper_bound(times.begin(), times.end(), t);
  return it == times.begin() ? 0 : static_cast<size_t>(it - times.begin()) - 1;
}

std::array<float, 4> AnimationTrack::sample(float t) const {
  size_t i = keyAt(t);
  // Held values: a stepped track, the last key, where there is no next one to read, and times at
  // or before the found key, which covers those before the first.
  if (stepped() || i + 1 >= times.size() || t <= times[i]) return values[i];
  float span = times[i + 1] - times[i];
  // From 0.6 at 0 s to 1.05 at 0.25 s, a time of 0.1 gives u = 0.4 and the value 0.78.
  float u = span > 0 ? (t - times[i]) / span : 1.0f;
  std::array<float, 4> out;
  for (int c = 0; c < 4; ++c) out[c] = values[i][c] + (values[i + 1][c] - values[i][c]) * u;
  return out;
}

AnimationClip AnimationClip::parse(const JsonNode& n, std::string name) {
  if (!n.isObject()) n.fail("expected a clip {\"length\", \"tracks\", ...}, found " + n.describe());
  checkKeys(n, {"length", "loop", "tracks", "events"}, "a clip");
  AnimationClip clip;
  clip.name = std::move(name);
  const JsonNode* length = n.find("length");
  // Read before the tracks and events, whatever their order in the file, because both are checked
  // against it.
  if (length) {
    clip.length = length->asFloat();
    if (clip.length < 0) length->fail("a clip's length cannot be negative");
  }
  clip.loop = n.getBool("loop", false);
  if (const JsonNode* tracks = n.find("tracks")) {
    if (!tracks->isArray()) tracks->fail("expected a list of tracks, found " + tracks->describe());
    for (const JsonNode& t : tracks->items())
      clip.tracks.push_back(parseTrack(t, clip.length, length != nullptr));
  }
  if (const JsonNode* events = n.find("events")) {
    if (!events->isArray()) events->fail("expected a list of events, found " + events->describe());
    for (const JsonNode& e : events->items())
      clip.events.push_back(parseEvent(e, clip.length, length != nullptr));
  }
  // Without a given length the latest key or event sets it: last keys at 0.25 and 0.35 with an
  // event at 0.5 make 0.5. Times never go down, so back() is a track's latest.
  if (!length) {
    for (const AnimationTrack& t : clip.tracks) clip.length = std::max(clip.length, t.times.back());
    for (const AnimationEvent& e : clip.events) clip.length = std::max(clip.length, e.time);
  }
  // Files may list events in any order. The stable sort keeps events with the same time in the
  // order they were written.
  std::stable_sort(
      clip.events.begin(), clip.events.end(),
      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return clip;
}

}  // namespace eng
