#pragma once
// The base of every dialog: a copy of a dialog template shown on top of the scene, holding
// the game's time scale at 0 while it shows and restoring what it found when it closes.
// Its root carries a UI canvas (the sorting order, drawn in front of the camera) and an
// animation controller with an "Idle" state and "show" and "hide" triggers.
//
// In template files the close buttons call it by name: "onClick": [{"target": ".",
// "method": "Close"}]. Copies are made by DialogController only.

#include <string>

#include "platform/animation/animator.h"
#include "platform/base/signal.h"
#include "platform/scene/component.h"
#include "ui/dialog_types.h"

namespace douse {

class Dialog : public eng::Component {
 public:
  // Fields, in declared order (scene files set the first two and closeOnBack).
  eng::Ref<eng::Animator> anim;
  std::string hidingAnimation;  // the closing clip's name; its length delays the destruction
  eng::Signal<Dialog*> onDialogOpened;
  eng::Signal<Dialog*> onDialogClosed;
  eng::Signal<> onDialogCompleteClosed;
  DialogType dialogType = DialogType::shop;
  bool closeOnBack = true;
  std::string from;
  std::string info;  // the animation state last read by IsIdle
  bool showedAnim = false;
  float TimeScalePre = 1;
  bool showCalled = false;

  // The creation, scene-start and per-frame steps: subclasses that extend the first two
  // call the base version first.
  void awake() override;
  void start() override;
  void update() override;

  virtual void Show();
  virtual void OnBackPressed();
  virtual void Close();
  virtual void DoClose();
  virtual void OnDialogCompleteClosed();
  void Hide();
  bool IsIdle();

  /// Close has run: the copy is on its way out (its hiding animation may still play).
  bool isClosing() const { return closing_; }

  /// The sorting order of the dialog's canvas (0 without one).
  int sortingOrder() const;
  void setSortingOrder(int order);

  static void reflect(eng::TypeBuilder<Dialog>& t);

 private:
  int completeClosedConnection_ = 0;
  bool closing_ = false;
};

}  // namespace douse
