#pragma once
// What the level verifier does to a level besides following its hint: taps at set game
// times, on a part named by its path (the hint's steps, played late as a human would) or on
// a part picked at random as a player who just taps stuff would; and the watch that judges
// whether the level keeps still while a first-time player reads it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/object.h"

namespace eng {
class GameObject;
}

namespace douse {

class ClickDismiss;

/// A tap the verifier makes.
struct PlannedTap {
  double time = 0;   // game seconds since the level loaded
  std::string path;  // the part ("sprites/Shelf", or a balloon generator's); "" picks at random
  double pick = 0, member = 0, u = 0.5, v = 0.5;  // the random draws, each in [0, 1)
};

/// The taps of one random run: 1 to 6 at times in [0, horizon), the same for a scene,
/// seed and run number on every build.
std::vector<PlannedTap> randomTaps(const std::string& scene, uint64_t seed, int run,
                                   double horizon);

/// The parts a player can tap now (active, tagged clickable, under "sprites", not the man's
/// nor the water's), grouped as he sees them: a rope's links are one rope. Parts made while
/// the level runs (rope links, generated balloons) are among them.
std::vector<std::vector<eng::GameObject*>> tappableGroups();

/// Plays planned taps on the running level through its tap handler, as a player's taps.
class TapPlayer {
 public:
  explicit TapPlayer(std::vector<PlannedTap> taps);
  /// Makes the taps due by now. A named part that is not there to tap adds a problem.
  void update(ClickDismiss* tap, std::vector<std::string>& problems);
  size_t made() const { return next_; }
  /// The taps made so far: "1.57 s sprites/Post" (or "nothing" when no part was left).
  const std::vector<std::string>& log() const { return log_; }

 private:
  std::vector<PlannedTap> taps_;
  size_t next_ = 0;
  std::vector<std::string> log_;
  // Each generator's balloon once it has made one: a step naming the generator taps it.
  std::shared_ptr<std::map<std::string, eng::Ref<eng::GameObject>>> balloons_;
};

/// Whether the man is out of the playfield: no part still joined to him in the camera's view.
bool manOffPlayfield();

/// Remembers every part with a collider under "sprites" (the man and the water aside, parts
/// marked Telegraphed, and a rope's links) as the level starts, to tell later which moved,
/// vanished or changed.
class StillWatch {
 public:
  void start();
  /// What changed since start(), one line per part ("sprites/Slide vanished").
  std::vector<std::string> changes() const;

 private:
  struct Seen {
    eng::Ref<eng::GameObject> object;
    std::string path;
    eng::Vec2 position;
    float rotation = 0;
    eng::Vec2 scale;
  };
  std::vector<Seen> seen_;
};

}  // namespace douse
