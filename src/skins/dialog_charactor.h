#pragma once
// The character dialog (kind charactor): every skin of the catalogue as an item, unlocked
// ones first, each made from the template of its unlock type. While the promoted skin is on
// offer (and the offer has been shown once) it also shows the promoted area: a figure in the
// promoted skin and the promoted-skin panel. Without it the panel is shorter by the area's
// height, so no empty band is left where it would be.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/template_ref.h"
#include "platform/ui/canvas.h"
#include "ui/dialog.h"

namespace douse {

class DialogCharactor : public Dialog {
 public:
  /// Item templates by unlock type: coin, daily, lottery, level, video. The promoted skin
  /// is sold as a coin item.
  std::vector<eng::TemplateRef> itemTemplates;
  eng::Ref<eng::GameObject> parent;  // receives the items, in order
  eng::Ref<eng::GameObject> promoteObj;
  eng::Ref<eng::GameObject> promoteMan;
  eng::Ref<eng::Canvas> topCanvas;  // drawn above the figure
  std::vector<std::string> unlockMans;

  /// Moves the unlocked ids (those in unlockMans) to the front, each group keeping its
  /// relative order.
  void reOrderMan(std::vector<std::string>& manOrder) const;
  /// MAN_PROMOTE_COIN_UNLOCK: the promoted skin is owned; its area goes.
  void onPromoteManCoinUnlock();
  /// Grants the promoted skin (for a control of the dialog); nothing if it is owned already.
  void onRewardVideoComplete();
  void onCoinClick();

  void awake() override;
  void start() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<DialogCharactor>& t);

 private:
  /// Sizes the panel (the promoted area's grandparent) and its list (the area's parent) to
  /// whether the area shows.
  void fitToPromoteArea();
  float panelHeight_ = -1, contentHeight_ = 0, contentY_ = 0;
};

}  // namespace douse
