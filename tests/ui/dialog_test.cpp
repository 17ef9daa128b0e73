// The dialog stack: show options, the shop rule, time scale across dialogs, the back key,
// the popup sound and the hiding delay, over a small dialog template.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "level/game_fixture.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_test_files.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"
#include "ui/dialog_controller.h"
#include "ui/localization_manager.h"

namespace douse {

// Records what a dialog copy carries when its creation step runs.
class KindWitness : public eng::Component {
 public:
  // Static, because the component is created inside the template copy, where a test has no pointer
  // to it in advance. The starting kind differs from the lottery the test asks for, so a step that
  // never ran would show.
  static inline DialogType seenType = DialogType::shop;
  static inline std::string seenFrom;
  // Reads the Dialog on the same object, so kind and origin must already be set when the
  // components of the copy awake. Setting them after the copy is made would be too late for this
  // hook.
  void awake() override {
    Dialog* d = gameObject()->getComponent<Dialog>();
    seenType = d->dialogType;
    seenFrom = d->from;
  }
};
// Registers the component under the name that kTemplate uses for it.
ENG_COMPONENT(KindWitness, "DialogTestKindWitness");

namespace {

using eng::Ref;
using eng::Time;

// The sorting order of 100 is the base for the order checks below, and "Hide" is the clip whose
// length sets the hiding delay. The animator runs on unscaled time because an open dialog stops
// game time.
constexpr const char* kTemplate = R"({"name": "D", "components": {
  "Canvas": {"renderMode": "ScreenSpaceCamera", "sortingOrder": 100},
  "CanvasGroup": {},
  "Animator": {"controller": "Animations/Dialog.controller.json", "updateMode": "UnscaledTime"},
  "Dialog": {"hidingAnimation": "Hide"}, "DialogTestKindWitness": {}},
 "children": [{"name": "Panel", "components": {"RectTransform": {}, "CanvasGroup": {"ignoreParentGroups": true}}}]})";

// One small template serves every kind, so these tests see the rules of the stack and not the
// contents of a dialog. The events list keeps the order in which the controller reports that
// dialogs opened and closed.
class Dialogs : public game_testing::GameTest {
 protected:
  Dialogs() {
    eng::Audio::setSilent(true);
    shipped("Animations/Dialog.controller.json");
    assets.write("Audio/popup.wav", audio_test::sineWav(400));
    assets.write("T/Dialog.json", kTemplate);
    controller = eng::GameObject::create("DialogController")->addComponent<DialogController>();
    for (const auto& [name, kind] : eng::EnumNames<DialogType>::list())
      controller->baseDialogs[kind] = eng::TemplateRef{"T/Dialog"};
    controller->onDialogsOpened.connect([this] { events.push_back("opened"); });
    controller->onDialogsClosed.connect([this] { events.push_back("closed"); });
  }

  // A handle: a test may hold it across frames in which the dialog goes.
  Ref<Dialog> open(DialogType type, DialogShow option, const std::string& from = "") {
    Dialog* d = controller->GetDialog(type, from);
    controller->ShowDialog(d, option);
    // The handle is made after ShowDialog, which may have turned the new copy away. Tests of that
    // case run one frame before they expect the handle to be empty.
    return d;
  }
  // From the bottom to the top, as plain pointers that can be compared in one step.
  std::vector<Dialog*> stack() const {
    std::vector<Dialog*> out;
    for (const auto& r : controller->dialogs) out.push_back(r.get());
    return out;
  }
  // A running total that is never reset: tests compare it with the number of dialogs opened so far
  // or take a difference.
  int popups() { return engine.service<eng::Audio>().effectPlays("Audio/popup"); }

  DialogController* controller = nullptr;
  std::vector<std::string> events;
};

TEST_F(Dialogs, TheCopyCarriesItsKindAndOriginFromItsCreationStep) {
  Dialog* d = controller->GetDialog(DialogType::lottery, "dialyReward");
  EXPECT_EQ(KindWitness::seenType, DialogType::lottery);
  EXPECT_EQ(KindWitness::seenFrom, "dialyReward");
  EXPECT_EQ(d->anim.get(), d->gameObject()->getComponent<eng::Animator>())
      << "taken from its own object";
  EXPECT_FALSE(controller->IsDialogShowing()) << "made, not shown";
}

