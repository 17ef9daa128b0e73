// The JSON reading layer: any bytes give a document or one DataError, and every value of a
// document can be described, located and written back.

#include <functional>

#include "fuzz_support.h"
#include "platform/data/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::inputDir();
  try {
    eng::JsonDocument doc = eng::JsonDocument::parse(fuzzing::text(data, size), "fuzz.json");
    std::function<void(const eng::JsonNode&)> visit = [&](const eng::JsonNode& n) {
      (void)n.location();
      (void)n.describe();
      if (n.isArray())
        for (const auto& item : n.items()) visit(item);
      if (n.isObject())
        for (const auto& [key, value] : n.members()) visit(value);
    };
    visit(doc.root());
    // What is written back reads again as the same value.
    const std::string dumped = doc.root().dump();
    if (eng::JsonDocument::parse(dumped, "dump.json",
                                 {.maxBytes = dumped.size() + 1, .maxDepth = 65})
            .root()
            .dump() != dumped)
      __builtin_trap();
  } catch (const eng::DataError&) {
  }
  return 0;
}
