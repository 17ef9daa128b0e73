#pragma once
// Keeps a UI panel's anchors on the screen's safe area, so that what it holds stays clear
// of notches and rounded corners, also after a rotation or any other change of the area.
// The panel's offsets stay as set (normally 0: it fills the safe area exactly).

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

namespace douse {

class UIAdapter : public eng::Component {
 public:
  eng::Ref<eng::RectTransform> rectTransform;
  eng::Rect safeArea;      // the area last applied, in screen pixels (bottom-left origin)
  eng::Rect lastSafeArea;  // the area read on the latest frame

  /// Anchors the panel to `safeArea` over the screen's size.
  void RefreshPanel(eng::Rect safeArea);

  void onEnable() override;
  void update() override;
  static void reflect(eng::TypeBuilder<UIAdapter>& t);
};

}  // namespace douse
