// Class-level state kept in the current engine: each engine starts with it fresh, an engine
// made inside another has its own, and the outer one finds its own again afterwards.

#include "core/engine_slot.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/app/options.h"
#include "platform/scene/game_object.h"
#include "test_support.h"

namespace douse {
namespace {

struct Owner {
  static inline const EngineRef<eng::GameObject, Owner> instance;
};
struct Other {};
std::string& ownerText() {
  return engineSlot<Owner, std::string>();
}
std::string& otherText() {
  return engineSlot<Other, std::string>();  // another tag, another slot
}

TEST(EngineSlot, EachEngineHasItsOwnValuesAndReferences) {
  eng::Engine outer;
  ownerText() = "outer";
  otherText() = "other";
  eng::GameObject* root = eng::GameObject::create("Root");
  Owner::instance = root;
  EXPECT_EQ(Owner::instance.get(), root);
  {
    eng::Engine inner;
    EXPECT_EQ(ownerText(), "");
    EXPECT_FALSE(Owner::instance);
    ownerText() = "inner";
    Owner::instance = eng::GameObject::create("InnerRoot");
    EXPECT_NE(Owner::instance.get(), root);
  }
  EXPECT_EQ(ownerText(), "outer");
  EXPECT_EQ(otherText(), "other");
  EXPECT_EQ(Owner::instance.get(), root);
  eng::GameObject::destroy(root);
  outer.step(1.0 / 60);
  EXPECT_FALSE(Owner::instance) << "a reference reads null once its object is gone";
}

// With --seed, every engine's chances come out the same, so a run repeats; another seed,
// other chances.
TEST(EngineSlot, RandomSourcesFollowTheSeedFlag) {
  auto firstDraws = [](const std::string& seed) {
    eng::setGameFlags({"--seed"}, {{"--seed", seed}});
    eng::Engine e;
    std::mt19937& rng = engineSlot<Owner, RandomSource>().engine;
    unsigned a = rng(), b = rng();
    return std::make_pair(a, b);
  };
  EXPECT_EQ(firstDraws("1"), firstDraws("1"));
  EXPECT_NE(firstDraws("1"), firstDraws("2"));
  eng::setGameFlags({});
}

}  // namespace
}  // namespace douse