TEST_F(Dialogs, AKindWithoutATemplateIsAnErrorAndNothingIsMade) {
  controller->baseDialogs.erase(DialogType::pause);
  controller->baseDialogs.erase(DialogType::adBreaker);
  controller->baseDialogs[DialogType::hintDes] = {};
  // The roots are counted first, so that an object left behind by a failed attempt would show at
  // the end.
  size_t roots = eng::SceneManager::activeScene().roots().size();
  // The ways to lack a template are tried in turn: an erased entry, an entry with an empty
  // reference, and a kind outside the enum.
  EXPECT_THROW(controller->GetDialog(DialogType::pause, ""), std::out_of_range);
  EXPECT_THROW(controller->ShowDialog(static_cast<int>(DialogType::adBreaker)), std::out_of_range);
  EXPECT_THROW(controller->GetDialog(DialogType::hintDes, ""), std::out_of_range) << "empty";
  EXPECT_THROW(controller->GetDialog(static_cast<DialogType>(-1), ""), std::out_of_range);
  // This template exists and can be built but holds no Dialog, so the error is a DataError about
  // the data and not out_of_range.
  assets.write("T/NoDialog.json", R"({"name": "Plain", "components": {"Canvas": {}}})");
  controller->baseDialogs[DialogType::Loading] = eng::TemplateRef{"T/NoDialog"};
  EXPECT_THROW(controller->GetDialog(DialogType::Loading, ""), eng::DataError);
  // No frame has run since the failures, so nothing may be waiting to be cleaned up either.
  EXPECT_EQ(eng::SceneManager::activeScene().roots().size(), roots);
  EXPECT_FALSE(controller->IsDialogShowing());
}

// A scene's dialog templates are built when their kind first opens: a bad one does not
// stop the scene, and opening it reports the template's own file and line and makes nothing.
// A template that does not exist still stops the scene from loading.
TEST_F(Dialogs, ABadTemplateIsReportedWhenItsKindOpens) {
  // The unknown property stands after the line break, on the second line of the file, which is the
  // line the error must report.
  assets.write("T/Bad.json", "{\"name\": \"B\",\n \"components\": {\"Dialog\": {\"nope\": 1}}}");
  // Only the lottery entry varies; pause keeps a good template, to show later that one bad entry
  // does not spoil the rest.
  auto scene = [](const char* lottery) {
    return std::string(R"({"objects": [{"name": "DialogController", "components": {
      "DialogController": {"baseDialogs": {"pause": "T/Dialog", "lottery": ")") +
           lottery + R"("}}}}]})";
  };
  assets.write("Scenes/S.json", scene("T/Bad"));
  assets.write("Scenes/Missing.json", scene("T/Missing"));
  ASSERT_TRUE(eng::SceneManager::loadScene("S"));
  frames(1);
  // The loaded scene brings its own controller, so the test takes it from instance and leaves the
  // fixture's pointer alone.
  DialogController* c = DialogController::instance.get();
  ASSERT_NE(c, nullptr);
  size_t roots = eng::SceneManager::activeScene().roots().size();
  try {
    c->GetDialog(DialogType::lottery, "");
    ADD_FAILURE() << "the bad template was built";
  } catch (const eng::DataError& e) {
    EXPECT_EQ(e.file(), "T/Bad.json");
    EXPECT_EQ(e.line(), 2);
    EXPECT_NE(std::string(e.what()).find("nope"), std::string::npos) << e.what();
  }
  EXPECT_EQ(eng::SceneManager::activeScene().roots().size(), roots) << "nothing made";
  c->ShowDialog(c->GetDialog(DialogType::pause, ""), DialogShow::STACK);
  EXPECT_TRUE(c->IsDialogShowing(DialogType::pause)) << "the good ones still open";

  eng::LogCapture log;
  // A load that fails must leave the scene that was running in place, which the scene name checks
  // below.
  EXPECT_FALSE(eng::SceneManager::loadScene("Missing"));
  EXPECT_TRUE(log.contains("no template \"T/Missing\"", eng::LogLevel::Error)) << log.all();
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "S");
}

