#include "level/privacy_policy_manager.h"

#include <cctype>

#include "config/settings.h"
#include "core/scene_anim_cover_manager.h"
#include "platform/app/web_page.h"
#include "platform/base/log.h"
#include "platform/data/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/ui/button.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(PrivacyPolicyManager, "PrivacyPolicyManager");

namespace {}  // namespace

void PrivacyPolicyManager::reflect(eng::TypeBuilder<PrivacyPolicyManager>& t) {
  t.inherit<BaseController>();
  t.field("PrivacyPolicy", &PrivacyPolicyManager::PrivacyPolicy)
      .field("acceptPrivacy", &PrivacyPolicyManager::acceptPrivacy)
      .field("viewPrivacyPolicy", &PrivacyPolicyManager::viewPrivacyPolicy)
      .field("PrivacyURL", &PrivacyPolicyManager::PrivacyURL);
  t.method("onAccept", &PrivacyPolicyManager::onAccept)
      .method("onViewPrivacyPolicy", &PrivacyPolicyManager::onViewPrivacyPolicy);
}

void PrivacyPolicyManager::awake() {
  BaseController::awake();
  if (PrivacyURL.empty()) PrivacyURL = Settings::getString("privacyUrl");
}

void PrivacyPolicyManager::start() {
  if (eng::PrefsStore::shared().getInt(PRIVACYPPSKEY, 1) != 1) {
    SceneAnimCoverManager::loadCovered("Loader");
    return;
  }
  if (eng::GameObject* panel = PrivacyPolicy.get()) panel->setActive(true);
  SoundManager::Instance().stopBg();
  eng::Ref<PrivacyPolicyManager> self(this);
  if (eng::Button* b = acceptPrivacy.get()) {
    b->addListener([self] {
      if (self) self->onAccept();
    });
  }
  if (eng::Button* b = viewPrivacyPolicy.get()) {
    b->addListener([self] {
      if (self) self->onViewPrivacyPolicy();
    });
  }
}

void PrivacyPolicyManager::onAccept() {
  SceneAnimCoverManager::loadCovered("Loader");
  eng::PrefsStore::shared().setInt(PRIVACYPPSKEY, 0);
}

void PrivacyPolicyManager::onViewPrivacyPolicy() {
  if (!eng::isWebAddress(PrivacyURL)) {
    eng::Log::error("privacy policy address refused, not an http or https address: \"", PrivacyURL,
                    "\"");
    return;
  }
  eng::openWebPage(PrivacyURL, "the privacy policy");
}

}  // namespace douse
