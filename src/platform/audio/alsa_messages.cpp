#include "platform/audio/alsa_messages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include "platform/base/log.h"

namespace eng {
namespace {

// libasound's snd_lib_error_handler_t.
void toLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  Log::info("ALSA: ", text, " (", file ? file : "?", ":", line, " ", function ? function : "?",
            err ? ", error " : "", err ? std::to_string(err) : "", ")");
}

}  // namespace

void routeAlsaMessagesToLog() {
  // SDL loads libasound itself on demand, so it is looked up the same way: the handler set
  // here is the one SDL's copy uses, and a machine without the library needs nothing.
  static bool done = false;
  if (done) return;
  done = true;
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"));
  if (set) set(&toLog);
  // The library stays loaded: it holds the handler.
}

}  // namespace eng
