// Covered scene changes and the persistent root, with the root template the game ships.

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/scene_anim_cover_manager.h"
#include "level/base_controller.h"
#include "level/game_fixture.h"
#include "platform/animation/animator.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"

namespace douse {
namespace {

using testing_support::Probe;

// Writes three small scenes and a counted root template, enters scene A, and then drives scene
// changes through the cover manager on the persistent root. A test calls loadScene, steps the game
// until the target scene is active, and reads back the manager's flag, the animator state and the
// active scene name. The Probe log is shared state that outlives scenes, so it shows roots or
// scenes that came up only briefly. The cover is reached through the manager's static instance,
// which exists once the first scene's controller has made the root.
class SceneTransition : public game_testing::GameTest {
 protected:
  SceneTransition() {
    shippedRoot();
    // The shipped root plus a probe that counts how many roots get made.
    assets.write(
        "Templates/CountedRoot.json",
        R"({"template": "Templates/PersistentRoot", "components": {"Probe": {"label": "root"}}})");
    // Every scene names the same root in its BaseController, so each scene entry is a chance to
    // make a second one. The In<name> probe leaves a line such as "awake InB" when that scene
    // comes up.
    for (const char* name : {"A", "B", "C"}) {
      assets.write(
          std::string("Scenes/") + name + ".json",
          std::string(R"({"objects": [{"name": "Controller", "components": {"BaseController": )") +
              R"({"DontDestroy": "Templates/CountedRoot", "enableSound": false}}},)" +
              R"({"name": "In)" + name + R"(", "components": {"Probe": {}}}]})");
    }
    // The log is static and may hold lines from an earlier test. It is cleared before entering A,
    // because A makes the root that rootsMade() has to count.
    Probe::log().clear();
    enter("A");
  }
  SceneAnimCoverManager* cover() { return SceneAnimCoverManager::Instance.get(); }
  eng::Animator* anim() { return cover()->coverAnim.get(); }
  int rootsMade() const {
    return static_cast<int>(testing_support::only(Probe::log(), "awake root").size());
  }
};

TEST_F(SceneTransition, ThePersistentRootIsMadeOnceAndCarriesTheTransition) {
  ASSERT_NE(cover(), nullptr);
  eng::GameObject* root = BaseController::dontDestroyInstance.get();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(cover()->gameObject(), root);
  EXPECT_EQ(cover()->coverAnim.get(), root->getComponent<eng::Animator>());
  // The path comes back to A and B, so controllers of scenes seen before also meet the existing
  // root.
  for (const char* next : {"B", "C", "A", "B"}) {
    cover()->loadScene(next);
    ASSERT_TRUE(runUntilScene(next)) << next;
  }
  EXPECT_EQ(rootsMade(), 1);
  EXPECT_EQ(BaseController::dontDestroyInstance.get(), root);
  EXPECT_EQ(cover()->gameObject(), root);
}

TEST_F(SceneTransition, ACoveredChangeClosesLoadsAndOpens) {
  cover()->loadScene("B");
  EXPECT_TRUE(cover()->isAnimating);
  EXPECT_EQ(cover()->sceneName, "B");
  EXPECT_TRUE(anim()->isInState("Closing"));
  ASSERT_TRUE(runUntilScene("B"));
  EXPECT_FALSE(cover()->isAnimating) << "a new request is accepted as soon as the scene is in";
  EXPECT_TRUE(anim()->isInState("Opening"));
  seconds(1);
  EXPECT_TRUE(anim()->isInState("Open"));
  EXPECT_FALSE(cover()->gameObject()->findChild("Cover")->activeSelf())
      << "no taps caught once open";
}

TEST_F(SceneTransition, OnlyTheFirstOfTwoRequestsInAFrameIsLoaded) {
  cover()->loadScene("B");
  cover()->loadScene("C");
  EXPECT_EQ(cover()->sceneName, "B");
  ASSERT_TRUE(runUntilScene("B"));
  // The extra time would let a queued request for C run. The log check below also catches a C that
  // was loaded and left again.
  seconds(2);
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "B");
  EXPECT_TRUE(testing_support::only(Probe::log(), "awake InC").empty());
}

TEST_F(SceneTransition, ADirectLoadOfAnotherSceneLeavesTheTransitionAlone) {
  cover()->loadScene("B");
  // After three frames the cover is still closing and B is not loaded yet, so the direct load of C
  // lands in the middle of the change.
  frames(3);
  StaticBehaviors::LoadScene("C");
  frames(1);
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "C");
  EXPECT_TRUE(cover()->isAnimating);
  EXPECT_FALSE(anim()->isInState("Opening")) << "\"end\" is only for the covered target";
  ASSERT_TRUE(runUntilScene("B"));
  EXPECT_FALSE(cover()->isAnimating);
  seconds(1);
  ASSERT_TRUE(anim()->isInState("Open"));

  // Loading the last target again directly, while idle, does not replay the opening.
  StaticBehaviors::LoadScene("B");
  frames(1);
  EXPECT_TRUE(anim()->isInState("Open"));
}

TEST_F(SceneTransition, AChangeStartedFromAPausedGameArrivesUnpaused) {
  eng::Time::setTimeScale(0);
  cover()->loadScene("B");
  ASSERT_TRUE(runUntilScene("B")) << "the cover plays in real time";
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(SceneTransition, CallbacksBeforeLoadingRunOncePerChangeInTheOldScene) {
  std::vector<std::string> calls;
  // The callback notes the scene active at that moment: A while changing to B, then B while
  // changing to C.
  cover()->actionBeforeLoadScene.connect(
      [&] { calls.push_back(eng::SceneManager::activeSceneName()); });
  cover()->loadScene("B");
  cover()->loadScene("C");  // dropped: no second call
  ASSERT_TRUE(runUntilScene("B"));
  cover()->loadScene("C");
  ASSERT_TRUE(runUntilScene("C"));
  seconds(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
}

TEST_F(SceneTransition, AFailingCallbackDoesNotStrandTheGameUnderTheCover) {
  cover()->actionBeforeLoadScene.connect([] { throw std::runtime_error("dialog gone wrong"); });
  eng::LogCapture logs;
  cover()->loadScene("B");
  ASSERT_TRUE(runUntilScene("B"));
  EXPECT_FALSE(cover()->isAnimating);
  EXPECT_TRUE(logs.contains("dialog gone wrong", eng::LogLevel::Error));
}

TEST_F(SceneTransition, AMissingSceneOpensTheCoverAgainOverTheRunningOne) {
  eng::LogCapture logs;
  cover()->loadScene("NoSuchScene");
  // One second is enough for the cover to close, the load to fail and the flag to clear. The
  // request for B then proves that the manager takes new work after a failure.
  seconds(1);
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "A");
  EXPECT_FALSE(cover()->isAnimating);
  EXPECT_TRUE(logs.contains("NoSuchScene", eng::LogLevel::Error));
  cover()->loadScene("B");
  EXPECT_TRUE(runUntilScene("B"));
}

}  // namespace
}  // namespace douse
