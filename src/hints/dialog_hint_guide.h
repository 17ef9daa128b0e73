#pragma once
// The hint offer (dialog kind hintGuide): its button closes it and restarts the level with
// the hint replay through the level controller. The back key closes it.

#include "ui/dialog.h"

namespace douse {

class DialogHintGuide : public Dialog {
 public:
  void onHint();
  static void reflect(eng::TypeBuilder<DialogHintGuide>& t);
};

}  // namespace douse
