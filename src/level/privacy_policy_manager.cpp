/*
 * Decides at start whether the player still has to consent, and either moves on to the loader or
 * wires up the panel's buttons. Acceptance is kept as a stored preference, so later starts take
 * the short way. Viewing the policy tries the browser first and falls back to the shipped page's
 * text inside the scene, which leaves the consent panel as it was.
 */
#include "level/privacy_policy_manager.h"

#include <cctype>

#include "config/settings.h"
#include "core/scene_anim_cover_manager.h"
#include "level/policy_page.h"
#include "platform/app/web_page.h"
#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/data/prefs_store.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(PrivacyPolicyManager, "PrivacyPolicyManager");

void PrivacyPolicyManager::reflect(eng::TypeBuilder<PrivacyPolicyManager>& t) {
  t.inherit<BaseController>();
  t.field("PrivacyPolicy", &PrivacyPolicyManager::PrivacyPolicy)
      .field("acceptPrivacy", &PrivacyPolicyManager::acceptPrivacy)
      .field("viewPrivacyPolicy", &PrivacyPolicyManager::viewPrivacyPolicy)
      .field("PrivacyURL", &PrivacyPolicyManager::PrivacyURL)
      .field("policyPage", &PrivacyPolicyManager::policyPage)
      .field("policyText", &PrivacyPolicyManager::policyText)
      .field("closePolicy", &PrivacyPolicyManager::closePolicy);
  t.method("onAccept", &PrivacyPolicyManager::onAccept)
      .method("onViewPrivacyPolicy", &PrivacyPolicyManager::onViewPrivacyPolicy);
}

void PrivacyPolicyManager::awake() {
  BaseController::awake();
  // An address set in the scene wins over the setting. Both may be empty, which
  // onViewPrivacyPolicy() handles.
  if (PrivacyURL.empty()) PrivacyURL = Settings::getString("privacyUrl");
}

void PrivacyPolicyManager::start() {
  // A missing preference reads as 1, so a first start asks. Otherwise the return comes before the
  // panel is shown or any button is wired.
  if (eng::PrefsStore::shared().getInt(PRIVACYPPSKEY, 1) != 1) {
    SceneAnimCoverManager::loadCovered("Loader");
    return;
  }
  if (eng::GameObject* panel = PrivacyPolicy.get()) panel->setActive(true);
  SoundManager::Instance().stopBg();
  eng::Ref<PrivacyPolicyManager> self(this);
  if (eng::Button* b = acceptPrivacy.get()) {
    // The listener holds a reference it tests before use, so a click after this component is gone
    // does nothing.
    b->addListener([self] {
      if (self) self->onAccept();
    });
  }
  if (eng::Button* b = viewPrivacyPolicy.get()) {
    b->addListener([self] {
      if (self) self->onViewPrivacyPolicy();
    });
  }
  if (eng::Button* b = closePolicy.get()) {
    b->addListener([self] {
      if (self) self->closePolicyPage();
    });
  }
}

void PrivacyPolicyManager::update() {
  // The back key is acted on only while the policy page is open; on the bare consent panel it does
  // nothing here.
  if (policyPageShown() && eng::Input::backDown()) closePolicyPage();
}

void PrivacyPolicyManager::onAccept() {
  SceneAnimCoverManager::loadCovered("Loader");
  eng::PrefsStore::shared().setInt(PRIVACYPPSKEY, 0);
}

void PrivacyPolicyManager::onViewPrivacyPolicy() {
  std::string address = PrivacyURL;
  if (address.empty()) {
    // The shipped page has a file address, so it skips the web address check, which applies to
    // configured addresses only.
    address = eng::fileAddress(shippedPolicyPage());
  } else if (!eng::isWebAddress(address)) {
    eng::Log::error("privacy policy address refused, not an http or https address: \"", address,
                    "\"");
    return;
  }
  if (eng::canOpenWebPages() && eng::openWebPage(address, "the privacy policy")) return;
  // No browser: the page shipped with the game, shown here (the scene says why).
  std::string text;
  try {
    // Read before anything is shown: if the file can't be read, the error is logged and the page
    // stays hidden instead of opening empty. The text comes from the shipped page even when a web
    // address was configured.
    text = pageText(eng::readTextFile(shippedPolicyPage()));
  } catch (const std::exception& e) {
    eng::Log::error("the privacy policy cannot be shown: ", e.what());
    return;
  }
  eng::Log::info("no web browser could be opened; the privacy policy (", address,
                 ") is shown in the game");
  if (eng::Text* t = policyText.get()) t->text = text;
  if (eng::GameObject* page = policyPage.get()) page->setActive(true);
}

void PrivacyPolicyManager::closePolicyPage() {
  if (eng::GameObject* page = policyPage.get()) page->setActive(false);
}

bool PrivacyPolicyManager::policyPageShown() const {
  eng::GameObject* page = policyPage.get();
  // Tests the whole hierarchy, so a page that is active under a hidden parent doesn't count as
  // shown.
  return page && page->activeInHierarchy();
}

}  // namespace douse
