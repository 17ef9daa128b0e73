// The field registry beyond files: by-name get and set, getters and setters, copies of a
// live component, and tweens by field name.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/tween/tweens.h"
#include "test_support.h"

using namespace eng;

namespace {

// Reads, writes, copies and animates component fields through the type registry instead of through
// their members. Gauge registers fields of many kinds and puts one, level, behind a getter and a
// clamping setter; the tests then reach those fields by name, clone them between two live
// components and tween them. The setter counts its calls, which lets a test tell a write that went
// through it from one that hit the stored value directly.
class FieldRegistry : public testing_support::EngineTest {};

// A type with a field of each kind, one behind a getter and a clamping setter.
struct Gauge : Component {
  bool on = false;
  int count = 0;
  float speed = 0;
  std::string label;
  Vec2 offset;
  Vec3 point;
  Color tint;
  std::vector<float> marks;  // a kind that by-name access does not hold
  Ref<GameObject> other;
  float level() const { return level_; }
  void setLevel(float v) {
    level_ = std::clamp(v, 0.0f, 1.0f);
    ++sets;
  }
  // Left out of reflect, so copyFields does not carry it over: the count on a copy shows only the
  // setter calls made on that copy.
  int sets = 0;

  // The level entry names the stored member plus a getter and a setter, so by-name access to it
  // meets the clamp; the other entries name just their member.
  static void reflect(TypeBuilder<Gauge>& t) {
    t.field("on", &Gauge::on)
        .field("count", &Gauge::count)
        .field("speed", &Gauge::speed)
        .field("label", &Gauge::label)
        .field("offset", &Gauge::offset)
        .field("point", &Gauge::point)
        .field("tint", &Gauge::tint)
        .field("marks", &Gauge::marks)
        .field("other", &Gauge::other)
        .field("level", &Gauge::level_, &Gauge::level, &Gauge::setLevel);
  }

 private:
  float level_ = 0;
};
ENG_COMPONENT(Gauge, "TestGauge");

TEST_F(FieldRegistry, GetsAndSetsByNameEachKindItHolds) {
  Gauge* g = GameObject::create("G")->addComponent<Gauge>();
  const ComponentType& type = g->type();
  struct Case {
    const char* field;
    FieldValue value;
  };
  const Case cases[] = {
      {"on", true},
      {"count", 7},
      {"speed", 2.5f},
      {"label", std::string("go")},
      {"offset", Vec2(1, 2)},
      {"point", Vec3(1, 2, 3)},
      {"tint", Color(0.5f, 0.25f, 1, 1)},
      {"level", 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const FieldInfo* f = type.field(c.field);
    ASSERT_TRUE(f && f->get && f->set);
    // A case value must differ from the field's default, or the check after set would pass even if
    // set did nothing.
    EXPECT_NE(f->get(*g), c.value);
    EXPECT_TRUE(f->set(*g, c.value));
    EXPECT_EQ(f->get(*g), c.value);
    // Picks a kind the field cannot be: a number for the string field, a string for the others.
    FieldValue wrong = std::holds_alternative<std::string>(c.value) ? FieldValue(1.0f)
                                                                    : FieldValue(std::string("x"));
    EXPECT_FALSE(f->set(*g, wrong)) << "a value of another kind is refused";
    EXPECT_EQ(f->get(*g), c.value);
  }
  // The accepted 0.75 is one call. Had the refused string reached setLevel too, this would be 2.
  EXPECT_EQ(g->sets, 1) << "the level went through its setter";
  EXPECT_TRUE(type.field("level")->set(*g, 3.0f));
  EXPECT_EQ(g->level(), 1.0f) << "the setter's clamp applies";
  const FieldInfo* marks = type.field("marks");
  ASSERT_NE(marks, nullptr);
  EXPECT_FALSE(marks->get || marks->set) << "lists have no by-name value";
  EXPECT_TRUE(marks->copy) << "but they are copied";
}

TEST_F(FieldRegistry, CopyFieldsClonesALiveComponent) {
  GameObject* target = GameObject::create("Target");
  Gauge* from = GameObject::create("A")->addComponent<Gauge>();
  from->on = true;
  from->count = 3;
  from->label = "x";
  from->tint = Color(1, 0, 0, 0.5f);
  from->marks = {1, 2};
  from->other = target;
  from->setLevel(0.4f);
  Gauge* to = GameObject::create("B")->addComponent<Gauge>();
  copyFields(*from, *to);
  EXPECT_TRUE(to->on);
  EXPECT_EQ(to->count, 3);
  EXPECT_EQ(to->label, "x");
  EXPECT_EQ(to->tint, from->tint);
  EXPECT_EQ(to->marks, from->marks);
  EXPECT_EQ(to->other.get(), target) << "references point at the same object";
  EXPECT_EQ(to->level(), 0.4f);
  EXPECT_EQ(to->sets, 1) << "through the setter";

  testing_support::Probe* other = GameObject::create("P")->addComponent<testing_support::Probe>();
  copyFields(*from, *other);  // another type: nothing happens
  EXPECT_EQ(other->number, 0);
}

TEST_F(FieldRegistry, TweensAFieldByNameThroughItsSetter) {
  Gauge* g = GameObject::create("G")->addComponent<Gauge>();
  bool done = false;
  // The raw value runs from 0 to 2, so it passes 1 about half way, at 0.25 s; from there on
  // setLevel holds the field at 1 while the tween goes on to its end.
  tween::field(g, "level", 2.0f, 0.5f).setEase(Ease::Linear).onComplete([&] { done = true; });
  tween::field(g, "offset", Vec2(10, 20), 0.5f).setEase(Ease::Linear);
  seconds(0.25);
  EXPECT_GT(g->level(), 0.3f);
  EXPECT_LT(g->offset.x, 10);
  // Brings the total to 0.75 s, past the 0.5 s both tweens last.
  seconds(0.5);
  EXPECT_TRUE(done);
  EXPECT_EQ(g->level(), 1.0f) << "the setter clamps what the tween sets";
  EXPECT_EQ(g->offset, Vec2(10, 20));

  // Three refusals, one message each: an unknown name, an end value of another kind than the
  // field, and a field with no by-name value.
  LogCapture capture;
  EXPECT_FALSE(tween::field(g, "nosuch", 1.0f, 0.5f).isActive());
  EXPECT_FALSE(tween::field(g, "count", 1.0f, 0.5f).isActive()) << "an int field, a float end";
  EXPECT_FALSE(tween::field(g, "marks", 1.0f, 0.5f).isActive());
  EXPECT_EQ(capture.count("to animate"), 3);
}

}  // namespace
