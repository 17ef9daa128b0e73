/*
 * Presents one freshly unlocked skin on a figure and, after a level or video goal, plays the
 * progress towards the next one. The id passes from the session into the copy's own field in
 * awake, and start dresses the figure with it. When there is a next skin, start also hides both
 * buttons; a delayed routine fills the bar and then brings them back. Every wait and tween runs in
 * real time, since a dialog holds game time at 0. unlockFrom and nextMan must be set before start
 * reads them.
 */
#include "skins/dialog_man_unlock.h"

#include <algorithm>
#include <string>

#include "config/settings.h"
#include "core/pref_manager.h"
#include "core/session.h"
#include "level/privacy_policy_manager.h"
#include "platform/app/web_page.h"
#include "platform/base/log.h"
#include "platform/particles/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/tween/tweens.h"
#include "skins/man_style_manager.h"
#include "skins/real_time_particle.h"
#include "ui/localization_manager.h"
#include "ui/sound_manager.h"
#include "ui/text_extension.h"

namespace douse {

// Hands out a reference into the session, so openers write through it and all copies of the dialog
// share one value.
std::string& DialogManUnlock::unlockManID() {
  return Session::get().unlockManID;
}

ENG_COMPONENT(DialogManUnlock, "DialogManUnlock");

namespace {

void openStorePage() {
  const std::string url = Settings::getString("storePageUrl");
  // Only a web page: a bad setting must not hand the browser a local file or an app scheme.
  if (!eng::isWebAddress(url)) {
    eng::Log::error("the store page is not opened: \"storePageUrl\" is not a web address (\"", url,
                    "\")");
    return;
  }
  eng::openWebPage(url, "the store page");
}

// The part key of a sprite: the last segment of its path ("Man/man0/head" -> "head").
std::string partKey(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Pops an object in: active at scale 0, up to 1.2 and back to 1, in real time (a dialog holds
// game time at 0, in which a scaled tween would never move).
void popTo(eng::GameObject* o, float scale, float seconds) {
  if (o) eng::tween::scale(o, scale, seconds).setRealTime();
}

// The scale is set before the object is activated, so it cannot appear at full size for a moment
// before its pop starts.
void showAtZero(eng::GameObject* o) {
  if (!o) return;
  o->transform().setLocalScale({0, 0, 1});
  o->setActive(true);
}

}  // namespace

void DialogManUnlock::reflect(eng::TypeBuilder<DialogManUnlock>& t) {
  t.inherit<Dialog>();
  t.field("man", &DialogManUnlock::man)
      .field("useNowBtn", &DialogManUnlock::useNowBtn)
      .field("latterBtn", &DialogManUnlock::latterBtn)
      .field("levelDesc", &DialogManUnlock::levelDesc)
      .field("levelDescTxt", &DialogManUnlock::levelDescTxt)
      .field("videoDescTxt", &DialogManUnlock::videoDescTxt)
      .field("levelProgressImg", &DialogManUnlock::levelProgressImg)
      .field("videoProgressImg", &DialogManUnlock::videoProgressImg)
      .field("levelProgressTxt", &DialogManUnlock::levelProgressTxt)
      .field("videoProgressTxt", &DialogManUnlock::videoProgressTxt)
      .field("levelManShortCut", &DialogManUnlock::levelManShortCut)
      .field("videoManShortCut", &DialogManUnlock::videoManShortCut);
  t.method("onUseNow", &DialogManUnlock::onUseNow);
}

// Treats only what lies below `obj`, never `obj` itself; null is ignored. With order 10, a
// renderer whose own order is 3 ends at 14. The lift adds to the stored value, so a second call on
// the same figure would raise it again, to 25. Throws UnknownSkin when a part has a picture and
// `manID` has no folder prefix.
void DialogManUnlock::redeal(eng::GameObject* obj, int order, const std::string& manID) {
  if (!obj) return;
  ManStyleManager& styles = ManStyleManager::instance();
  for (eng::GameObject* child : obj->children()) {
    if (auto* renderer = child->getComponent<eng::SpriteRenderer>()) {
      renderer->sortingOrder = order + renderer->sortingOrder + 1;
      // A renderer without a picture has no path to take a part key from, so only its order
      // changes.
      if (!renderer->sprite.empty())
        renderer->sprite = styles.getSkinSprite(partKey(renderer->sprite.path()), manID);
    }
    if (auto* image = child->getComponent<eng::Image>(); image && !image->sprite.empty())
      image->sprite = styles.getSkinSprite(partKey(image->sprite.path()), manID);
    if (auto* particles = child->getComponent<eng::ParticleSystem>()) {
      particles->sortingOrder = order + particles->sortingOrder + 1;
      if (!child->getComponent<RealTimeParticle>()) child->addComponent<RealTimeParticle>();
    }
    // The same `order` goes down to each level, so a part's lift does not grow with its depth.
    redeal(child, order, manID);
  }
}

void DialogManUnlock::awake() {
  Dialog::awake();
  presented_ = unlockManID();
}

void DialogManUnlock::start() {
  Dialog::start();
  baseOrder = sortingOrder();
  redeal(man.get(), baseOrder, presented_);
  if (unlockFrom != FROM_OTHER) setNextManValue();
  SoundManager::Instance().playSound(SoundManager::Sound::characterunlock);
}

// Once hidden here, the buttons return only through showButtons at the end of the chosen routine,
// so each path through those routines has to reach it.
void DialogManUnlock::setNextManValue() {
  if (!nextMan) return;  // the last skin of its kind: no progress, the buttons stay
  if (eng::GameObject* b = useNowBtn.get()) b->setActive(false);
  if (eng::GameObject* b = latterBtn.get()) b->setActive(false);
  invoke(
      kProgressDelay,
      [this] {
        // start has already ruled out FROM_OTHER, so anything but FROM_LEVEL here is a video
        // unlock.
        startRoutine(unlockFrom == FROM_LEVEL ? setNextManLevelValue() : setNextManVideoValue());
      },
      eng::TimeMode::Real);
}

// Uses `f` both as the target and as the tween's length in seconds, so a bar up to its goal grows
// at a constant speed: 10/40 fills to 0.25 in 0.25 s, and the routine ends after 0.75 s. A null
// image skips the drawing but keeps the wait.
eng::Routine DialogManUnlock::fill(eng::Image* img, float f) {
  if (img) {
    img->setFillAmount(0);
    // Above the goal (45/40) the bar is simply full.
    eng::tween::field(img, "fillAmount", std::min(f, 1.f), f).setRealTime();
  }
  co_await eng::waitRealSeconds(f + 0.5f);
}

eng::Routine DialogManUnlock::showButtons() {
  eng::GameObject* use = useNowBtn.get();
  eng::GameObject* later = latterBtn.get();
  showAtZero(use);
  showAtZero(later);
  popTo(use, 1.2f, 0.12f);
  popTo(later, 1.2f, 0.12f);
  co_await eng::waitRealSeconds(0.12f);
  // The references are read again because the pointers taken before the wait may be out of date by
  // now; popTo ignores null.
  popTo(useNowBtn.get(), 1, 0.083f);
  popTo(latterBtn.get(), 1, 0.083f);
}

// Needs nextMan to be set, which setNextManValue checks before scheduling. The record is copied,
// so the routine keeps its own values across its waits.
eng::Routine DialogManUnlock::setNextManLevelValue() {
  const ManConfig next = *nextMan;
  ManStyleManager& styles = ManStyleManager::instance();
  if (eng::Image* img = levelManShortCut.get())
    img->sprite = styles.getSkinSprite(ManStyleManager::MAN_SHORTCUT, next.manID);
  if (eng::Text* t = levelDescTxt.get()) {
    TextExtension::SetLocalizedText(t, LocalizationManager::Instance().getLocalizeStringFormat(
                                           "level_unlock_man_des", next.unlockValue));
  }
  const int passed = PrefManager::getLevelPassed();
  if (eng::Text* t = levelProgressTxt.get())
    t->text = std::to_string(passed) + "/" + std::to_string(next.unlockValue);
  // Emptied before the panel appears; fill resets the bar only about half a second later, and
  // until then the old amount would show.
  if (eng::Image* img = levelProgressImg.get()) img->setFillAmount(0);
  showAtZero(levelDesc.get());
  popTo(levelDesc.get(), 1.2f, 0.12f);
  // Each wait matches the tween before it, so the shrink to 1 starts when the growth to 1.2 is due
  // to end.
  co_await eng::waitRealSeconds(0.12f);
  popTo(levelDesc.get(), 1, 0.083f);
  co_await eng::waitRealSeconds(0.083f);
  co_await eng::waitRealSeconds(0.3f);
  // The cast keeps the fraction (10/40 is 0.25, not 0), and a goal of 0 or less counts as reached
  // instead of being divided by.
  const float f = next.unlockValue > 0 ? static_cast<float>(passed) / next.unlockValue : 1.f;
  co_await fill(levelProgressImg.get(), f);
  co_await showButtons();
}

eng::Routine DialogManUnlock::setNextManVideoValue() {
  const ManConfig next = *nextMan;
  if (eng::Image* img = videoManShortCut.get())
    img->sprite =
        ManStyleManager::instance().getSkinSprite(ManStyleManager::MAN_SHORTCUT, next.manID);
  const int watched = PrefManager::getVideoWatchedCount();
  // The count goes next to its bar, as the level count does; without it the bar alone
  // would not say how far the player is.
  if (eng::Text* t = videoProgressTxt.get())
    t->text = std::to_string(watched) + "/" + std::to_string(next.unlockValue);
  // No panel pops in here, but the three waits add up to the same 0.503 s as on the level path
  // before the bar starts.
  co_await eng::waitRealSeconds(0.12f);
  co_await eng::waitRealSeconds(0.083f);
  co_await eng::waitRealSeconds(0.3f);
  const float f = next.unlockValue > 0 ? static_cast<float>(watched) / next.unlockValue : 1.f;
  co_await fill(videoProgressImg.get(), f);
  co_await showButtons();
}

void DialogManUnlock::onUseNow() {
  // A second press while the dialog is closing would store the skin, publish MAN_CHANGE and call
  // Close again.
  if (isClosing()) return;
  ManStyleManager::instance().changeManStyle(presented_);
  Close();
}

void DialogManUnlock::DoClose() {
  Dialog::DoClose();
  // The comparison is exact, so the value in `from` has to use this very spelling. The base close
  // has already run, so a refused address does not keep the dialog open.
  if (from == "dialyReward") openStorePage();
}

}  // namespace douse