TEST_F(Dialogs, DontShowIfOthersShowingDestroysTheNewCopyOnly) {
  Ref<Dialog> a = open(DialogType::pause, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
  EXPECT_EQ(events, (std::vector<std::string>{"opened"}));
  Ref<Dialog> b = open(DialogType::setting, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
  frames(1);
  EXPECT_FALSE(b) << "destroyed";
  EXPECT_EQ(controller->current.get(), a);
  // The refusal leaves no trace: the stack, the current dialog and the list of events are as they
  // were before the second call.
  EXPECT_EQ(stack(), (std::vector<Dialog*>{a.get()}));
  EXPECT_EQ(events, (std::vector<std::string>{"opened"}));
}

TEST_F(Dialogs, AShopIsNeverShownOverAShopWhateverTheOption) {
  Ref<Dialog> shop = open(DialogType::shop, DialogShow::OVER_CURRENT, "click");
  // Each option would treat the open shop differently, by replacing it, hiding it or covering it.
  // The rule has to come before all of them, so after each try the first shop is current, alone
  // and visible.
  for (DialogShow option :
       {DialogShow::DONT_SHOW_IF_OTHERS_SHOWING, DialogShow::REPLACE_CURRENT, DialogShow::STACK,
        DialogShow::SHOW_PREVIOUS, DialogShow::OVER_CURRENT}) {
    Ref<Dialog> again = open(DialogType::shop, option, "NoCoins");
    frames(1);
    EXPECT_FALSE(again) << static_cast<int>(option);
    EXPECT_EQ(controller->current.get(), shop);
    EXPECT_EQ(stack(), (std::vector<Dialog*>{shop.get()}));
    EXPECT_TRUE(shop->gameObject()->activeSelf()) << static_cast<int>(option);
  }
  // Five refused shops add no event to the one from the first opening.
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(Dialogs, ReplaceCurrentOverOneDialogEmptiesTheStackForAMoment) {
  Ref<Dialog> a = open(DialogType::pause, DialogShow::REPLACE_CURRENT);
  // An order other than the template's 100 shows that the new dialog takes it over and does not
  // just keep its own.
  a->setSortingOrder(140);
  events.clear();
  Ref<Dialog> b = open(DialogType::win, DialogShow::REPLACE_CURRENT);
  // The old dialog leaves the stack before the new one enters it. With only one dialog open, the
  // stack is empty in between, and listeners hear "closed" and then "opened".
  EXPECT_EQ(events, (std::vector<std::string>{"closed", "opened"}));
  EXPECT_EQ(stack(), (std::vector<Dialog*>{b.get()}));
  EXPECT_EQ(b->sortingOrder(), 140) << "takes the replaced dialog's order";
  EXPECT_TRUE(a->isClosing());
  seconds(0.5);
  EXPECT_FALSE(a) << "gone once its hiding clip has played";
}

TEST_F(Dialogs, ReplaceCurrentOverAStackBringsBackTheDialogBeneath) {
  Ref<Dialog> a = open(DialogType::charactor, DialogShow::REPLACE_CURRENT);
  Ref<Dialog> b = open(DialogType::shop, DialogShow::STACK);
  ASSERT_FALSE(a->gameObject()->activeSelf()) << "hidden by STACK";
  std::vector<Dialog*> currentWhenOpened;
  // Records which dialog is current at the moment of each opened signal, which the final state
  // could not show.
  controller->onDialogsOpened.connect(
      [&] { currentWhenOpened.push_back(controller->current.get()); });
  Ref<Dialog> c = open(DialogType::manUnlock, DialogShow::REPLACE_CURRENT);
  // The signal comes twice in one call: closing B brings A back and reports it, then C is pushed
  // and reported.
  EXPECT_EQ(currentWhenOpened, (std::vector<Dialog*>{a.get(), c.get()}))
      << "A is current again before C is pushed";
  EXPECT_EQ(stack(), (std::vector<Dialog*>{a.get(), c.get()}));
  EXPECT_TRUE(a->gameObject()->activeInHierarchy()) << "visible beneath C";
  EXPECT_TRUE(b->isClosing());
}

TEST_F(Dialogs, OverCurrentSortsTwentyAboveAndLeavesTheCurrentOneVisible) {
  Ref<Dialog> a = open(DialogType::charactor, DialogShow::REPLACE_CURRENT);
  Ref<Dialog> b = open(DialogType::shop, DialogShow::OVER_CURRENT, "click");
  // With the template's order of 100 this gives 120.
  EXPECT_EQ(b->sortingOrder(), a->sortingOrder() + 20);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_EQ(stack(), (std::vector<Dialog*>{a.get(), b.get()}));
  EXPECT_EQ(controller->current.get(), b);
}

TEST_F(Dialogs, WithNoDialogShowingEveryOptionPushesExceptShowPrevious) {
  struct Case {
    int option;
    // The cases are raw numbers so that one of them, 7, can lie beyond the five options the shop
    // test lists; it pushes like the rest. With 3 the dialog becomes current and holds the game,
    // but the stack stays empty.
    bool pushed;
  } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, true}, {7, true}};
  for (const Case& c : cases) {
    Ref<Dialog> d = open(DialogType::pause, static_cast<DialogShow>(c.option));
    EXPECT_EQ(controller->current.get(), d) << c.option;
    EXPECT_EQ(controller->dialogs.size(), c.pushed ? 1u : 0u) << c.option;
    EXPECT_EQ(d->sortingOrder(), 100) << "the template's own order, option " << c.option;
    EXPECT_EQ(Time::timeScale(), 0) << c.option;
    d->Close();
    frames(20);  // gone, and with it a current dialog that was never pushed
  }
}

TEST_F(Dialogs, StackHidesAndClosingTheTopBringsTheHiddenOneBackAsItWas) {
  Ref<Dialog> a = open(DialogType::pause, DialogShow::REPLACE_CURRENT);
  // The reveal has to end before A is hidden, or the check for the Idle state below could not tell
  // a replayed opening from the first one.
  frames(30);  // its reveal has played
  Ref<Dialog> b = open(DialogType::setting, DialogShow::STACK);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  // One sound for each of the two dialogs opened so far; the count must not grow when A comes
  // back.
  EXPECT_EQ(popups(), 2);
  b->Close();
  frames(1);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_EQ(controller->current.get(), a);
  EXPECT_EQ(stack(), (std::vector<Dialog*>{a.get()}));
  EXPECT_EQ(popups(), 2) << "no second popup sound";
  EXPECT_TRUE(a->anim->isInState("Idle")) << "its opening animation is not played again";
  // If A stored the scale again on its return it would find 0, and closing it would leave the game
  // stopped.
  EXPECT_EQ(a->TimeScalePre, 1) << "it keeps the time scale it found first";
  EXPECT_EQ(Time::timeScale(), 0);
  a->Close();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(events.back(), "closed");
}

TEST_F(Dialogs, TimeScaleComesBackInReverseOrder) {
  Time::setTimeScale(0.5f);
  int fired = 0;
  // A timer on game time that is due after 0.1 seconds: it can only fire once the scale is above
  // 0.
  engine.scheduler().add(0.1, eng::TimeMode::Scaled, [&] { ++fired; });
  Ref<Dialog> a = open(DialogType::pause, DialogShow::REPLACE_CURRENT);
  Ref<Dialog> b = open(DialogType::shop, DialogShow::OVER_CURRENT);
  seconds(1);
  EXPECT_EQ(fired, 0) << "game time stands still under the dialogs";
  // Each dialog keeps the scale it found. A found 0.5 and B found the 0 that A had set, so closing
  // B gives 0 and closing A gives 0.5.
  EXPECT_EQ(a->TimeScalePre, 0.5f);
  EXPECT_EQ(b->TimeScalePre, 0);
  b->Close();
  EXPECT_EQ(Time::timeScale(), 0) << "the first dialog still holds the game";
  a->Close();
  EXPECT_EQ(Time::timeScale(), 0.5f);

  // A replaced dialog restores what it found before the new one stores it.
  Ref<Dialog> c = open(DialogType::lose, DialogShow::REPLACE_CURRENT);
  // C must give back 0.5 before D reads the scale. The other way round D would store 0, and
  // closing it would leave the game stopped.
  Ref<Dialog> d = open(DialogType::win, DialogShow::REPLACE_CURRENT);
  EXPECT_TRUE(c->isClosing());
  EXPECT_EQ(d->TimeScalePre, 0.5f);
  d->Close();
  EXPECT_EQ(Time::timeScale(), 0.5f);
  // Half a second at scale 0.5 is 0.25 seconds of game time, past the 0.1 the timer waits for, so
  // it fires once.
  seconds(0.5);
  EXPECT_EQ(fired, 1);
}

TEST_F(Dialogs, ClosingLoadingLeavesTheDialogBeneathCurrentWithoutShowingIt) {
  Ref<Dialog> a = open(DialogType::shop, DialogShow::REPLACE_CURRENT);
  // STACK hides the shop, so closing Loading would bring it back if Loading were treated like
  // other kinds.
  Ref<Dialog> loading = open(DialogType::Loading, DialogShow::STACK);
  events.clear();
  loading->Close();
  EXPECT_EQ(controller->current.get(), a);
  EXPECT_FALSE(a->gameObject()->activeSelf()) << "not shown again";
  // Neither signal fires: the stack is not empty, and the dialog beneath has not been shown again.
  EXPECT_TRUE(events.empty());
}

TEST_F(Dialogs, TheBackKeyClosesTheTopDialogWhenItMay) {
  Ref<Dialog> a = open(DialogType::pause, DialogShow::REPLACE_CURRENT);
  Ref<Dialog> b = open(DialogType::shop, DialogShow::OVER_CURRENT);
  // The top dialog refuses the key and also shields the one beneath: the press is not passed down
  // to A.
  b->closeOnBack = false;
  eng::Input::injectBack();
  frames(1);
  EXPECT_FALSE(b->isClosing()) << "closeOnBack is off";
  EXPECT_FALSE(a->isClosing()) << "not the top kind";
  b->closeOnBack = true;
  eng::Input::injectBack();
  frames(1);
  EXPECT_TRUE(!b || b->isClosing()) << "closing, or gone already";
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->isClosing()) << "one dialog per press";
  EXPECT_EQ(controller->current.get(), a);
}

