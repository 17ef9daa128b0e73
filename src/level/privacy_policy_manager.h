#pragma once
// The consent gate, controller of the "PrivacyPolicy" scene (the first scene of every start).
// Until the player has accepted, it shows the consent panel; afterwards it passes straight
// on to the loader behind the cover.

#include <functional>
#include <string>

#include "level/base_controller.h"

namespace eng {
class Button;
}

namespace douse {

class PrivacyPolicyManager : public BaseController {
 public:
  /// 1 (the default, or set again from the settings dialog) shows the panel; 0 = accepted.
  static constexpr const char* PRIVACYPPSKEY = "PRIVACYPPSKEY";

  eng::Ref<eng::GameObject> PrivacyPolicy;  // the consent panel, hidden in the scene file
  eng::Ref<eng::Button> acceptPrivacy;
  eng::Ref<eng::Button> viewPrivacyPolicy;
  /// The policy page; empty in the scene file means the build's "privacyUrl" setting.
  std::string PrivacyURL;

  void awake() override;
  void start() override;
  void onAccept();
  /// Opens PrivacyURL in the system browser, once per call; refuses (and logs) anything but
  /// an http or https address, so a bad setting cannot hand the browser a local file or a
  /// program's URL scheme.
  void onViewPrivacyPolicy();

  static void reflect(eng::TypeBuilder<PrivacyPolicyManager>& t);
};

}  // namespace douse
