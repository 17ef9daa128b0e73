#pragma once
// Whether the device has any network at all: a local look at the interfaces, never a
// request, so it is cheap enough to ask from a frame.

#include <optional>

namespace eng {

class Reachability {
 public:
  /// True when an interface other than loopback is up and has an address.
  static bool hasNetwork();
  /// Makes hasNetwork() answer `forced` until it is reset with nullopt (tests, tools).
  static void setOverride(std::optional<bool> forced);
};

}  // namespace eng
