#include "ui/dialog_controller.h"

#include <stdexcept>

#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/type_builder.h"
#include "platform/time/time.h"

namespace douse {

ENG_COMPONENT(DialogController, "DialogController");

void DialogController::reflect(eng::TypeBuilder<DialogController>& t) {
  // A run opens few of the dialogs: each template is built (and its errors reported, with
  // their file and line) when its kind first opens, not checked at every scene load.
  t.field("baseDialogs", &DialogController::baseDialogs).templatesCheckedWhenUsed();
  t.method("ShowDialog",
           static_cast<void (DialogController::*)(int)>(&DialogController::ShowDialog))
      .method("CloseCurrentDialog", &DialogController::CloseCurrentDialog);
}

void DialogController::awake() {
  instance = this;
}

void DialogController::onDestroy() {
  // The next scene's controller may already have taken the slot, so only its holder clears it.
  if (instance.get() == this) instance = nullptr;
}

Dialog* DialogController::GetDialog(DialogType type, const std::string& from) {
  auto it = baseDialogs.find(type);
  if (it == baseDialogs.end() || it->second.empty()) {
    throw std::out_of_range("no dialog template for kind " +
                            std::to_string(static_cast<int>(type)) + " (" + dialogTypeName(type) +
                            "): baseDialogs has " + std::to_string(baseDialogs.size()) +
                            " entries");
  }
  const eng::TemplateRef& t = it->second;
  eng::Placement where;
  where.position = transform().position();
  where.rotation = transform().rotation();
  // The kind and origin are on the copy before any of its components runs.
  eng::GameObject* copy =
      eng::SceneBuilder::instantiate(t, where, nullptr, [&](eng::GameObject* root) {
        Dialog* d = root->getComponent<Dialog>();
        if (!d)
          throw eng::DataError(t.path + ": the root object \"" + root->name() +
                               "\" has no Dialog component");
        d->dialogType = type;
        d->from = from;
      });
  return copy->getComponent<Dialog>();
}

void DialogController::ShowDialog(Dialog* dialog, DialogShow option) {
  if (!dialog) return;
  if (Dialog* top = current.get()) {
    // Tested before the switch, so it holds even for REPLACE_CURRENT. Only the top is compared; a
    // shop lower down does not count.
    if (dialog->dialogType == DialogType::shop && top->dialogType == DialogType::shop) {
      eng::GameObject::destroy(dialog->gameObject());  // a shop is never shown over a shop
      return;
    }
    switch (option) {
      case DialogShow::DONT_SHOW_IF_OTHERS_SHOWING:
        // GetDialog has already built the copy, so refusing it means destroying it.
        eng::GameObject::destroy(dialog->gameObject());
        return;
      case DialogShow::REPLACE_CURRENT:
        // Read before Close, which may destroy top at once. Close also puts back the time scale
        // top found, say 1, so the Show below records 1 and not top's 0.
        dialog->setSortingOrder(top->sortingOrder());
        top->Close();  // pops it, and brings back the one beneath if any
        break;
      case DialogShow::STACK:
        top->Hide();
        break;
      case DialogShow::OVER_CURRENT:
        // Over a top at order 0 the new dialog gets 20, leaving 1 to 19 free between them.
        dialog->setSortingOrder(top->sortingOrder() + 20);
        break;
      case DialogShow::SHOW_PREVIOUS:
      default:
        break;
    }
  }
  current = dialog;
  // A dialog shown again is still connected and on the stack; repeating this would handle its
  // closing twice. New ones connect before Show, which may raise onDialogOpened.
  if (option != DialogShow::SHOW_PREVIOUS) {
    dialog->onDialogOpened.connect(this, [this](Dialog* d) { OnOneDialogOpened(d); });
    dialog->onDialogClosed.connect(this, [this](Dialog* d) { OnOneDialogClosed(d); });
    dialogs.push_back(dialog);
  }
  dialog->Show();
  onDialogsOpened();
}

void DialogController::ShowDialog(DialogType type, DialogShow option, const std::string& from) {
  ShowDialog(GetDialog(type, from), option);
}

void DialogController::ShowDialog(int type) {
  ShowDialog(GetDialog(static_cast<DialogType>(type), ""), DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
}

void DialogController::CloseCurrentDialog() {
  if (Dialog* d = current.get()) d->Close();
}

void DialogController::CloseDialog(DialogType type) {
  if (Dialog* d = current.get(); d && d->dialogType == type) d->Close();
}

bool DialogController::IsDialogShowing() const {
  return current.get() != nullptr;
}

bool DialogController::IsDialogShowing(DialogType type) const {
  return isTopDialog(type);
}

bool DialogController::isTopDialog(DialogType type) const {
  const Dialog* d = current.get();
  return d && d->dialogType == type;
}

void DialogController::OnOneDialogOpened(Dialog*) {}

void DialogController::OnOneDialogClosed(Dialog* dialog) {
  // A dialog closing beneath another leaves current alone; its stale entry is dropped when it
  // reaches the top.
  if (!dialog || dialog != current.get()) return;
  // Cleared first, so the ShowDialog call below finds no current dialog and skips its shop rule
  // and switch.
  current = nullptr;
  if (!dialogs.empty() && dialogs.back() == dialog) dialogs.pop_back();
  // Entries that closed while not on top, or were destroyed without closing, are stale:
  // showing them again would bring back a copy on its way out.
  while (!dialogs.empty() && (!dialogs.back() || dialogs.back()->isClosing())) dialogs.pop_back();
  if (dialogs.empty()) {
    onDialogsClosed();
    return;
  }
  Dialog* top = dialogs.back().get();
  if (dialog->dialogType == DialogType::Loading) {
    current = top;  // the dialog beneath stays as it is
  } else {
    ShowDialog(top, DialogShow::SHOW_PREVIOUS);
  }
}

// Dialog::Close uses this to pass on its time scale. If pause found 1 and a shop above it found 0,
// closing pause first gives the shop 1 to restore.
Dialog* DialogController::dialogAbove(const Dialog* dialog) const {
  for (size_t i = 0; i < dialogs.size(); ++i) {
    if (dialogs[i].get() != dialog) continue;
    for (size_t j = i + 1; j < dialogs.size(); ++j)
      if (Dialog* d = dialogs[j].get(); d && !d->isClosing()) return d;
    return nullptr;
  }
  return nullptr;
}

void DialogController::noteBackTaken() {
  backFrame_ = eng::Time::frameCount();
}

bool DialogController::backTakenThisFrame() const {
  // The stamp expires by itself when the frame number moves on, so nothing has to reset it.
  return backFrame_ == eng::Time::frameCount();
}

}  // namespace douse
