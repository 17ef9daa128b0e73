/*
 * Counts the listeners alive and raises a generation number at each construction and destruction;
 * copying delegates to the default constructor, so the count stays balanced.
 */
#include "platform/physics/physics_listener.h"

namespace eng {
namespace {
int gLive = 0;
uint64_t gGeneration = 1;
}  // namespace

PhysicsListener::PhysicsListener() {
  ++gLive;
  ++gGeneration;
}

PhysicsListener::PhysicsListener(const PhysicsListener&) : PhysicsListener() {}

PhysicsListener::~PhysicsListener() {
  --gLive;
  ++gGeneration;
}

int PhysicsListener::liveCount() {
  return gLive;
}
uint64_t PhysicsListener::generation() {
  return gGeneration;
}

}  // namespace eng
