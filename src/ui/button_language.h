#pragma once
// The language step: each press moves to the next language of the table and stores it;
// its label shows the current language's own name.

#include "platform/ui/text.h"
#include "ui/buttons.h"

namespace douse {

class ButtonLanguage : public ButtonBase {
 public:
  eng::Ref<eng::Text> label;

  void start() override;
  void onDestroy() override;
  void OnClick() override;
  static void reflect(eng::TypeBuilder<ButtonLanguage>& t);

 private:
  void refresh();
  int connection_ = 0;
};

}  // namespace douse
