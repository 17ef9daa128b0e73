#pragma once
// The level verifier (douse --verify-levels [NAME ...]): plays every level of the catalogue,
// or the named scenes, headless on fixed 1/60 s frames, each play on a fresh engine and an
// empty progress store in a temporary folder, and judges it a fair puzzle:
//   idle      no input at all: the bomb must go off and the lose dialog open; and nothing
//             with a collider under "sprites" may move, vanish or change by itself in the
//             first 2 s unless the level marks it Telegraphed (cracks, a blinking ghost, a
//             visible countdown, a platform seen moving from the start);
//   solution  the level restarted for a hint, each awaited part tapped where it is as soon
//             as the hand shows; it must end with the win dialog and 3 stars, and every
//             step of the hint file must name its part by a path that agrees with its
//             index (a failure names the file, the step and both). A bow level
//             carries a script of drags next to its hint file
//             (Hints/Release/<section>/<scene>.script.jsonl) that is played instead;
//   late      the solution's taps (or the script) each 0.3 s after their time, without the
//             hint, as a human's timing: it should still win;
//   random    `runs` plays of 1 to 6 taps at random times in the first 8 s, each on a part
//             tappable then (rope links and generated balloons too; a rope counts as one
//             part), drawn from `seed`: from a world's level 3 on, at most 10 % should win
//             (5 % from level 9); a scene outside the catalogue has no limit.
// In every play the man must not stay off the playfield for 3 s while the level goes on.
// A level counts as solved (S) when its solution wins with 3 stars and its late play wins
// too; a late loss and the random-tap limit (the summary's R) are notes on the level's line
// and do not fail it.
// A scene without a GameController (a placeholder level) is skipped.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "game/level_taps.h"

namespace douse {

/// One play of a level.
struct LevelPlay {
  enum class Result { Won, Lost, NoEnd, Broken };
  Result result = Result::NoEnd;
  int stars = 0;
  float seconds = 0;  // fuse seconds burnt when the level ended
  std::vector<std::string> problems;
  int errorsLogged = 0;
  std::string firstError;
  std::vector<double> frameMs;            // the cost of each frame, when timed
  std::vector<std::string> stillChanges;  // idle: what moved by itself in the first 2 s
  double offPlayfieldAt = -1;             // when he left the playfield for good, or -1
  std::vector<std::string> tapsMade;      // planned taps made before the level ended
  bool hintFromHud = false;               // the hint was asked for from the level's HUD
};

struct LevelCheck {
  std::string scene;
  bool skipped = false;
  std::string skipReason;
  bool played = false;  // false when the scene could not even be looked at
  LevelPlay idle, solution, late;
  float threeStarSeconds = 0;  // the 3-star band after its 5 s increase
  int randomRuns = 0, randomWins = 0;
  double randomLimit = 1;      // the highest share of random runs that may win
  std::string firstRandomWin;  // the first winning run and its taps, to see how it won
  int offPlayfieldRuns = 0;    // plays where he stayed off the playfield
  std::vector<std::string> failures;
  /// What the fairness checks found that does not fail the level (yet): the late solution
  /// and the random-tap limit.
  std::vector<std::string> notes;
  bool solved() const;
  bool withinRandomLimit() const { return played && randomWins <= randomLimit * randomRuns + 1e-9; }
  bool passed() const { return !skipped && failures.empty(); }
  /// The level's report line.
  std::string line() const;
};

class LevelVerifier {
 public:
  struct Level {
    std::string scene;
    int section = 0;  // the catalogue position; 0, 0 for a scene outside the catalogue
    int level = 0;
    bool catalogued = false;  // found in the catalogue
  };

  static constexpr uint64_t kDefaultSeed = 1;
  static constexpr int kDefaultRuns = 40;
  static constexpr double kRandomHorizon = 8;  // latest random tap, game seconds
  static constexpr double kLateSeconds = 0.3;

  /// Measure the cost of each frame of the solution runs.
  bool timeFrames = false;
  uint64_t seed = kDefaultSeed;
  int runs = kDefaultRuns;

  /// Every level of the catalogue, in play order; or the named scenes, each at its place
  /// in the catalogue when it has one (a section's name names its levels).
  static std::vector<Level> levels(const std::vector<std::string>& names = {});
  /// Both plays of one level.
  LevelCheck verify(const Level& level);
  /// Verifies `levels`, writing a line per level and the summary "verified N levels:
  /// S solved, L lost when idle, R within the random-tap limit, F failed". Returns 0 when
  /// S and L are N and F is 0.
  int run(const std::vector<Level>& levels, std::ostream& out,
          std::vector<LevelCheck>* checks = nullptr);

 private:
  enum class Mode { Idle, Hint, Script, Taps };
  LevelPlay play(const Level& level, Mode mode, const std::string& script, bool* noController,
                 float* threeStar, const std::vector<PlannedTap>& taps = {});
  void playLate(const Level& level, const std::string& hint, LevelCheck& c);
  void playRandom(const Level& level, LevelCheck& c);
};

/// The --verify-levels command; the game flags --seed S and --runs R set its random runs.
int verifyLevelsCommand(const std::vector<std::string>& names);

}  // namespace douse
