#pragma once
// The ad platform of desktop builds, which have no ad network: Douse's own house ads. The
// rewarded video is a full-screen clip of a few seconds (setting "houseAdsVideoSeconds")
// with a countdown and a close button: watched to the end it completes, closed early it is
// skipped. There is an interstitial card that can be closed after a moment, a banner strip
// at the bottom of the safe area and a one-button alert.
//
// The overlays are templates under "Ads/", each on an overlay canvas above every dialog,
// kept across scene loads; they catch every tap beneath them and run in real time, since
// the game's time scale may be 0. The setting "houseAdsVideoReady" false, or the flag
// --no-ad-video, makes the platform report no rewarded video ready.

#include <functional>
#include <string>

#include "ads/ad_platform.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace douse {

class HouseAdPlatform : public AdPlatform {
 public:
  static constexpr const char* kNetwork = "house";
  static constexpr const char* kPlacement = "DefaultRewardedVideo";

  bool isRewardedVideoReady() override;
  void showRewardedVideo() override;
  void loadRewardedVideo() override;
  bool isInterstitialReady() override;
  void loadInterstitial() override;
  void showInterstitial() override;
  void showBanner() override;
  void hideBanner() override;
  bool isInitialized() override;
  void initialize() override;
  void showNativeAlert(const std::string& title, const std::string& message) override;

  /// Whether this run offers rewarded videos at all (the setting and the flag).
  static bool videosAvailable();

  /// The overlays on screen now; null when not showing.
  eng::GameObject* videoShowing() const { return video_.get(); }
  eng::GameObject* interstitialShowing() const { return interstitial_.get(); }
  eng::GameObject* bannerShowing() const;
  eng::GameObject* alertShowing() const { return alert_.get(); }

 private:
  /// Makes an overlay from its template and keeps it across scene loads; null (logged)
  /// when the template does not build.
  eng::GameObject* overlay(const char* path);

  eng::Ref<eng::GameObject> video_, interstitial_, banner_, alert_;
  bool videoLoaded_ = true;  // house clips ship with the game: the first is ready at once
  bool interstitialLoaded_ = false;
  bool initialized_ = false;
};

/// The rewarded clip: counts down `seconds` of real time, then reports it completed.
class HouseAdVideo : public eng::Component {
 public:
  float seconds = 5;
  eng::Ref<eng::Text> countdown;
  eng::Ref<eng::Image> progress;  // a filled image, 0 to 1 over the clip
  /// Called once, with true when watched to the end, false when closed early.
  std::function<void(bool completed)> onFinished;

  /// The close button: skips the clip.
  void onClose();
  float elapsed() const { return elapsed_; }

  void update() override;
  static void reflect(eng::TypeBuilder<HouseAdVideo>& t);

 private:
  void finish(bool completed);
  float elapsed_ = 0;
  bool finished_ = false;
};

/// The interstitial card: its close button shows after `closeDelay` seconds of real time.
class HouseAdInterstitial : public eng::Component {
 public:
  float closeDelay = 2;
  eng::Ref<eng::GameObject> closeButton;
  eng::Ref<eng::GameObject> waiting;  // shown in the close button's place until then
  eng::Ref<eng::Text> countdown;      // the seconds left, inside `waiting`

  void onClose();
  void awake() override;
  void update() override;
  static void reflect(eng::TypeBuilder<HouseAdInterstitial>& t);

 private:
  float elapsed_ = 0;
};

/// The one-button alert.
class HouseAdAlert : public eng::Component {
 public:
  eng::Ref<eng::Text> title;
  eng::Ref<eng::Text> message;

  void onDismiss();
  static void reflect(eng::TypeBuilder<HouseAdAlert>& t);
};

/// A cartoon bounce in real time: the object hops `height` pixels every `period` seconds
/// and squashes as it lands. An optional shadow shrinks while it is up.
class HouseAdBounce : public eng::Component {
 public:
  float height = 160;
  float period = 0.8f;
  float squash = 0.18f;
  eng::Ref<eng::GameObject> shadow;

  void update() override;
  static void reflect(eng::TypeBuilder<HouseAdBounce>& t);

 private:
  float time_ = 0;
  eng::Vec2 base_;
  bool based_ = false;
};

/// A slow breathing pulse in real time (the "Play now!" call to action).
class HouseAdPulse : public eng::Component {
 public:
  float amount = 0.06f;
  float period = 1.2f;

  void update() override;
  static void reflect(eng::TypeBuilder<HouseAdPulse>& t);

 private:
  float time_ = 0;
};

/// Buttons of the developer scenes that show the platform's overlays by name.
class HouseAdsPreview : public eng::Component {
 public:
  void showInterstitial();
  void toggleBanner();
  void showAlert();
  static void reflect(eng::TypeBuilder<HouseAdsPreview>& t);
};

}  // namespace douse
