/*
 * Plays the ad platform's part with overlays built from templates. The platform keeps a reference
 * to each overlay on screen and a loaded flag for the video and for the interstitial; a show needs
 * the flag set and no such overlay up, and clears the flag. The clip counts its own time and
 * reports its end through onFinished, which the platform turns into the completed or the skipped
 * signal. The interstitial card and the alert destroy themselves, which leaves the platform's
 * references null. The motion components are independent and just animate the object they sit on.
 */
#include "ads/house_ad_platform.h"

#include <algorithm>
#include <cmath>

#include "config/settings.h"
#include "platform/app/options.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_builder.h"
#include "platform/time/time.h"
#include "platform/ui/rect_transform.h"
#include "ui/localization_manager.h"

namespace douse {

ENG_COMPONENT(HouseAdVideo, "HouseAdVideo");
ENG_COMPONENT(HouseAdInterstitial, "HouseAdInterstitial");
ENG_COMPONENT(HouseAdAlert, "HouseAdAlert");
ENG_COMPONENT(HouseAdBounce, "HouseAdBounce");
ENG_COMPONENT(HouseAdPulse, "HouseAdPulse");
ENG_COMPONENT(HouseAdsPreview, "HouseAdsPreview");

namespace {
const char* kVideo = "Ads/RewardedVideo";
const char* kInterstitial = "Ads/Interstitial";
const char* kBanner = "Ads/Banner";
const char* kAlert = "Ads/Alert";
constexpr float kPi = 3.14159265f;
}  // namespace

// The platform ------------------------------------------------------------------------------

bool HouseAdPlatform::videosAvailable() {
  // Both conditions must hold: the flag wins over a setting of true, and an absent setting counts
  // as true.
  return Settings::getBool("houseAdsVideoReady", true) && !eng::hasGameFlag("--no-ad-video");
}

eng::GameObject* HouseAdPlatform::overlay(const char* path) {
  eng::GameObject* o = eng::instantiate(eng::TemplateRef{path});
  if (o) eng::SceneManager::dontDestroyOnLoad(o);
  return o;
}

bool HouseAdPlatform::isRewardedVideoReady() {
  return videosAvailable() && videoLoaded_;
}

void HouseAdPlatform::loadRewardedVideo() {
  // Loading is instant. With videos unavailable the request is dropped and the flag stays as it
  // was.
  if (videosAvailable()) videoLoaded_ = true;
}

void HouseAdPlatform::showRewardedVideo() {
  if (!isRewardedVideoReady() || video_) return;  // nothing loaded, or a clip is playing
  // One load pays for one show. A load made while this clip plays sets the flag again, but another
  // show does nothing until video_ is null.
  videoLoaded_ = false;
  eng::GameObject* o = overlay(kVideo);
  HouseAdVideo* clip = o ? o->getComponent<HouseAdVideo>() : nullptr;
  if (!clip) {
    // A clip that cannot play was not watched: nothing is granted.
    if (o) {
      eng::Log::error("\"", kVideo,
                      "\" has no HouseAdVideo on its root; the video counts as skipped");
      eng::GameObject::destroy(o);
    }
    // The skipped signal still goes out, so that a requester such as AdsManager can clear its
    // pending event instead of waiting for a clip that never started.
    rewardedVideoSkipped(kNetwork, kPlacement);
    return;
  }
  // At least one second: a setting of 0 or -3 gives a clip of 1 second.
  clip->seconds = static_cast<float>(std::max(1, Settings::getInt("houseAdsVideoSeconds", 5)));
  video_ = o;
  // The callback holds a plain pointer to the platform, which must therefore outlive the clip.
  clip->onFinished = [this](bool completed) {
    // Cleared before the signals are raised, so a listener that asks for another video is not
    // turned away because of the clip that just ended.
    video_ = nullptr;
    if (completed) {
      rewardedVideoCompleted(kNetwork, kPlacement);
    } else {
      rewardedVideoSkipped(kNetwork, kPlacement);
    }
  };
}

bool HouseAdPlatform::isInterstitialReady() {
  return interstitialLoaded_;
}

void HouseAdPlatform::loadInterstitial() {
  interstitialLoaded_ = true;
}

void HouseAdPlatform::showInterstitial() {
  // With a card already up the call returns before the flag is touched, so a loaded interstitial
  // is kept for later.
  if (!interstitialLoaded_ || interstitial_) return;
  interstitialLoaded_ = false;
  interstitial_ = overlay(kInterstitial);
}

eng::GameObject* HouseAdPlatform::bannerShowing() const {
  eng::GameObject* b = banner_.get();
  // A hidden banner still exists, just inactive, so a non-null reference alone does not mean that
  // it shows.
  return b && b->activeSelf() ? b : nullptr;
}

// The banner is built once and then switched on and off; the template is used again only if the
// object has gone.
void HouseAdPlatform::showBanner() {
  if (eng::GameObject* b = banner_.get()) {
    b->setActive(true);
  } else {
    banner_ = overlay(kBanner);
  }
}

void HouseAdPlatform::hideBanner() {
  if (eng::GameObject* b = banner_.get()) b->setActive(false);
}

bool HouseAdPlatform::isInitialized() {
  return initialized_;
}

void HouseAdPlatform::initialize() {
  initialized_ = true;
}

void HouseAdPlatform::showNativeAlert(const std::string& title, const std::string& message) {
  eng::GameObject* o = alert_.get();
  if (!o) o = overlay(kAlert);  // one alert at a time: a second one takes its texts
  alert_ = o;
  HouseAdAlert* alert = o ? o->getComponent<HouseAdAlert>() : nullptr;
  if (!alert) {
    // The texts go to the log, so the message is not lost when there is nothing to show it on.
    eng::Log::error("alert not shown (", kAlert, "): ", title, ": ", message);
    return;
  }
  if (eng::Text* t = alert->title.get()) t->text = title;
  if (eng::Text* t = alert->message.get()) t->text = message;
}

// The rewarded clip ---------------------------------------------------------------------------

void HouseAdVideo::reflect(eng::TypeBuilder<HouseAdVideo>& t) {
  t.field("seconds", &HouseAdVideo::seconds)
      .field("countdown", &HouseAdVideo::countdown)
      .field("progress", &HouseAdVideo::progress);
  t.method("onClose", &HouseAdVideo::onClose);
}

// Shows the time left rounded up: 4.2 s into a 5 s clip the text is "1" and the bar stands at
// 0.84. The text reaches "0" just as the clip completes. A length of 0 skips the division and
// completes on the first update.
void HouseAdVideo::update() {
  if (finished_) return;
  elapsed_ += eng::Time::unscaledDeltaTime();
  float left = std::max(0.0f, seconds - elapsed_);
  if (eng::Text* t = countdown.get()) t->text = std::to_string(static_cast<int>(std::ceil(left)));
  if (eng::Image* p = progress.get()) p->setFillAmount(seconds > 0 ? elapsed_ / seconds : 1);
  if (elapsed_ >= seconds) finish(true);
}

void HouseAdVideo::onClose() {
  // Judged by the time played, not by the button: closing at 3 of 5 seconds skips the clip, while
  // a close at or past the full length still counts as watched.
  finish(elapsed_ >= seconds);
}

// The timer and the close button both end up here, and finished_ lets the first of them through,
// so one clip cannot both complete and be skipped.
void HouseAdVideo::finish(bool completed) {
  if (finished_) return;
  finished_ = true;
  eng::GameObject::destroy(gameObject());
  // The callback is moved into a local first, so it leaves the component before it runs; an unset
  // callback is passed over.
  if (auto done = std::move(onFinished)) done(completed);
}

// The interstitial card -----------------------------------------------------------------------

void HouseAdInterstitial::reflect(eng::TypeBuilder<HouseAdInterstitial>& t) {
  t.field("closeDelay", &HouseAdInterstitial::closeDelay)
      .field("closeButton", &HouseAdInterstitial::closeButton)
      .field("waiting", &HouseAdInterstitial::waiting)
      .field("countdown", &HouseAdInterstitial::countdown);
  t.method("onClose", &HouseAdInterstitial::onClose);
}

void HouseAdInterstitial::awake() {
  // Hidden from the start, so the button cannot be seen or pressed before the first update.
  if (eng::GameObject* b = closeButton.get()) b->setActive(false);
}

void HouseAdInterstitial::update() {
  // Stops once the delay has passed. The frame that crosses it still runs to the end, which swaps
  // the waiting part for the button and writes "0". With a delay of 2, at 1.3 s the text is "1".
  if (elapsed_ >= closeDelay) return;
  elapsed_ += eng::Time::unscaledDeltaTime();
  bool open = elapsed_ >= closeDelay;
  if (eng::GameObject* b = closeButton.get()) b->setActive(open);
  if (eng::GameObject* w = waiting.get()) w->setActive(!open);
  if (eng::Text* t = countdown.get()) {
    t->text = std::to_string(static_cast<int>(std::ceil(std::max(0.0f, closeDelay - elapsed_))));
  }
}

void HouseAdInterstitial::onClose() {
  // The delay is checked here as well, so a close that arrives by another way than the visible
  // button is ignored until then.
  if (elapsed_ >= closeDelay) eng::GameObject::destroy(gameObject());
}

// The alert -------------------------------------------------------------------------------------

void HouseAdAlert::reflect(eng::TypeBuilder<HouseAdAlert>& t) {
  t.field("title", &HouseAdAlert::title).field("message", &HouseAdAlert::message);
  t.method("onDismiss", &HouseAdAlert::onDismiss);
}

void HouseAdAlert::onDismiss() {
  eng::GameObject::destroy(gameObject());
}

// Motion ------------------------------------------------------------------------------------------

void HouseAdBounce::reflect(eng::TypeBuilder<HouseAdBounce>& t) {
  t.field("height", &HouseAdBounce::height)
      .field("period", &HouseAdBounce::period)
      .field("squash", &HouseAdBounce::squash)
      .field("shadow", &HouseAdBounce::shadow);
}

void HouseAdBounce::update() {
  // A period of 0 would make fmod and the division below yield NaN, so such an object stays still.
  if (period <= 0) return;
  eng::RectTransform& rt = eng::RectTransform::on(gameObject());
  // The rest position is taken once, on the first moving frame. Later frames offset from it and
  // not from the current position, so the hops do not add up.
  if (!based_) {
    based_ = true;
    base_ = rt.anchoredPosition();  // where it rests, as laid out
  }
  time_ = std::fmod(time_ + eng::Time::unscaledDeltaTime(), period);
  float p = time_ / period;
  // A parabola over one period: at p = 0.25 it gives 4 * 0.25 * 0.75 = 0.75, which with a height
  // of 160 lifts the object 120.
  float up = 4 * p * (1 - p);  // 0 on the ground, 1 at the top
  // Squashed on landing and take-off, stretched a little in the air.
  float nearGround = std::max(0.0f, 1 - std::min(p, 1 - p) / 0.12f);
  // With squash 0.18 the scale is 1.18 wide by 0.82 high on the ground (p = 0) and 0.94 by 1.06 at
  // the top (p = 0.5). The landing part fades out within 12% of the period on either side of the
  // ground.
  float s = squash * nearGround - 0.06f * up;
  rt.setAnchoredPosition(base_ + eng::Vec2{0, up * height});
  // The scale is overwritten, not multiplied, so a scale given to the object in its layout is
  // lost.
  transform().setLocalScale({1 + s, 1 - s, 1});
  if (eng::GameObject* sh = shadow.get()) {
    // Full size on the ground, down to 0.55 at the top.
    float k = 1 - 0.45f * up;
    sh->transform().setLocalScale({k, k, 1});
  }
}

void HouseAdPulse::reflect(eng::TypeBuilder<HouseAdPulse>& t) {
  t.field("amount", &HouseAdPulse::amount).field("period", &HouseAdPulse::period);
}

void HouseAdPulse::update() {
  if (period <= 0) return;
  time_ = std::fmod(time_ + eng::Time::unscaledDeltaTime(), period);
  // With amount 0.06 and period 1.2 the scale peaks at 1.06 after 0.3 s and dips to 0.94 after 0.9
  // s. The sine is 0 where the time wraps, so the pulse has no jump.
  float k = 1 + amount * std::sin(2 * kPi * time_ / period);
  transform().setLocalScale({k, k, 1});
}

// Preview ---------------------------------------------------------------------------------------

void HouseAdsPreview::reflect(eng::TypeBuilder<HouseAdsPreview>& t) {
  t.method("showInterstitial", &HouseAdsPreview::showInterstitial)
      .method("toggleBanner", &HouseAdsPreview::toggleBanner)
      .method("showAlert", &HouseAdsPreview::showAlert);
}

void HouseAdsPreview::showInterstitial() {
  AdPlatform& ads = AdPlatform::get();
  // Loaded first, because the house platform shows nothing without a loaded card.
  ads.loadInterstitial();
  ads.showInterstitial();
}

void HouseAdsPreview::toggleBanner() {
  AdPlatform& ads = AdPlatform::get();
  // The AdPlatform interface cannot tell whether a banner is up, so the house platform is asked
  // directly. With another platform each press shows the banner.
  auto* house = dynamic_cast<HouseAdPlatform*>(&ads);
  if (house && house->bannerShowing()) {
    ads.hideBanner();
  } else {
    ads.showBanner();
  }
}

void HouseAdsPreview::showAlert() {
  // The same two texts as in AdsManager's alert, so that message can be seen without a failed
  // request.
  const LocalizationManager& l10n = LocalizationManager::Instance();
  AdPlatform::get().showNativeAlert(l10n.getLocalizeString("ad_load_fail_title"),
                                    l10n.getLocalizeString("ad_load_fail_message"));
}

}  // namespace douse
