/*
 * Serves a test's platform while one is set, otherwise a HouseAdPlatform built on first use and
 * kept until exit.
 */
#include "ads/ad_platform.h"

#include "ads/house_ad_platform.h"

namespace douse {

namespace {
AdPlatform*& override() {
  static AdPlatform* p = nullptr;
  return p;
}
}  // namespace

AdPlatform& AdPlatform::get() {
  if (AdPlatform* p = override()) return *p;
  static HouseAdPlatform house;
  return house;
}

void AdPlatform::setForTesting(AdPlatform* platform) {
  override() = platform;
}

}  // namespace douse
