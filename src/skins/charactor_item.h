#pragma once
// One skin of the character dialog's list, and the promoted-skin panel.
//
// An item shows the skin's thumbnail and one of three marks: locked, unlocked, in use. A tap
// on an unlocked item puts the skin on; a tap on a locked one tries the item's own unlock
// rule (pay coins, a level goal, a video goal). Every unlock hands the skin to the
// skin-unlocked dialog (announceUnlock); the skin is not put in use until tapped again.

#include <string>

#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "skins/man_config.h"

namespace douse {

class CharactorItemBase : public eng::Component {
 public:
  eng::Ref<eng::Image> manImg;
  std::string manID;    // written by the dialog when the item is made
  int unlockValue = 0;  // written by the dialog
  eng::Ref<eng::GameObject> lockedObj, unlockedObj, inUseObj;
  eng::SpriteRef normal, unlocked, inUse;
  eng::Ref<eng::Image> bg;  // the item's own image, taken when it is created

  /// Shows the skin `id` in the skin-unlocked dialog, over whatever dialog is current.
  static void announceUnlock(const std::string& id);

  /// Rewrites the marks from the store (locked / unlocked / in use); on MAN_CHANGE.
  void onManSelected();
  /// The item's tap handler.
  void onClick();
  /// Whether the tap counts as locked: the locked mark is showing.
  bool isLocked() const;

  virtual bool unlock() { return false; }
  virtual bool canClickUnlock() { return false; }

  void awake() override;
  void onDestroy() override;
  void start() override;
  static void reflect(eng::TypeBuilder<CharactorItemBase>& t);

 protected:
  /// Shows the unlocked mark (after a successful unlock tap).
  void showUnlocked();
  /// The promoted skin's id, or "" for a catalogue without one.
  static std::string promotedId();
};

/// A skin bought with coins (the coin skins and the promoted skin).
class CharactorItemCoin : public CharactorItemBase {
 public:
  eng::Ref<eng::Text> priceTxt;

  bool canClickUnlock() override { return true; }
  bool unlock() override;
  void start() override;
  static void reflect(eng::TypeBuilder<CharactorItemCoin>& t);
};

/// A skin given by the daily reward; a tap on it while locked does nothing.
class CharactorItemDaily : public CharactorItemBase {
 public:
  static void reflect(eng::TypeBuilder<CharactorItemDaily>& t);
};

/// A lottery prize; a tap on it while locked does nothing.
class CharactorItemLottery : public CharactorItemBase {
 public:
  static void reflect(eng::TypeBuilder<CharactorItemLottery>& t);
};

/// A skin for a number of first-time level passes.
class CharactorItemLevel : public CharactorItemBase {
 public:
  eng::Ref<eng::Text> progressTxt;
  eng::Ref<eng::Image> progressImg;
  int num = 0;  // passes counted towards the goal, at most unlockValue

  bool canClickUnlock() override { return num >= unlockValue; }
  bool unlock() override;
  void start() override;
  static void reflect(eng::TypeBuilder<CharactorItemLevel>& t);
};

/// A skin for a number of rewarded videos ("VideoWatchedCount", shared by all video skins).
/// A tap below the goal asks for a video; each watched video counts once, through the item
/// that asked for it; the tap that finds the goal met unlocks without a video.
class CharactorItemVideo : public CharactorItemBase {
 public:
  eng::Ref<eng::Text> progressTxt;
  eng::Ref<eng::Image> progressImg;
  int num = 0;
  bool AdCount = false;  // this item asked for the video being watched

  bool canClickUnlock() override;
  bool unlock() override;
  /// ADS_CHARACTOR_ITEM_VIDEO: counts the video if this item asked for it, then tells
  /// every video item again so that all show the new count.
  void UpdateAddCount();
  void UpdateUI();

  void start() override;
  // Listening only while enabled: a dialog hidden under another and shown again listens
  // again (the count would otherwise stop moving on its items).
  void onEnable() override;
  void onDisable() override;
  static void reflect(eng::TypeBuilder<CharactorItemVideo>& t);

 private:
  bool listening_ = false;
};

/// The promoted-skin panel: the offer's thumbnail, price and time left, counting down in
/// real time. The skin is granted on MAN_PROMOTE_COIN_UNLOCK (the reward event of the
/// panel's video button), once: an event for a skin already owned (bought with coins, or
/// granted by another panel) grants nothing.
class CharactorItemPromoteTop : public eng::Component {
 public:
  eng::Ref<eng::Image> shortCut;  // may be left empty
  eng::Ref<eng::Text> price;      // may be left empty
  eng::Ref<eng::Text> timeLeft;
  ManConfig man;
  int timeLeftValue = 0;  // seconds left of the offer

  void onRewardVideoComplete();
  eng::Routine countDown();
  void setTimeLeftValue();
  /// "hh:mm:ss", each at least two digits (259200 -> 72:00:00); below 0 reads as 0.
  static std::string formatTimeLeft(int seconds);

  void start() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<CharactorItemPromoteTop>& t);

 private:
  bool subscribed_ = false;
};

}  // namespace douse
