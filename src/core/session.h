#pragma once
// What one run of the game carries from scene to scene: the level being played, its result,
// and the requests that a scene leaves for the next one. An engine service, so every engine
// (each test's, each level the verifier plays) starts from a fresh session. The classes that
// own these values by name (LevelManager::sectionIndex(), GameController::starCount(), ...)
// read and write them here.

#include <string>

#include "core/message_manager.h"
#include "platform/base/signal.h"
#include "platform/engine.h"

namespace douse {

/// Why a level was lost, for the lose dialog to say.
enum class LossReason {
  FuseBurntOut,  // the fuse burnt down and the bomb went off
  FellOut,       // he left the playfield for good
  BlownUp,       // something else set the bomb off (his head torn off, a blast)
  Stuck,         // the fuse burnt down after the level had come to a dead end
};

class Session : public eng::EngineService {
 public:
  explicit Session(eng::Engine&) {}
  /// The session of the current engine.
  static Session& get() { return eng::Engine::get().service<Session>(); }

  // The current level, written by the menus and by play, continue and next.
  int sectionIndex = 0;
  int levelIndex = 0;
  std::string lastSceneName;  // the last level scene asked for
  int sameLevelCount = 0;     // asks in a row for lastSceneName, less one

  /// Stars of the level being played as its clock stands, or of the level that ended.
  int starCount = 0;
  /// Why the last level lost was lost.
  LossReason lossReason = LossReason::FuseBurntOut;
  /// Set before a level restarts for a hint: the next hint system starts the replay.
  bool hintReplayPending = false;
  /// The developer test mode: taps are recorded and every section and level is open.
  bool testMode = false;
  /// Set when play reached a section the player's stars do not open: the section map
  /// explains it when it next opens.
  bool showStarUnlockTip = false;
  /// The skin the next manUnlock dialog presents.
  std::string unlockManID = "0";
  /// Wins since the last interstitial.
  int gameCount = 0;
  /// The reward waiting for the rewarded video that is showing; EMPTY when none.
  MessageManager::Event adCallType = MessageManager::Event::EMPTY;

  /// Raised when a level has started (its controller has set it up).
  eng::Signal<> levelStarted;
};

}  // namespace douse
