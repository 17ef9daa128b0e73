#pragma once
// Which levels exist, how they group into sections, which one is being played and how
// many stars the player holds. The current level lives in the engine's Session; the
// catalogue, read from "LevelConfig/sectionConfig" (one JSON object per line) on first use,
// is kept by a service of the engine as well.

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
  static int& sectionIndex();
  static int& levelIndex();
  static std::string& lastSceneName();
  static int& sameLevelCount();
  // Stars of the whole catalogue, and the stored best stars summed over it.
  static int totalStars();
  static int totalStarGeted();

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
  /// Makes the catalogue level whose scene is `scene` the current one (a level opened by
  /// name, as `--scene fall_5` does); false, changing nothing, for a scene not in it.
  static bool selectScene(const std::string& scene);
  static int getContinueSectionIndex();
  static void playGame();
  static void continueGamePlay();
  static void playNext();
  static void onStarUpdate(int index);

  /// Reads the catalogue again from its resource and counts the stored stars again.
  static void reload();
};

}  // namespace douse
