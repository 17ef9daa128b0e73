#pragma once
// Hints: a level's recorded solution (Hints/Release/<section>/<scene>), replayed after the
// level restarts for a hint. At each recorded time the game pauses and a hand points at the
// part to tap; tapping it resumes the game. In the developer test mode it also records new
// solutions.

#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace douse {

class GenBalloon;

struct HintBean {
  float time = 0;  // scaled seconds since the level scene was loaded
  int index = -1;  // position in the clickable list, or UNDEFINEOBJ
  int indexBalloonGen = -1;
};

struct HintBeanList {
  std::vector<HintBean> hints;
  /// The file format: {"hints": [{"time": 2.3, "index": 4, "indexBalloonGen": -1}, ...]}.
  std::string toJson() const;
  /// Reads a hint file; entries with a wrong shape are reported naming `source` and left out.
  static HintBeanList parse(const std::string& text, const std::string& source);
};

class HintHelper : public eng::Component {
 public:
  static constexpr int UNDEFINEOBJ = -1;

  eng::Ref<eng::GameObject> hintHand;
  eng::Ref<eng::GameObject> hintMask;
  /// Set before a level restarts for a hint; the next HintHelper starts the replay.
  static inline bool reloadFromHintClick = false;
  /// The developer test mode: taps are recorded.
  static inline bool openEdit = false;
  bool isInHint = false;

  /// In the test mode each part the player removes is recorded (with the time since the
  /// level loaded) into the level's hint file.
  /// Restarts the level with the hint shown.
  void onHint();
  /// While a replay holds the game, true for the awaited part only (and then the hand hides,
  /// the game resumes and the replay moves on).
  bool check(eng::GameObject* clickedObj);
  void onGenBalloon(eng::GameObject* genBalloon, eng::GameObject* balloon);

  const std::vector<eng::Ref<eng::GameObject>>& clickables() const { return clickableObjs; }
  const std::vector<eng::Ref<GenBalloon>>& generators() const { return genBalloonObjs; }
  /// The object the next step waits for (null before the replay reaches a step or after the
  /// last); whether the game is held for it now.
  eng::GameObject* awaited() const;
  bool holdingForTap() const { return holding_; }
  size_t stepCount() const { return hintObj.size(); }
  int nextStep() const { return hintIndex; }

  /// The resource a level's hint lives at, and the file the recorder writes.
  static std::string hintResource(const std::string& section, const std::string& scene);
  static std::string recordingFile(const std::string& section, const std::string& scene);

  void awake() override;
  static void reflect(eng::TypeBuilder<HintHelper>& t);

 private:
  void buildLists();
  void startReplay();
  void record();

  std::vector<eng::Ref<eng::GameObject>> clickableObjs;
  std::vector<eng::Ref<GenBalloon>> genBalloonObjs;
  std::vector<eng::Ref<eng::GameObject>> genedBalloonObjs;
  HintBeanList hintList;
  eng::Ref<eng::GameObject> recordTap_;  // the part the player just removed, in test mode
  std::vector<eng::Ref<eng::GameObject>> hintObj;
  int hintIndex = 0;
  bool holding_ = false;
  bool replayLoaded_ = false;
};

}  // namespace douse
