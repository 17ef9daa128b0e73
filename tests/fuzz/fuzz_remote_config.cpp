// Remote-configuration bodies: any answer of the server gives a configuration (the defaults
// for a bad one).

#include <string>

#include "config/remote_config.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::inputDir();
  douse::RemoteConfig c =
      douse::RemoteConfig::parse(std::string(fuzzing::text(data, size)), "fuzz");
  (void)c;
  return 0;
}