TEST_F(Dialogs, BackOverTwoDialogsOfOneKindClosesBothAndLetsTheGameRunAgain) {
  Ref<Dialog> a = open(DialogType::manUnlock, DialogShow::REPLACE_CURRENT);
  Ref<Dialog> b = open(DialogType::manUnlock, DialogShow::OVER_CURRENT);
  // The key is answered by kind, so both dialogs count as the top one and both close on a single
  // press.
  eng::Input::injectBack();
  frames(1);
  EXPECT_TRUE(!a || a->isClosing()) << "closing, or gone already";
  EXPECT_TRUE(!b || b->isClosing()) << "closing, or gone already";
  EXPECT_FALSE(controller->IsDialogShowing());
  EXPECT_TRUE(controller->dialogs.empty());
  // A found 1 and B found 0. If A closed first and B then restored its 0, the game would stay
  // stopped with no dialog on screen.
  EXPECT_EQ(Time::timeScale(), 1) << "whichever of them closed first";
  EXPECT_EQ(events.back(), "closed");
}

TEST_F(Dialogs, DialogsClosedBeneathTheTopLeaveTheGameHeldUntilTheLastCloses) {
  Time::setTimeScale(0.5f);
  Ref<Dialog> a = open(DialogType::charactor, DialogShow::REPLACE_CURRENT);
  Ref<Dialog> b = open(DialogType::manUnlock, DialogShow::OVER_CURRENT);
  Ref<Dialog> c = open(DialogType::shop, DialogShow::STACK);
  // B is closed while hidden beneath the shop, and A after it, so neither is on top when it goes.
  // A found 0.5 but must not restore it yet.
  b->Close();
  a->Close();  // the one above it has closed already
  EXPECT_EQ(Time::timeScale(), 0) << "the shop still shows";
  EXPECT_EQ(controller->current.get(), c);
  c->Close();
  // The shop itself found 0 when it opened, so the 0.5 has to come from the first dialog of the
  // stack.
  EXPECT_EQ(Time::timeScale(), 0.5f);
  EXPECT_TRUE(controller->dialogs.empty()) << "the closed entries beneath are dropped";
  EXPECT_EQ(events.back(), "closed");
  // No frame has run, so B still exists though it is closing. Closing the shop must not mistake it
  // for the dialog to show again.
  EXPECT_FALSE(b->gameObject()->activeSelf()) << "not brought back on its way out";
}

