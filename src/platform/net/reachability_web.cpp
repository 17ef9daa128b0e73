// In a web page the browser knows whether it is online.

#include <emscripten.h>

#include "platform/net/reachability.h"

namespace eng {
namespace {

EM_JS(int, browserOnline, (), { return navigator.onLine ? 1 : 0; });

std::optional<bool>& overrideSlot() {
  static std::optional<bool> forced;
  return forced;
}

}  // namespace

bool Reachability::hasNetwork() {
  if (overrideSlot()) return *overrideSlot();
  return browserOnline() != 0;
}

void Reachability::setOverride(std::optional<bool> forced) {
  overrideSlot() = forced;
}

}  // namespace eng
