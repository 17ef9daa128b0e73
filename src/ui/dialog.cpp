#include "ui/dialog.h"

#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "ui/dialog_controller.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(Dialog, "Dialog");

const char* dialogTypeName(DialogType type) {
  for (const auto& [name, value] : eng::EnumNames<DialogType>::list())
    if (value == type) return name;
  return "?";
}

void Dialog::reflect(eng::TypeBuilder<Dialog>& t) {
  t.field("anim", &Dialog::anim)
      .field("hidingAnimation", &Dialog::hidingAnimation)
      .field("dialogType", &Dialog::dialogType)
      .field("closeOnBack", &Dialog::closeOnBack)
      .field("from", &Dialog::from);
  t.method("Show", &Dialog::Show)
      .method("Close", &Dialog::Close)
      .method("OnBackPressed", &Dialog::OnBackPressed);
}

void Dialog::awake() {
  if (!anim) anim = gameObject()->getComponent<eng::Animator>();
}

void Dialog::start() {
  completeClosedConnection_ =
      onDialogCompleteClosed.connect(this, [this] { OnDialogCompleteClosed(); });
  // In front of the scene's camera, sorted among its renderables by sorting layer and order,
  // so that effects can show between two dialogs.
  if (auto* canvas = gameObject()->getComponent<eng::Canvas>())
    canvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
}

void Dialog::update() {
  if (!closeOnBack || !eng::Input::backDown()) return;
  DialogController* controller = DialogController::instance.get();
  if (!controller || !controller->isTopDialog(dialogType)) return;
  controller->noteBackTaken();
  OnBackPressed();
}

void Dialog::Show() {
  if (!showCalled && dialogType != DialogType::Loading && dialogType != DialogType::win &&
      dialogType != DialogType::lose && dialogType != DialogType::lotteryTripple) {
    SoundManager::Instance().playSound(SoundManager::Sound::popup);
  }
  gameObject()->setActive(true);
  if (anim && IsIdle() && !showedAnim) {
    showedAnim = true;
    anim->setTrigger("show");
    onDialogOpened(this);
  }
  if (!showCalled) {
    showCalled = true;
    TimeScalePre = eng::Time::timeScale();
    eng::Time::setTimeScale(0);
  }
}

bool Dialog::IsIdle() {
  eng::Animator* a = anim.get();
  info = a ? a->currentStateName(0) : std::string();
  return info == "Idle";
}

void Dialog::OnBackPressed() {
  Close();
}

void Dialog::Close() {
  closing_ = true;
  // Dialogs restore in reverse order. One closing beneath another (back pressed over two of
  // one kind) hands what it found to the one above, which still holds the game.
  DialogController* controller = DialogController::instance.get();
  if (Dialog* above = controller ? controller->dialogAbove(this) : nullptr) {
    above->TimeScalePre = TimeScalePre;
  } else {
    eng::Time::setTimeScale(TimeScalePre);
  }
  if (anim && IsIdle() && !hidingAnimation.empty()) {
    anim->setTrigger("hide");
    // Real time: the game's time scale may be 0. Not owned by the copy, which only has to
    // be checked for a scene change having destroyed it meanwhile.
    eng::Ref<Dialog> self(this);
    eng::Engine::get().scheduler().add(anim->clipLength(hidingAnimation), eng::TimeMode::Real,
                                       [self] {
                                         if (Dialog* d = self.get(); d && !d->isDestroying())
                                           d->DoClose();
                                       });
  } else {
    DoClose();
  }
  onDialogClosed(this);
}

void Dialog::DoClose() {
  eng::GameObject::destroy(gameObject());
  onDialogCompleteClosed();
}

void Dialog::OnDialogCompleteClosed() {
  onDialogCompleteClosed.disconnect(completeClosedConnection_);
  completeClosedConnection_ = 0;
}

void Dialog::Hide() {
  gameObject()->setActive(false);
}

int Dialog::sortingOrder() const {
  const auto* canvas = gameObject()->getComponent<eng::Canvas>();
  return canvas ? canvas->sortingOrder : 0;
}

void Dialog::setSortingOrder(int order) {
  if (auto* canvas = gameObject()->getComponent<eng::Canvas>()) canvas->sortingOrder = order;
}

}  // namespace douse
