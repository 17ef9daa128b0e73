#include "dialogs/rate_prompt.h"

#include "config/settings.h"
#include "level/privacy_policy_manager.h"
#include "platform/app/web_page.h"
#include "platform/base/log.h"
#include "platform/base/version.h"
#include "platform/data/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/type_builder.h"
#include "ui/dialog_controller.h"

namespace douse {

ENG_COMPONENT(RatePrompt, "RatePrompt");

namespace {

std::string storePage() {
  return Settings::getString(RatePrompt::kUrlSetting);
}

}  // namespace

void RatePrompt::reflect(eng::TypeBuilder<RatePrompt>& t) {
  t.inherit<Dialog>();
  t.method("onRate", &RatePrompt::onRate).method("onLater", &RatePrompt::onLater);
}

bool RatePrompt::askedThisVersion() {
  return eng::PrefsStore::shared().getString(kAskedKey, "") == eng::kVersion;
}

bool RatePrompt::request() {
  if (askedThisVersion()) return false;
  const std::string url = storePage();
  if (!eng::isWebAddress(url)) {
    eng::Log::error("settings \"", kUrlSetting, "\" is not an http or https address (\"", url,
                    "\"): the player is not asked to rate the game");
    return false;
  }
  DialogController* controller = DialogController::instance.get();
  if (!controller) return false;
  eng::GameObject* o = eng::instantiate(eng::TemplateRef{kTemplate});
  RatePrompt* prompt = o ? o->getComponent<RatePrompt>() : nullptr;
  if (!prompt) {
    if (o) {
      eng::Log::error(kTemplate, " has no RatePrompt on its root");
      eng::GameObject::destroy(o);
    }
    return false;
  }
  // A kind that nothing else opens, so that the back key and the kind tests of the dialog
  // beneath (the win dialog) leave each other alone.
  prompt->dialogType = DialogType::adBreaker;
  // Asked once, whatever the answer: stored before the question shows.
  eng::PrefsStore::shared().setString(kAskedKey, eng::kVersion);
  controller->ShowDialog(prompt, DialogShow::OVER_CURRENT);
  return true;
}

void RatePrompt::onRate() {
  if (answered_) return;
  answered_ = true;
  // Read again: settings can change while the question shows.
  const std::string url = storePage();
  if (eng::isWebAddress(url)) {
    eng::openWebPage(url, "the store page");
  } else {
    eng::Log::error("settings \"", kUrlSetting, "\" is not an http or https address (\"", url,
                    "\"): the store page is not opened");
  }
  Close();
}

void RatePrompt::onLater() {
  if (answered_) return;
  answered_ = true;
  Close();
}

}  // namespace douse
