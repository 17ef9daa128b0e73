#pragma once
// The section map ("Section"): a scrolling list of the sections, centred on the one the
// player would continue in; raises the star-unlock tip when asked to.

#include <string>

#include "level/base_controller.h"
#include "platform/scene/template_ref.h"
#include "platform/time/routine.h"

namespace eng {
class Button;
class Image;
class Text;
class ScrollRect;
}  // namespace eng

namespace douse {

class SectionController : public BaseController {
 public:
  /// Set by LevelManager::playNext when the player ran out of open sections; the next
  /// build of the map consumes it.
  static bool& showStarUnlockTip();

  eng::Ref<eng::Text> stars;             // the player's star total
  eng::TemplateRef sectionItemTemplate;  // one SectionItem
  eng::Ref<eng::ScrollRect> scrollView;  // its content receives the items
  /// Shown after the last section ("more levels soon"). Once every level is passed the map
  /// centres one past the last section, on this item.
  eng::TemplateRef endItemTemplate;

  void start() override;
  /// The build routine: items, then (a frame later) the centring and the tip.
  eng::Routine init();

  static void reflect(eng::TypeBuilder<SectionController>& t);
};

/// One section on the map: name, picture, level range, stars, and open, locked or cleared.
class SectionItem : public eng::Component {
 public:
  eng::Ref<eng::Text> title;
  eng::Ref<eng::Text> levelIndex;  // "1-10": the game-wide numbers of its levels
  eng::Ref<eng::Text> progress;    // stars gained over stars offered
  eng::Ref<eng::Image> sectionImg;
  eng::Ref<eng::GameObject> cleared;
  eng::Ref<eng::GameObject> lockObj;
  eng::Ref<eng::Text> needStars;  // on the lock: the stars that open the section by stars
  int sectionIndex = 0;           // set by the controller right after the item is made
  bool unlocked = false;

  /// Fills the item from the catalogue and the progress store.
  void init();
  void onItemClick();
  /// ADS_UNLOCK_SECTION: opens the item in place when its section is the one just let in.
  void Unlocked();

  /// The picture of a section: "LevelConfig/SectionImg/" and its name.
  static std::string pictureOf(const std::string& sectionName);

  void start() override;
  void onEnable() override;
  void onDisable() override;
  static void reflect(eng::TypeBuilder<SectionItem>& t);

 private:
  void showState(bool open, bool clearedMark);
  int clickListener_ = 0;
};

}  // namespace douse
