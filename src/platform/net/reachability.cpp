/*
 * Looks through the system's interface list for a running IPv4 or IPv6 interface other than
 * loopback, unless an override is set.
 */
#include "platform/net/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace eng {
namespace {

std::optional<bool>& overrideSlot() {
  static std::optional<bool> forced;
  return forced;
}

}  // namespace

bool Reachability::hasNetwork() {
  if (overrideSlot()) return *overrideSlot();
  ifaddrs* list = nullptr;
  // A failed query counts as no network.
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
    // Interfaces without an address have a null pointer here.
    if (!a->ifa_addr) continue;
    int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    unsigned flags = a->ifa_flags;
    // The first match ends the loop.
    found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return found;
}

void Reachability::setOverride(std::optional<bool> forced) {
  overrideSlot() = forced;
}

}  // namespace eng
