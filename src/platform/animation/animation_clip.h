#pragma once
// Animation clips: key frames on properties of an object or of a descendant, plus events.
//
// A clip, inline in a controller file or as a file of its own:
//   {
//     "length": 0.35,            // seconds; left out: the time of its last key or event
//     "loop": false,
//     "tracks": [
//       {"path": "Panel", "property": "scale", "keys": [[0, 0.6], [0.25, 1.05], [0.35, 1]]},
//       {"property": "opacity", "keys": [[0, 0], [0.2, 1]]}   // no path: the animator's own object
//     ],
//     "events": [{"time": 0.35, "method": "onShown"}, {"time": 0.1, "method": "setLevel", "int":
//     2}]
//   }
// Keys are [time, value], times within the clip and never going down. Values by property:
//   position, scale          [x, y] (scale also takes one number for both)
//   position.x, position.y, scale.x, scale.y, rotation (degrees), opacity (0..1)   a number
//   color                    "#RRGGBB(AA)" or [r, g, b(, a)]: the whole colour, alpha too
//   active                   true / false (held until the next key)
//   sprite                   a sprite path (held until the next key)
// Positions, rotation and scale are local. Opacity and colour go to every ColorTarget on the
// object (sprites, UI images, texts); sprites to every SpriteTarget. Numbers and colours run
// linearly between keys; before the first and after the last key the end key holds.
// Events call GameObject::sendMessage(method) on the animator's object, with an "int",
// "float" or "string" argument when one is given.

#include <array>
#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/scene/component_type.h"

namespace eng {

class JsonNode;

enum class AnimatedProperty {
  Position,
  PositionX,
  PositionY,
  Rotation,
  Scale,
  ScaleX,
  ScaleY,
  Opacity,
  Color,
  Active,
  Sprite,
};

struct AnimationTrack {
  std::string path;  // relative to the animator's object; "" is the object itself
  AnimatedProperty property = AnimatedProperty::Position;
  std::vector<float> times;
  std::vector<std::array<float, 4>> values;  // numbers, vectors, colours; active as 0 / 1
  std::vector<SpriteRef> sprites;            // sprite tracks only
  std::string where;                         // "file:line:column" of the track, for messages

  /// Whether the value jumps at keys instead of running between them.
  bool stepped() const {
    return property == AnimatedProperty::Active || property == AnimatedProperty::Sprite;
  }
  /// The index of the last key at or before t (0 before the first).
  size_t keyAt(float t) const;
  /// The value at t (interpolated unless stepped).
  std::array<float, 4> sample(float t) const;
};

struct AnimationEvent {
  float time = 0;
  std::string method;
  MethodArg arg;
};

struct AnimationClip {
  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // sorted by time

  /// Reads a clip; throws DataError at the offending value.
  static AnimationClip parse(const JsonNode& n, std::string name);
};

/// The property's name in files ("position.x").
const char* animatedPropertyName(AnimatedProperty p);

}  // namespace eng
