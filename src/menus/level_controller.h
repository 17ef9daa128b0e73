#pragma once
// The level grid ("Level") of the section chosen on the map: a header with the section's
// name and progress, and a scrolling grid centred on the first level not yet passed.

#include <string>
#include <vector>

#include "level/base_controller.h"
#include "platform/render/sprite.h"
#include "platform/scene/template_ref.h"
#include "platform/time/routine.h"

namespace eng {
class Image;
class Text;
class ScrollRect;
}  // namespace eng

namespace douse {

class LevelController : public BaseController {
 public:
  eng::TemplateRef levelItemTemplate;
  eng::Ref<eng::ScrollRect> scrollView;
  eng::Ref<eng::Text> stars;             // the player's star total
  eng::Ref<eng::Text> progressTxt;       // the section's stars gained over offered
  eng::Ref<eng::Image> progressImg;      // a bar: its fill is the share of levels passed
  eng::Ref<eng::Text> title;             // the section's name
  eng::Ref<eng::Text> levelProgressTxt;  // levels passed over the section's level count

  void start() override;
  /// The build routine: header, items, then (a frame later) the centring.
  eng::Routine initLevels();

  static void reflect(eng::TypeBuilder<LevelController>& t);
};

/// One level of the grid: number, picture, best stars, lock.
class LevelItem : public eng::Component {
 public:
  eng::Ref<eng::Text> txt;
  eng::Ref<eng::GameObject> lockObj;
  eng::SpriteRef starOff, starOn;
  eng::Ref<eng::Image> shortCut;
  std::vector<eng::Ref<eng::Image>> starItems;
  int levelIndex = 0;  // within the section; set by the controller right after the item is made
  bool unlocked = false;

  void start() override;
  void onClick();

  /// The picture of a level: "LevelConfig/LevelImg/<section name>/<scene number>".
  static std::string pictureOf(const std::string& sectionName, int sceneNumber);

  static void reflect(eng::TypeBuilder<LevelItem>& t);
};

}  // namespace douse
