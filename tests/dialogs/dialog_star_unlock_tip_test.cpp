// The section-unlock tip: the stars a section still needs, the video offered only next to
// a section that was let in, and the section let in by the video.

#include "dialogs/dialog_star_unlock_tip.h"

#include "ads/ads_manager.h"
#include "core/pref_manager.h"
#include "level_dialogs_fixture.h"
#include "platform/base/log.h"

namespace douse {
namespace {

// Opens the tip for a locked section and checks what it shows, then follows its video from the
// press through AdsManager and the message event to the stored last section let in. The fixture
// hands over the section index before the dialog is shown, so the tip starts with it. A static
// list takes the place of the section items and records the stored value each time the event
// arrives.
class StarUnlockTip : public level_dialog_testing::LevelDialogTest {
 protected:
  // Shared by the static handler and the tests; it outlives a test and has to be cleared before
  // use.
  static std::vector<int>& heard() {
    static std::vector<int> h;
    return h;
  }
  // A section item: it reads the section let in each time it hears the event.
  static void onUnlockSection() { heard().push_back(PrefManager::getLastSectionUnlocked()); }
};

TEST_F(StarUnlockTip, ShowsTheMissingStarsAndOffersTheVideoOnlyNextToALetInSection) {
  PrefManager::setStar(0, 0, 3);
  PrefManager::setStar(0, 1, 1);
  LevelManager::reload();  // 4 stars
  struct Case {
    int lastLetIn, section;
    bool video;
    const char* missing;
  };
  // With 4 stars, section 1 lacks 6 - 4 = 2 and section 2 lacks 12 - 4 = 8. The video is offered
  // when the section is the last one let in plus 1: 1 after 0 and 2 after 1, but not 2 after 0.
  for (Case c : {Case{0, 1, true, "2"}, Case{0, 2, false, "8"}, Case{1, 2, true, "8"}}) {
    SCOPED_TRACE(testing::Message() << "section " << c.section << " after " << c.lastLetIn);
    PrefManager::setLastSectionUnlocked(c.lastLetIn);
    eng::Ref<Dialog> d = open(DialogType::starUnlockTip, c.section);
    EXPECT_EQ(textOf(d.get(), "Panel/Need/Count"), c.missing);
    EXPECT_EQ(part(d.get(), "Panel/Video")->activeSelf(), c.video);
    EXPECT_EQ(part(d.get(), "Panel/Close")->activeSelf(), c.video);
    EXPECT_EQ(part(d.get(), "Panel/GotIt")->activeSelf(), !c.video);
    d->Close();
    seconds(0.5);
  }
}

TEST_F(StarUnlockTip, WithoutASectionItExplainsTheOneAfterTheContinueSection) {
  eng::Ref<Dialog> d = open(DialogType::starUnlockTip);
  // Nothing has been played, so the continue section is 0 and the tip explains section 1, with all
  // of its 6 stars missing.
  EXPECT_EQ(d->gameObject()->getComponent<DialogStarUnlockTip>()->sectionIndex, 1);
  EXPECT_EQ(textOf(d.get(), "Panel/Need/Count"), "6");
}

TEST_F(StarUnlockTip, ASectionPastTheCatalogueClosesTheTipWithAnError) {
  eng::LogCapture logs;
  // The fixture's catalogue has sections 0 to 2, so 3 is the first index past its end.
  eng::Ref<Dialog> d = open(DialogType::starUnlockTip, 3);
  EXPECT_TRUE(logs.contains("section 3 is not in LevelConfig/sectionConfig", eng::LogLevel::Error))
      << logs.all();
  EXPECT_TRUE(!d || d->isClosing());
  seconds(0.5);
  EXPECT_FALSE(controller->IsDialogShowing());
  // A tip that gives up must not leave the game held at scale 0.
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(StarUnlockTip, TheVideoLetsTheSectionInAndTellsTheItemsAgainAfterStoringIt) {
  // Kept in a variable so that the same handler is given to Subscribe and to Unsubscribe.
  auto item = funsig<>(&StarUnlockTip::onUnlockSection);
  MessageManager::instance().Subscribe(MessageManager::Event::ADS_UNLOCK_SECTION, item);
  heard().clear();
  eng::Ref<Dialog> d = open(DialogType::starUnlockTip, 1);
  press(d.get(), "Panel/Video");
  ASSERT_EQ(AdsManager::adCallType(), MessageManager::Event::ADS_UNLOCK_SECTION);
  ads.complete();
  EXPECT_EQ(PrefManager::getLastSectionUnlocked(), 1);
  EXPECT_EQ(heard(), (std::vector<int>{0, 1})) << "heard before and again after the store";
  EXPECT_TRUE(d->isClosing());
  MessageManager::instance().Publish(MessageManager::Event::ADS_UNLOCK_SECTION);
  // The list holds 2 entries from the video, and this publish adds one; a tip still answering the
  // event would add more.
  EXPECT_EQ(heard().size(), 3u) << "the closing tip publishes no more";
  MessageManager::instance().Unsubscribe(MessageManager::Event::ADS_UNLOCK_SECTION, item);
}

}  // namespace
}  // namespace douse
