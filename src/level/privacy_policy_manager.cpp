#include "level/privacy_policy_manager.h"

#include <SDL.h>

#include <cctype>

#include "config/settings.h"
#include "level/scene_anim_cover_manager.h"
#include "platform/base/log.h"
#include "platform/data/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/ui/button.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(PrivacyPolicyManager, "PrivacyPolicyManager");

namespace {

std::function<bool(const std::string&)>& urlOpener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}

bool openInBrowser(const std::string& url) {
  if (urlOpener()) return urlOpener()(url);
  if (SDL_OpenURL(url.c_str()) != 0) {
    eng::Log::error("the privacy policy did not open: ", SDL_GetError());
    return false;
  }
  return true;
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= s.size() ||
        std::tolower(static_cast<unsigned char>(s[i])) != static_cast<unsigned char>(prefix[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

void PrivacyPolicyManager::reflect(eng::TypeBuilder<PrivacyPolicyManager>& t) {
  t.inherit<BaseController>();
  t.field("PrivacyPolicy", &PrivacyPolicyManager::PrivacyPolicy)
      .field("acceptPrivacy", &PrivacyPolicyManager::acceptPrivacy)
      .field("viewPrivacyPolicy", &PrivacyPolicyManager::viewPrivacyPolicy)
      .field("PrivacyURL", &PrivacyPolicyManager::PrivacyURL);
  t.method("onAccept", &PrivacyPolicyManager::onAccept)
      .method("onViewPrivacyPolicy", &PrivacyPolicyManager::onViewPrivacyPolicy);
}

void PrivacyPolicyManager::setUrlOpenerForTesting(std::function<bool(const std::string&)> opener) {
  urlOpener() = std::move(opener);
}

bool PrivacyPolicyManager::isWebAddress(const std::string& url) {
  size_t schemeEnd = 0;
  if (startsWithNoCase(url, "https://")) {
    schemeEnd = 8;
  } else if (startsWithNoCase(url, "http://")) {
    schemeEnd = 7;
  } else {
    return false;
  }
  if (url.size() == schemeEnd || url[schemeEnd] == '/') return false;  // no host
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7F) return false;
  }
  return true;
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
  if (!isWebAddress(PrivacyURL)) {
    eng::Log::error("privacy policy address refused, not an http or https address: \"", PrivacyURL,
                    "\"");
    return;
  }
  openInBrowser(PrivacyURL);
}

}  // namespace douse
