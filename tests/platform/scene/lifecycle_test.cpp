// The written lifecycle order of components and the handles that go null on destruction.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "test_support.h"

using namespace eng;
using testing::ElementsAre;
using testing_support::only;
using testing_support::Probe;

namespace {

// Pins down the order in which components get their callbacks and the moment at which objects
// really go away. Probe components append a line such as "awake A" to one shared log, and the
// tests advance the engine with frames() and compare that log with the expected sequence.
// Activation takes effect at once, while start waits for the next frame, and destruction and scene
// swaps wait for the end of the current one. Ref handles are used to observe objects after
// destruction, when a raw pointer would dangle.
class Lifecycle : public testing_support::EngineTest {
 protected:
  // The log is shared by all probes and outlives a test, so entries from an earlier test would
  // break the exact comparisons.
  Lifecycle() { Probe::log().clear(); }
  std::vector<std::string>& log() { return Probe::log(); }
};

TEST_F(Lifecycle, ObjectFromCreationToDestruction) {
  GameObject* a = GameObject::create("A");
  a->addComponent<Probe>();
  // Created in a running scene: awake and onEnable at once, start before the first frame.
  EXPECT_THAT(log(), ElementsAre("awake A", "onEnable A"));
  frames(1);
  EXPECT_THAT(log(), ElementsAre("awake A", "onEnable A", "start A", "fixedUpdate A", "update A",
                                 "lateUpdate A"));
  log().clear();
  a->setActive(false);
  // This frame must add nothing: the expected log holds just the disable before it and the enable
  // after it.
  frames(1);
  a->setActive(true);
  EXPECT_THAT(log(), ElementsAre("onDisable A", "onEnable A"));  // no second awake or start
  log().clear();
  Ref<GameObject> ref(a);
  Ref<Probe> probe(a->getComponent<Probe>());
  GameObject::destroy(a);
  EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
  frames(1);
  // The object was active, so onDisable comes before onDestroy.
  EXPECT_THAT(log(), ElementsAre("onDisable A", "onDestroy A"));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(probe);
}

TEST_F(Lifecycle, InactiveAndDisabledComponentsWait) {
  GameObject* a = GameObject::create("A");
  a->setActive(false);
  Probe* p = a->addComponent<Probe>();
  GameObject* b = GameObject::create("B");
  b->setActive(false);
  Probe* q = b->addComponent<Probe>();
  // The probe was added to an inactive object, so it is switched off before any callback could
  // run.
  q->setEnabled(false);
  b->setActive(true);
  frames(2);
  EXPECT_THAT(log(), ElementsAre("awake B")) << "inactive: nothing; disabled: awake only";
  log().clear();
  a->setActive(true);
  q->setEnabled(true);
  // A gets both callbacks on its first activation. B was already awake, so enabling it adds
  // onEnable alone.
  EXPECT_THAT(log(), ElementsAre("awake A", "onEnable A", "onEnable B"));
  log().clear();
  frames(1);
  // start waits until a component is first active and enabled, so B starts now although it woke
  // frames ago.
  EXPECT_THAT(only(log(), "start"), ElementsAre("start A", "start B"));
  (void)p;
}

TEST_F(Lifecycle, ChildrenFollowTheirParent) {
  GameObject* parent = GameObject::create("P");
  GameObject* child = GameObject::create("C", parent);
  child->addComponent<Probe>();
  // Drops the child's awake and onEnable so that only the effect of the parent's switch remains.
  log().clear();
  parent->setActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The parent's switch leaves the child's own flag alone; that is why the child comes back when
  // the parent does.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_THAT(log(), ElementsAre("onDisable C"));
  parent->setActive(true);
  Ref<GameObject> c(child);
  GameObject::destroy(parent);
  frames(1);
  EXPECT_FALSE(c) << "destroying a parent destroys its children";
}

TEST_F(Lifecycle, AddedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    bool done = false;
    void update() override {
      // Without this guard each frame would spawn another Late and the counts below would not
      // hold.
      if (done) return;
      done = true;
      GameObject::create("Late")->addComponent<Probe>();
    }
  };
  GameObject::create("S")->addComponent<Spawner>();
  frames(1);
  EXPECT_THAT(log(), ElementsAre("awake Late", "onEnable Late")) << "no update before its start";
  frames(1);
  EXPECT_THAT(only(log(), "start"), ElementsAre("start Late"));
  // A single entry shows that Late missed the frame that created it and was updated in the next.
  EXPECT_THAT(only(log(), "update"), ElementsAre("update Late"));
}

TEST_F(Lifecycle, ACallbackThatDestroysItsOwnObject) {
  struct SelfDestruct : Component {
    int updates = 0;
    void update() override {
      ++updates;
      // Deletion waits for the end of the frame, so this component still exists when the call
      // returns.
      GameObject::destroy(gameObject());
    }
  };
  GameObject* a = GameObject::create("A");
  auto* s = a->addComponent<SelfDestruct>();
  a->addComponent<Probe>();
  Ref<SelfDestruct> ref(s);
  frames(1);
  EXPECT_FALSE(ref);
  // The probe after it on the same object sees no further updates once destruction began.
  EXPECT_THAT(only(log(), "lateUpdate"), ElementsAre());
  EXPECT_THAT(only(log(), "onDestroy"), ElementsAre("onDestroy A"));
}

TEST_F(Lifecycle, ADestroyedComponentLeavesItsObject) {
  GameObject* a = GameObject::create("A");
  Probe* p = a->addComponent<Probe>();
  Ref<Probe> ref(p);
  Component::destroy(p);
  frames(1);
  EXPECT_FALSE(ref);
  // Only the component goes; the object pointer stays valid and its component list is left empty.
  EXPECT_EQ(a->getComponent<Probe>(), nullptr);
  EXPECT_EQ(a->components().size(), 0u);
}

