// The dialog templates as the game ships them, through Templates/DialogController: every kind
// opens over the scene, holds the game, catches the taps beneath it and closes again.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>

#include "ads/ads_manager.h"
#include "ads/dialog_shop.h"
#include "ads/fake_ad_platform.h"
#include "core/pref_manager.h"
#include "game/game.h"
#include "level/game_fixture.h"
#include "level/level_manager.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_test_files.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/dialog_controller.h"
#include "ui/localization_manager.h"
#include "ui/safe_fit.h"
#include "ui/sound_manager.h"

namespace douse {
namespace {

// Each test works on copies of the shipped folders in a scratch assets directory, with the game
// started on them and the real controller template instantiated. The constructor leaves controller
// null when the template cannot be made or has no DialogController, and gtest does not allow
// ASSERT in a constructor, so each test checks the pointer before using it.
class DialogTemplates : public game_testing::GameTest {
 protected:
  DialogTemplates() {
    for (const char* dir : {"Dialogs", "Ads", "UI", "Animations", "Templates", "Localization",
                            "Man", "Hints", "LevelConfig"}) {
      // This form of copy throws when a source folder does not exist, so a renamed asset folder
      // stops the test here instead of showing up later as a missing template.
      std::filesystem::copy(std::filesystem::path(DOUSE_SOURCE_ASSETS) / dir, assets.dir() / dir,
                            std::filesystem::copy_options::recursive);
    }
    eng::Audio::setSilent(true);
    // The Audio folder is not among those copied, so a generated tone is written under the name of
    // each sound. Bounds and names come from SoundManager, so the loop follows kSoundCount.
    for (int s = 0; s < SoundManager::kSoundCount; ++s) {  // every effect a dialog may play
      assets.write(
          std::string("Audio/") + SoundManager::name(static_cast<SoundManager::Sound>(s)) + ".wav",
          audio_test::sineWav(200));
    }
    startGame();  // the sorting layers
    eng::GameObject* o = eng::instantiate(eng::TemplateRef{"Templates/DialogController"});
    controller = o ? o->getComponent<DialogController>() : nullptr;
  }
  // Press and release go in separate frames, so the interface sees first one and then the other.
  // Callers pass worldCenter() straight in, so the point uses the same coordinates as the rects on
  // the canvas.
  void tapAt(eng::Vec2 p) {
    eng::Input::injectPointerDown(p);
    frames(1);
    eng::Input::injectPointerUp(p);
    frames(1);
  }
  DialogController* controller = nullptr;
};

TEST_F(DialogTemplates, EveryKindOpensHoldsTheGameAndCloses) {
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(controller->baseDialogs.size(), static_cast<size_t>(kDialogTypeCount));
  // Each kind's name is its template's file name: a template under the wrong key shows.
  for (const auto& [kind, t] : controller->baseDialogs) {
    std::string want = std::string("Dialogs/") + dialogTypeName(kind);
    // "Dialogs/" is 8 characters long, so index 8 is the first letter of the kind: pause gives
    // Dialogs/Pause, and a name that starts with a capital stays as it is.
    want[8] = static_cast<char>(std::toupper(static_cast<unsigned char>(want[8])));
    EXPECT_EQ(t.path, want);
  }
  // A scene button under every dialog: the backdrop must keep taps from it.
  eng::GameObject* scene = eng::GameObject::create("SceneUi");
  scene->addComponent<eng::Canvas>()->renderMode = eng::RenderMode::ScreenSpaceCamera;
  eng::GameObject* under = eng::GameObject::create("Under", scene);
  eng::RectTransform::on(under).stretch();
  under->addComponent<eng::Image>();
  int pressed = 0;
  under->addComponent<eng::Button>()->addListener([&] { ++pressed; });
  frames(1);
  // A control tap with no dialog open: it proves that the button reacts at this point. Without it,
  // a count that stays at 1 later would prove nothing about the backdrop.
  tapAt({360, 40});
  ASSERT_EQ(pressed, 1);
  for (int k = 0; k < kDialogTypeCount; ++k) {
    auto type = static_cast<DialogType>(k);
    const char* kind = dialogTypeName(type);
    // A new capture for each kind, so that the log checks at the end of the round see this kind's
    // messages only.
    eng::LogCapture logs;
    // The handle turns false once the dialog is destroyed, which the checks after showing and
    // after closing rely on.
    eng::Ref<Dialog> d = controller->GetDialog(type, "");
    ASSERT_TRUE(d) << kind;
    // Checks both directions: the shop must be a DialogShop, and no other kind may be one.
    EXPECT_EQ(type == DialogType::shop, dynamic_cast<DialogShop*>(d.get()) != nullptr) << kind;
    ASSERT_TRUE(d->anim) << kind;
    // Showing a dialog sets the time scale to 0, so an animator on game time would never finish
    // its reveal.
    EXPECT_EQ(d->anim->updateMode, eng::AnimatorUpdateMode::UnscaledTime) << kind;
    eng::GameObject* panel = d->gameObject()->findChild("Panel");
    ASSERT_NE(panel, nullptr) << kind;
    controller->ShowDialog(d.get(), DialogShow::REPLACE_CURRENT);
    frames(30);
    ASSERT_TRUE(d) << kind << " closed itself on showing";
    auto* canvas = d->gameObject()->getComponent<eng::Canvas>();
    EXPECT_EQ(canvas->renderMode, eng::RenderMode::ScreenSpaceCamera) << kind;
    EXPECT_EQ(canvas->sortingLayer.name, "UI") << kind;
    EXPECT_TRUE(d->IsIdle()) << kind;
    // The reveal ends at full size, times what the panel needs to fit the screen.
    auto* fit = panel->getComponent<SafeFit>();
    ASSERT_NE(fit, nullptr) << kind;
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, fit->fitScale()) << kind;
    EXPECT_EQ(eng::Time::timeScale(), 0) << kind;

    tapAt({360, 40});  // beside the panel, on the backdrop
    // The count is not reset between kinds, so it must still be the 1 of the control tap.
    EXPECT_EQ(pressed, 1) << kind;
    EXPECT_FALSE(d->isClosing()) << kind;

    // There are three ways out: the Close button if the panel has one, else the back key if the
    // dialog allows it, else a direct Close() after checking that the key is ignored.
    if (eng::GameObject* close = panel->findChild("Close")) {
      tapAt(eng::RectTransform::on(close).worldCenter());
    } else if (d->closeOnBack) {
      eng::Input::injectBack();
      frames(1);
      EXPECT_TRUE(d->isClosing()) << kind << " closes on the back key";
    } else {
      eng::Input::injectBack();
      frames(1);
      EXPECT_FALSE(d->isClosing()) << kind << " ignores the back key";
      d->Close();
    }
    EXPECT_TRUE(d->isClosing()) << kind;
    seconds(0.4);
    EXPECT_FALSE(d) << kind;
    if (type == DialogType::collectStar) {
      // Its back key declines the offer and leads on to the win dialog, as its button does.
      Dialog* win = controller->current.get();
      ASSERT_TRUE(win && win->dialogType == DialogType::win) << kind;
      win->Close();
      seconds(0.4);
    }
    EXPECT_EQ(eng::Time::timeScale(), 1) << kind;
    // collectStar belongs here because the win it leads to opens while the same capture is
    // running.
    if (type == DialogType::win || type == DialogType::collectStar) {
      // Shown outside a level of the catalogue, the win stores nothing and says so.
      EXPECT_TRUE(logs.contains("its win is not stored", eng::LogLevel::Warning)) << logs.all();
    } else {
      EXPECT_FALSE(logs.contains("", eng::LogLevel::Warning)) << kind << ": " << logs.all();
    }
  }
  EXPECT_FALSE(controller->IsDialogShowing());
}

TEST_F(DialogTemplates, TheShopPaysFourHundredPerVideoAndShowsTheBalance) {
  ads_testing::FakeAdPlatform ads;
  ASSERT_NE(controller, nullptr);
  controller->ShowDialog(DialogType::shop, DialogShow::OVER_CURRENT, "click");
  frames(30);
  Dialog* shop = controller->current.get();
  ASSERT_NE(shop, nullptr);
  auto* count = shop->gameObject()->findChild("Panel/Balance/Count")->getComponent<eng::Text>();
  EXPECT_EQ(count->text, "0");
  eng::GameObject* video = shop->gameObject()->findChild("Panel/Video");
  // Two rounds tell adding from setting: the balance must read 400 and then 800, both in the store
  // and on the label.
  for (int watched = 1; watched <= 2; ++watched) {
    tapAt(eng::RectTransform::on(video).worldCenter());
    ASSERT_EQ(AdsManager::adCallType(), MessageManager::Event::ADS_ADD_COINS);
    ads.complete();
    EXPECT_EQ(PrefManager::getCoin(), 400 * watched);
    EXPECT_EQ(count->text, std::to_string(400 * watched));
  }
  EXPECT_TRUE(controller->isTopDialog(DialogType::shop)) << "the shop stays open";
}

// Every button and text of every dialog lies inside the safe area and above the banner strip,
// on screens of other shapes and with cut-outs on any side. Lists that scroll count by their
// viewport.
TEST_F(DialogTemplates, EveryKindStaysInsideTheSafeAreaAndClearOfTheBanner) {
  ASSERT_NE(controller, nullptr);
  struct Shape {
    int w, h;
    float l, t, r, b;  // insets
  };
  // The insets run left, top, right, bottom, as setSafeInsets takes them. The fifth shape, for
  // example, leaves 2276 - 240 = 2036 by 1280 - 60 = 1220.
  const Shape shapes[] = {
      {720, 1280, 0, 0, 0, 0},  {720, 1280, 0, 140, 0, 0},     {720, 1600, 0, 140, 0, 100},
      {2276, 1280, 0, 0, 0, 0}, {2276, 1280, 120, 0, 120, 60}, {720, 1100, 0, 90, 0, 60},
  };
  struct Restore {
    // A destructor also runs when an ASSERT leaves the test early, so the changed screen does not
    // reach later tests.
    ~Restore() {
      eng::Screen::setSize(720, 1280);
      eng::Screen::setSafeInsets(0, 0, 0, 0);
    }
  } restore;
  for (const Shape& s : shapes) {
    eng::Screen::setSize(s.w, s.h);
    eng::Screen::setSafeInsets(s.l, s.t, s.r, s.b);
    eng::GameObject* banner = eng::instantiate(eng::TemplateRef{"Ads/Banner"});
    ASSERT_NE(banner, nullptr);
    frames(2);
    eng::GameObject* strip = banner->findChild("Safe/Strip");
    ASSERT_NE(strip, nullptr);
    eng::Rect safe = eng::Screen::safeArea();
    // The top edge of the strip is the lowest y a dialog's controls may reach, since y grows
    // upwards.
    float floor = eng::RectTransform::on(strip).worldRect().yMax();
    ASSERT_GT(floor, safe.y) << "the strip sits in the safe area";
    for (int k = 0; k < kDialogTypeCount; ++k) {
      auto type = static_cast<DialogType>(k);
      SCOPED_TRACE(testing::Message()
                   << dialogTypeName(type) << " on " << s.w << "x" << s.h << " insets " << s.l
                   << "," << s.t << "," << s.r << "," << s.b);
      eng::Ref<Dialog> d = controller->GetDialog(type, "");
      ASSERT_TRUE(d);
      controller->ShowDialog(d.get(), DialogShow::REPLACE_CURRENT);
      frames(30);
      ASSERT_TRUE(d);
      int checked = 0;
      // A std::function, because the visitor calls itself for the children.
      std::function<void(eng::GameObject*)> visit = [&](eng::GameObject* o) {
        if (!o->activeInHierarchy()) return;
        bool masked = o->getComponent<eng::RectMask>() != nullptr;
        if (o->getComponent<eng::Button>() || o->getComponent<eng::Text>() || masked) {
          eng::Rect r = eng::RectTransform::on(o).worldRect();
          ++checked;
          // Half a unit of tolerance absorbs rounding: with a left inset of 120, an edge at 119.5
          // still passes.
          EXPECT_GE(r.x, safe.x - 0.5f) << o->path();
          EXPECT_LE(r.xMax(), safe.xMax() + 0.5f) << o->path();
          EXPECT_LE(r.yMax(), safe.yMax() + 0.5f) << o->path();
          EXPECT_GE(r.y, floor - 0.5f) << o->path() << " under the banner";
        }
        // Content of a mask may run past the viewport while it scrolls, so only the mask's own
        // rect counts.
        if (masked) return;
        for (eng::GameObject* c : o->children()) visit(c);
      };
      for (eng::GameObject* c : d->gameObject()->children())
        if (c->name() != "Backdrop") visit(c);
      // Without this a dialog in which nothing was found to check would pass.
      EXPECT_GT(checked, 0);
      d->Close();
      seconds(0.4);
      if (Dialog* next = controller->current.get()) {  // collectStar leads on to the win
        next->Close();
        seconds(0.4);
      }
    }
    // The banner is made anew for each shape, so the old one must be gone before the screen
    // changes size.
    eng::GameObject::destroy(banner);
    frames(1);
  }
}

}  // namespace
}  // namespace douse
