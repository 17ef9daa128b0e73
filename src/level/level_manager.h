#pragma once
// Which levels exist, how they group into sections, which one is being played and how
// many stars the player holds. Class-level state only; loads "LevelConfig/sectionConfig"
// (one JSON object per line) on first use.

#include <string>
#include <vector>

namespace douse {

class LevelManager {
 public:
  struct Section {
    int unlockStarCount = 0;
    std::string name;
    std::vector<int> sceneName;  // scene numbers in play order
    int totalStars = 0;          // 3 x level count
    int starGeted = 0;           // sum of the stored best stars
  };

  // The current level of the game, written by the menus and by play, continue and next.
  static inline int sectionIndex = 0;
  static inline int levelIndex = 0;
  static inline int totalStars = 0;
  static inline int totalStarGeted = 0;
  static inline std::string lastSceneName;
  static inline int sameLevelCount = 0;

  static const std::vector<Section>& levelData();
  /// The section at sectionIndex; an index outside the list throws std::out_of_range.
  static const Section& getCurrentSection();
  /// The section at `index`, or section 0 for an index at or past the end.
  static const Section& getSection(int index);
  static int getSectionCount();
  static int getLevelCountBeforeSection(int sectionIndex);
  /// The current level's number shown to the player ("13").
  static std::string getLevelName();
  /// The scene name of a level: the section's name, "_" and its scene number.
  static std::string sceneNameOf(int section, int level);
  static int getContinueSectionIndex();
  static void playGame();
  static void continueGamePlay();
  static void playNext();
  static void onStarUpdate(int index);

  /// Reads the catalogue again from the resource and clears the current level (tests).
  static void resetForTesting();
};

}  // namespace douse
