#pragma once
// The consent gate, controller of the "PrivacyPolicy" scene (the first scene of every start).
// Until the player has accepted, it shows the consent panel; afterwards it passes straight
// on to the loader behind the cover.

#include <functional>
#include <string>

#include "level/base_controller.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace douse {

class PrivacyPolicyManager : public BaseController {
 public:
  /// 1 (the default, or set again from the settings dialog) shows the panel; 0 = accepted.
  static constexpr const char* PRIVACYPPSKEY = "PRIVACYPPSKEY";

  eng::Ref<eng::GameObject> PrivacyPolicy;  // the consent panel, hidden in the scene file
  eng::Ref<eng::Button> acceptPrivacy;
  eng::Ref<eng::Button> viewPrivacyPolicy;
  /// The policy page; empty in the scene file means the build's "privacyUrl" setting, and
  /// an empty setting the page shipped with the game (policy_page.h).
  std::string PrivacyURL;
  /// The in-game view of the shipped page (hidden in the scene file), its text and its
  /// close button; the back key closes it too.
  eng::Ref<eng::GameObject> policyPage;
  eng::Ref<eng::Text> policyText;
  eng::Ref<eng::Button> closePolicy;

  void awake() override;
  void start() override;
  void update() override;
  void onAccept();
  /// Opens the policy in the system browser, once per call; refuses (and logs) a configured
  /// address that is not http or https, so a bad setting cannot hand the browser a local
  /// file or a program's URL scheme. When no browser opens, the shipped page is shown in
  /// the game, which says why.
  void onViewPrivacyPolicy();
  void closePolicyPage();
  bool policyPageShown() const;

  static void reflect(eng::TypeBuilder<PrivacyPolicyManager>& t);
};

}  // namespace douse
