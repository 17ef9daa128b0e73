// The one owner rule of delayed work, for delayed calls, routines and tweens alike: an
// inactive owner stops the work's clock (unless it runs while inactive), a destroyed one
// drops it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/scene/game_object.h"
#include "platform/tween/color_target.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tweens.h"
#include "test_support.h"

using namespace eng;

namespace {

class OwnerRule : public testing_support::EngineTest {};

// Owns work of every kind; a tween fades it.
struct Owner : Component, ColorTarget {
  using Component::invoke;
  using Component::startRoutine;
  Color tint;
  Color tweenColor() const override { return tint; }
  void setTweenColor(Color c) override { tint = c; }
};

enum class Kind { Call, Routine, Tween };
const char* kindName(Kind k) {
  return k == Kind::Call ? "call" : k == Kind::Routine ? "routine" : "tween";
}

Routine waitThen(float seconds, std::function<void()> fn) {
  co_await waitSeconds(seconds);
  fn();
}

// Starts one second of work of `kind`, owned by `o`, that calls `done` at its end.
void startWork(Kind kind, Owner* o, WhileInactive w, std::function<void()> done) {
  switch (kind) {
    case Kind::Call:
      o->invoke(1.0f, std::move(done), TimeMode::Scaled, w);
      break;
    case Kind::Routine:
      o->startRoutine(waitThen(1.0f, std::move(done)), w);
      break;
    case Kind::Tween:
      tween::fade(o, 0, 1.0f).setRunWhileInactive(w == WhileInactive::Run).onComplete(done);
      break;
  }
}

// What happens to the owner between 0.25 s and 0.75 s.
enum class Change { None, Deactivate, Disable, DeactivateParent, Destroy, DeactivateForGood };

TEST_F(OwnerRule, InactiveOwnerPausesDestroyedOwnerDrops) {
  struct Case {
    Change change;
    WhileInactive whileInactive;
    double doneAt;  // seconds; < 0: never
  };
  const Case cases[] = {
      {Change::None, WhileInactive::Pause, 1.0},
      {Change::Deactivate, WhileInactive::Pause, 1.5},  // half a second of pause
      {Change::Disable, WhileInactive::Pause, 1.5},
      {Change::DeactivateParent, WhileInactive::Pause, 1.5},
      {Change::Deactivate, WhileInactive::Run, 1.0},
      {Change::Disable, WhileInactive::Run, 1.0},
      {Change::Destroy, WhileInactive::Pause, -1},
      {Change::Destroy, WhileInactive::Run, -1},
      {Change::DeactivateForGood, WhileInactive::Pause, -1},
  };
  for (Kind kind : {Kind::Call, Kind::Routine, Kind::Tween}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kindName(kind)) + ", change " +
                   std::to_string(static_cast<int>(c.change)) + ", run while inactive " +
                   std::to_string(c.whileInactive == WhileInactive::Run));
      GameObject* parent = GameObject::create("Parent");
      GameObject* obj = GameObject::create("Obj", parent);
      Owner* o = obj->addComponent<Owner>();
      double doneAt = -1;
      int calls = 0;
      frames(1);
      const double t0 = Time::time();
      startWork(kind, o, c.whileInactive, [&] {
        ++calls;
        doneAt = Time::time() - t0;
      });
      auto apply = [&](bool on) {
        switch (c.change) {
          case Change::Deactivate:
          case Change::DeactivateForGood:
            if (on || c.change == Change::Deactivate) obj->setActive(!on);
            break;
          case Change::Disable:
            o->setEnabled(!on);
            break;
          case Change::DeactivateParent:
            parent->setActive(!on);
            break;
          case Change::Destroy:
            if (on) GameObject::destroy(obj);
            break;
          case Change::None:
            break;
        }
      };
      seconds(0.25);
      apply(true);
      seconds(0.5);
      apply(false);
      seconds(1.5);
      if (c.doneAt < 0) {
        EXPECT_EQ(calls, 0);
      } else {
        EXPECT_EQ(calls, 1);
        EXPECT_NEAR(doneAt, c.doneAt, 2.5 / 60);
      }
      GameObject::destroy(parent);
      frames(2);
      EXPECT_EQ(calls, c.doneAt < 0 ? 0 : 1) << "destroying the owner drops waiting work";
      EXPECT_EQ(engine.scheduler().pendingCount(), 0u);
      EXPECT_EQ(engine.routines().count(), 0u);
      EXPECT_EQ(TweenManager::get().activeCount(), 0u);
    }
  }
}

// A routine awaited by another has its owner: both wait while it is inactive.
Routine inner(std::string& out) {
  out += "i";
  co_await waitSeconds(0.5f);
  out += "I";
}

Routine outer(std::string& out) {
  out += "o";
  co_await inner(out);
  out += "O";
}

TEST_F(OwnerRule, ARoutineAwaitedByAnotherWaitsWithIt) {
  GameObject* obj = GameObject::create("Obj");
  Owner* o = obj->addComponent<Owner>();
  std::string out;
  o->startRoutine(outer(out));
  seconds(0.25);
  obj->setActive(false);
  seconds(1);
  EXPECT_EQ(out, "oi");
  obj->setActive(true);
  seconds(0.3);
  EXPECT_EQ(out, "oiIO");
}

// Once an earlier call has asked for the owner's destruction, the owner's other work is
// dropped, even work due in the same frame.
TEST_F(OwnerRule, WorkDueAfterTheOwnersDestructionWasAskedIsDropped) {
  GameObject* obj = GameObject::create("Obj");
  Owner* o = obj->addComponent<Owner>();
  int after = 0;
  o->invoke(0.5f, [o] { GameObject::destroy(o->gameObject()); });
  o->invoke(
      0.5f, [o, &after] { after += o->tint.a > -1 ? 1 : 0; }, TimeMode::Scaled,
      WhileInactive::Run);
  seconds(1);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(engine.scheduler().pendingCount(), 0u);
}

}  // namespace