TEST_F(Dialogs, TheFirstShowPlaysThePopupSoundExceptForFourKinds) {
  for (int k = 0; k < kDialogTypeCount; ++k) {
    DialogType type = static_cast<DialogType>(k);
    bool silent = type == DialogType::Loading || type == DialogType::win ||
                  type == DialogType::lose || type == DialogType::lotteryTripple;
    // Sounds are counted as a difference, because the total keeps growing from kind to kind.
    int before = popups();
    Ref<Dialog> d = open(type, DialogShow::REPLACE_CURRENT);
    d->Show();  // a second Show never plays it
    EXPECT_EQ(popups() - before, silent ? 0 : 1) << dialogTypeName(type);
    d->Close();
  }
}

TEST_F(Dialogs, TheHidingDelayRunsInRealTimeAndEndsWithCompleteClosed) {
  Ref<Dialog> d = open(DialogType::pause, DialogShow::REPLACE_CURRENT);
  frames(30);
  int complete = 0;
  d->onDialogCompleteClosed.connect([&] { ++complete; });
  // The scale is held at 0 before and after Close(), so a delay counted in game time would never
  // end.
  Time::setTimeScale(0);
  d->TimeScalePre = 0;  // closing keeps the game paused: the delay must not need game time
  d->Close();
  EXPECT_TRUE(d->anim->isInState("Hide"));
  float hide = d->anim->clipLength("Hide");
  ASSERT_GT(hide, 0);
  // Half the clip leaves the dialog alive. The full length that follows brings the total to one
  // and a half, past the end, where it must be gone and have reported so exactly once.
  seconds(hide / 2);
  EXPECT_TRUE(d) << "still playing its hiding clip";
  seconds(hide);
  EXPECT_FALSE(d);
  EXPECT_EQ(complete, 1);
}

TEST_F(Dialogs, ASceneChangeDestroysDialogsWithoutClosingThem) {
  // The scene to change to is prepared before any dialog opens.
  emptyScene("Next");
  Ref<Dialog> open1 = open(DialogType::charactor, DialogShow::REPLACE_CURRENT);
  Ref<Dialog> closing = open(DialogType::shop, DialogShow::OVER_CURRENT);
  int closed = 0;
  // Counts proper closings of the dialog that is still open; its destruction with the scene must
  // not look like one to listeners.
  open1->onDialogClosed.connect([&](Dialog*) { ++closed; });
  frames(30);
  closing->Close();  // its hiding clip is still to run out when the scene goes
  eng::LogCapture logs;
  enter("Next");
  // Long enough for the hiding delay of the second dialog to run out in the new scene. If its
  // callback still reached for the destroyed dialog, the error would be in the log.
  seconds(0.5);
  EXPECT_FALSE(open1);
  EXPECT_FALSE(closing);
  EXPECT_EQ(closed, 0);
  EXPECT_FALSE(logs.contains("", eng::LogLevel::Error)) << logs.all();
}

}  // namespace
}  // namespace douse