TEST_F(Lifecycle, AFailingUpdateIsLoggedAndTheFrameGoesOn) {
  LogCapture logs;
  GameObject* a = GameObject::create("A");
  // This probe throws from its update after logging the call, so "update A" still shows in the
  // log.
  a->addComponent<Probe>()->throwInUpdate = true;
  GameObject::create("B")->addComponent<Probe>();
  frames(2);
  EXPECT_TRUE(logs.contains("Probe on \"A\" failed in update: probe failure", LogLevel::Error));
  // A's exception neither keeps B from its update nor stops A from being updated again in the
  // second frame.
  EXPECT_THAT(only(log(), "update"), ElementsAre("update A", "update B", "update A", "update B"));
}

TEST_F(Lifecycle, HandlesDoNotReviveWhenASlotIsReused) {
  GameObject* a = GameObject::create("A");
  Ref<GameObject> old(a);
  GameObject::destroy(a);
  frames(1);
  std::vector<GameObject*> fresh;
  // Several creations give the freed slot a chance to be handed out again; the old handle must
  // then match none of the new objects.
  for (int i = 0; i < 8; ++i) fresh.push_back(GameObject::create("N"));
  EXPECT_FALSE(old);
  for (GameObject* f : fresh) EXPECT_FALSE(old == f);
}

TEST_F(Lifecycle, ComponentLookupsWalkTheTree) {
  GameObject* root = GameObject::create("Root");
  GameObject* mid = GameObject::create("Mid", root);
  GameObject* leaf = GameObject::create("Leaf", mid);
  Probe* deep = leaf->addComponent<Probe>();
  EXPECT_EQ(root->getComponentInChildren<Probe>(), deep);
  // The search upwards begins with the object itself, so the leaf finds its own probe.
  EXPECT_EQ(leaf->getComponentInParent<Probe>(), deep);
  EXPECT_EQ(mid->getComponent<Probe>(), nullptr);
  EXPECT_EQ(root->findChild("Mid/Leaf"), leaf);
  EXPECT_EQ(GameObject::find("Root/Mid/Leaf"), leaf);
  // A bare name matches at any depth, while a path with slashes is followed from a root object.
  EXPECT_EQ(GameObject::find("Leaf"), leaf);
  mid->setActive(false);
  // The leaf's own flag is still on, but its inactive parent hides it from the default search.
  // Passing true includes inactive objects.
  EXPECT_EQ(root->getComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(root->getComponentInChildren<Probe>(true), deep);
  EXPECT_EQ(GameObject::find("Leaf"), nullptr) << "find sees active objects only";
  EXPECT_EQ(root->findChild("Mid/Leaf"), leaf) << "paths reach inactive ones";
}

TEST_F(Lifecycle, MessagesByName) {
  GameObject* a = GameObject::create("A");
  Probe* p = a->addComponent<Probe>();
  log().clear();
  EXPECT_TRUE(a->sendMessage("ping"));
  EXPECT_TRUE(a->sendMessage("setNumber", 7));
  EXPECT_EQ(p->number, 7);
  EXPECT_FALSE(a->sendMessage("Fire", 2.0f)) << "no receiver: ignored";
  LogCapture logs;
  // A float is not converted to the int the handler takes: the call fails with an error and number
  // keeps 7.
  EXPECT_FALSE(a->sendMessage("setNumber", 1.5f));
  EXPECT_TRUE(logs.contains("wrong argument", LogLevel::Error));
  EXPECT_EQ(p->number, 7);
  EXPECT_THAT(log(), ElementsAre("ping A"));
}

TEST_F(Lifecycle, ObjectsKeptAcrossSceneLoads) {
  testing_support::TempAssets assets;
  assets.write("Scenes/One.json",
               R"({"objects": [{"name": "InOne", "components": {"Probe": {}}}]})");
  assets.write("Scenes/Two.json",
               R"({"objects": [{"name": "InTwo", "components": {"Probe": {}}}]})");
  ASSERT_TRUE(SceneManager::loadScene("One"));
  frames(1);
  GameObject* keeper = GameObject::create("Keeper");
  keeper->addComponent<Probe>();
  SceneManager::dontDestroyOnLoad(keeper);
  // Lets Keeper run its start now, so that it does not appear in the log compared below.
  frames(1);
  std::vector<std::string> loaded;
  int id = SceneManager::addSceneLoadedListener([&](const std::string& n) {
    loaded.push_back(n);
    // Writing to the probe log as well shows where the notification falls among the callbacks.
    Probe::log().push_back("loaded " + n);
  });
  log().clear();
  ASSERT_TRUE(SceneManager::loadScene("Two"));
  EXPECT_EQ(SceneManager::activeSceneName(), "One") << "the swap waits for the end of the frame";
  frames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "Two");
  EXPECT_THAT(loaded, ElementsAre("Two"));
  // Old scene out, new scene's awake/onEnable, then the notification; starts come later.
  EXPECT_THAT(
      log(), ElementsAre("fixedUpdate InOne", "fixedUpdate Keeper", "update InOne", "update Keeper",
                         "lateUpdate InOne", "lateUpdate Keeper", "onDisable InOne",
                         "onDestroy InOne", "awake InTwo", "onEnable InTwo", "loaded Two"));
  // Keeper also has no onDisable or onDestroy in the log above: it was carried over, not rebuilt.
  EXPECT_NE(GameObject::find("Keeper"), nullptr);
  // The listener refers to the local vector, so it must be removed before that vector goes out of
  // scope.
  SceneManager::removeSceneLoadedListener(id);
}

}  // namespace
