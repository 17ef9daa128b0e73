#pragma once
// Makes dialogs from templates by kind, keeps them on a stack and decides how a new one
// relates to the one showing. The controller of the scene loaded last is the one in use.
// Every scene includes it as {"template": "Templates/DialogController"}.

#include <map>
#include <string>
#include <vector>

#include "core/engine_slot.h"
#include "platform/base/signal.h"
#include "platform/scene/component.h"
#include "platform/scene/template_ref.h"
#include "ui/dialog.h"

namespace douse {

class DialogController : public eng::Component {
 public:
  static inline const EngineRef<DialogController> instance;

  eng::Ref<Dialog> current;
  /// The template of each kind, keyed in scene files by the kind's name ("win": "Dialogs/Win").
  std::map<DialogType, eng::TemplateRef> baseDialogs;
  eng::Signal<> onDialogsOpened;
  eng::Signal<> onDialogsClosed;
  std::vector<eng::Ref<Dialog>> dialogs;  // the stack, top last

  /// A copy of the kind's template, not shown yet (its creation step has run). A kind
  /// without a template in baseDialogs (or with an empty one) throws std::out_of_range; a template
  /// that does not build, or has no Dialog on its root, throws eng::DataError. Nothing is made
  /// then.
  Dialog* GetDialog(DialogType type, const std::string& from);
  void ShowDialog(Dialog* dialog, DialogShow option);
  void ShowDialog(DialogType type, DialogShow option, const std::string& from);
  /// For binding to controls: the empty origin and DONT_SHOW_IF_OTHERS_SHOWING.
  void ShowDialog(int type);
  void CloseCurrentDialog();
  void CloseDialog(DialogType type);
  bool IsDialogShowing() const;
  bool IsDialogShowing(DialogType type) const;
  bool isTopDialog(DialogType type) const;
  void OnOneDialogOpened(Dialog* dialog);
  void OnOneDialogClosed(Dialog* dialog);

  /// The first dialog above `dialog` on the stack that is not closing; null when there is
  /// none or `dialog` is not on the stack.
  Dialog* dialogAbove(const Dialog* dialog) const;
  /// A dialog took this frame's back key (so scene buttons leave it alone).
  void noteBackTaken();
  bool backTakenThisFrame() const;

  void awake() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<DialogController>& t);

 private:
  uint64_t backFrame_ = ~uint64_t(0);
};

}  // namespace douse
