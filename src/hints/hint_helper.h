#pragma once
// Hints: a level's recorded solution (Hints/Release/<section>/<scene>), replayed after the
// level restarts for a hint. At each recorded time the game pauses and a hand points at the
// part to tap; tapping it resumes the game. In the developer test mode it also records new
// solutions.
//
// A bow level's step is a drag instead of a tap: the hand shows the pull on the bow, from the
// press point to the release point, until the player's release fires the arrow.

#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace douse {

class Bow;
class GenBalloon;

struct HintBean {
  float time = 0;  // scaled seconds since the level scene was loaded
  int index = -1;  // position in the clickable list, or UNDEFINEOBJ
  int indexBalloonGen = -1;
  /// The part's scene path ("sprites/Shelf", "sprites/Rope/Segment2"); for a generator step
  /// the generator's. Names the part however the scene is reordered; "" in older files.
  std::string path;
  /// A drag on the level's bow (the bow at `path`, or the first), in world units: pressed
  /// at `from`, released at `to`.
  bool drag = false;
  eng::Vec2 from{}, to{};
};

struct HintBeanList {
  std::vector<HintBean> hints;
  /// The file format: {"hints": [{"time": 2.3, "index": 4, "indexBalloonGen": -1,
  /// "path": "sprites/Shelf"}, ...]}; "path" is written when known.
  /// A drag step adds "drag": {"from": [x, y], "to": [x, y]} (its indices are -1).
  std::string toJson() const;
  /// Reads a hint file. Entries without a numeric "time" are left out; missing indices
  /// read as -1, a missing path as "", and other keys are ignored. Each problem is logged
  /// naming `source` and, with `problems`, appended there too.
  static HintBeanList parse(const std::string& text, const std::string& source,
                            std::vector<std::string>* problems = nullptr);
};

class HintHelper : public eng::Component {
 public:
  static constexpr int UNDEFINEOBJ = -1;

  eng::Ref<eng::GameObject> hintHand;
  eng::Ref<eng::GameObject> hintMask;
  /// Set before a level restarts for a hint; the next HintHelper starts the replay (kept in
  /// the Session).
  static bool& reloadFromHintClick();
  /// The developer test mode: taps are recorded (kept in the Session).
  static bool& openEdit();
  bool isInHint = false;

  /// Restarts the level with the hint shown.
  void onHint();
  /// While a replay holds the game, true for the awaited part only (and then the hand hides,
  /// the game resumes and the replay moves on).
  bool check(eng::GameObject* clickedObj);
  void onGenBalloon(eng::GameObject* genBalloon, eng::GameObject* balloon);

  const std::vector<eng::Ref<eng::GameObject>>& clickables() const { return clickableObjs; }
  const std::vector<eng::Ref<GenBalloon>>& generators() const { return genBalloonObjs; }
  /// The object the next step waits for (null once every step was tapped, or without a
  /// replay); whether a step has paused the game and waits for its tap now.
  eng::GameObject* awaited() const;
  /// The next step's drag when it is one (the awaited object is then the bow), else null.
  const HintBean* awaitedDrag() const;
  bool holdingForTap() const { return holding_; }
  size_t stepCount() const { return hintObj.size(); }
  int nextStep() const { return hintIndex; }
  /// What kept the replay from matching its file: no hint resource, an unreadable file,
  /// steps that name no part of the scene, or whose index and path name different parts
  /// (the path is followed then). Empty when the whole file was taken.
  const std::vector<std::string>& problems() const { return problems_; }
  /// The replay's file as it was read.
  const HintBeanList& replayFile() const { return replayList_; }
  /// The recording made in this scene so far (test mode).
  const HintBeanList& recording() const { return hintList; }

  /// The section a level scene's hint belongs to: the current section when the scene is
  /// one of its levels; otherwise (a scene opened directly, such as a developer level) the
  /// scene name up to its last "_".
  static std::string sectionOf(const std::string& scene);
  /// The resource a level's hint lives at, and the file the recorder writes: the same
  /// folder, so that a recording is found on any file system.
  static std::string hintResource(const std::string& section, const std::string& scene);
  static std::string recordingFile(const std::string& section, const std::string& scene);

  /// Seconds of one showing of a drag: the hand rests on the press point, pulls to the
  /// release point, rests there.
  static constexpr float kDragShowSeconds = 1.8f;

  void awake() override;
  void update() override;
  void lateUpdate() override;
  static void reflect(eng::TypeBuilder<HintHelper>& t);

 private:
  void buildLists();
  void startReplay();
  /// The part a step names: by path when it has one that matches, else by index; a
  /// mismatch between the two is added to the problems.
  eng::GameObject* stepTarget(const HintBean& b, const std::string& step);
  void record(eng::GameObject* part);
  /// The bow a drag step pulls: the one at its path, or the first when it names none.
  eng::GameObject* bowOf(const HintBean& b) const;
  void onBowFired(Bow* bow);
  void stepDone();

  std::vector<eng::Ref<eng::GameObject>> clickableObjs;
  std::vector<eng::Ref<GenBalloon>> genBalloonObjs;
  std::vector<eng::Ref<eng::GameObject>> genedBalloonObjs;
  std::vector<std::string> genPaths_;  // each generator's path, kept once it has gone
  std::vector<eng::Ref<Bow>> bows_;
  HintBeanList hintList;
  HintBeanList replayList_;
  std::vector<eng::Ref<eng::GameObject>> hintObj;
  std::vector<HintBean> hintSteps_;  // the file's entry of each step of hintObj
  int hintIndex = 0;
  float dragShown_ = 0;  // real seconds the hand has shown the held drag
  bool holding_ = false;
  bool replayLoaded_ = false;
  std::vector<std::string> problems_;
  // The part the tap handler removed in this frame (test mode), since by the end of the
  // frame it no longer answers the point query.
  eng::Ref<eng::GameObject> removedNow_;
  uint64_t removedFrame_ = 0;
};

}  // namespace douse
