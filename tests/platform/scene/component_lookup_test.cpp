// Typed component lookup: getComponent finds a component by its own type, a base class or
// an interface it implements (at another address inside it), from the first lookup of a
// pair of types and from the cached ones after it.

#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "test_support.h"

using namespace eng;

namespace {

class ComponentLookup : public testing_support::EngineTest {};

struct Shape : Component {
  int corners = 0;
};
struct Square : Shape {};
struct Tinted {  // an interface beside Component: it sits at an offset inside the object
  virtual ~Tinted() = default;
  int tint = 7;
};
struct Badge : Component, Tinted {};
struct Unrelated : Component {};

TEST_F(ComponentLookup, FindsByTypeBaseAndInterfaceAgainAndAgain) {
  GameObject* a = GameObject::create("A");
  GameObject* b = GameObject::create("B");
  Square* sa = a->addComponent<Square>();
  Badge* ba = a->addComponent<Badge>();
  Badge* bb = b->addComponent<Badge>();
  for (int pass = 0; pass < 3; ++pass) {  // the first pass fills the cache
    SCOPED_TRACE(pass);
    EXPECT_EQ(a->getComponent<Square>(), sa);
    EXPECT_EQ(a->getComponent<Shape>(), sa);
    EXPECT_EQ(a->getComponent<Badge>(), ba);
    EXPECT_EQ(a->getComponent<Tinted>(), static_cast<Tinted*>(ba));
    EXPECT_EQ(a->getComponent<Tinted>()->tint, 7);
    EXPECT_EQ(b->getComponent<Tinted>(), static_cast<Tinted*>(bb)) << "another object, same type";
    EXPECT_EQ(b->getComponent<Shape>(), nullptr);
    EXPECT_EQ(a->getComponent<Unrelated>(), nullptr);
    EXPECT_EQ(a->getComponents<Component>().size(), 2u);
  }
  Shape* added = b->addComponent<Shape>();
  EXPECT_EQ(b->getComponent<Shape>(), added) << "a type seen for the first time";
  EXPECT_EQ(b->getComponents<Tinted>(), std::vector<Tinted*>{static_cast<Tinted*>(bb)});
}

}  // namespace
