#include "ads/ad_platform.h"

#include <memory>

#include "ads/house_ad_platform.h"
#include "core/engine_slot.h"

namespace douse {

namespace {
// The platform of the current engine: the one set for a test, else the house platform.
struct Chosen {
  AdPlatform* set = nullptr;
  std::unique_ptr<HouseAdPlatform> house;
};
Chosen& chosen() {
  return engineSlot<AdPlatform, Chosen>();
}
}  // namespace

AdPlatform& AdPlatform::get() {
  Chosen& c = chosen();
  if (c.set) return *c.set;
  if (!c.house) c.house = std::make_unique<HouseAdPlatform>();
  return *c.house;
}

void AdPlatform::setForTesting(AdPlatform* platform) {
  chosen().set = platform;
}

}  // namespace douse
