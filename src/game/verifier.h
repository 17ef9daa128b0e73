#pragma once
// The level verifier (douse --verify-levels [NAME ...]): plays every level of the catalogue,
// or the named scenes, headless on fixed 1/60 s frames, twice, each time on a fresh engine
// and an empty progress store in a temporary folder:
//   idle      no input at all: the bomb must go off and the lose dialog open;
//   solution  the level restarted for a hint, each awaited part tapped where it is as soon
//             as the hand shows; it must end with the win dialog and 3 stars, and every
//             step of the hint file must name its part by a path that agrees with its
//             index (a failure names the file, the step and both). A bow level
//             carries a script of drags next to its hint file
//             (Hints/Release/<section>/<scene>.script.jsonl) that is played instead.
// A scene without a GameController (a placeholder level) is skipped.

#include <iosfwd>
#include <string>
#include <vector>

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
  std::vector<double> frameMs;  // the cost of each frame, when timed
};

struct LevelCheck {
  std::string scene;
  bool skipped = false;
  std::string skipReason;
  bool played = false;  // false when the scene could not even be looked at
  LevelPlay idle, solution;
  float threeStarSeconds = 0;  // the 3-star band after its 5 s increase
  std::vector<std::string> failures;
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
  };

  /// Measure the cost of each frame of the solution runs.
  bool timeFrames = false;

  /// Every level of the catalogue, in play order; or the named scenes, each at its place
  /// in the catalogue when it has one.
  static std::vector<Level> levels(const std::vector<std::string>& names = {});
  /// Both plays of one level.
  LevelCheck verify(const Level& level);
  /// Verifies `levels`, writing a line per level and the summary
  /// "verified N levels: S solved, L lost when idle, F failed". Returns 0 when F is 0.
  int run(const std::vector<Level>& levels, std::ostream& out,
          std::vector<LevelCheck>* checks = nullptr);

 private:
  enum class Mode { Idle, Hint, Script };
  LevelPlay play(const Level& level, Mode mode, const std::string& script, bool* noController,
                 float* threeStar);
};

/// The --verify-levels command.
int verifyLevelsCommand(const std::vector<std::string>& names);

}  // namespace douse
