#pragma once
// Libraries loaded when first needed instead of linked: open one, then bind its functions.

#include <dlfcn.h>

#include <string>

namespace eng {

/// Opens `file` for the rest of the process. Null when it cannot, with `error` saying
/// "the <what> library <file> cannot be loaded: <why>".
inline void* openSharedLibrary(const char* file, const char* what, std::string& error) {
  void* lib = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    error = std::string("the ") + what + " library " + file +
            " cannot be loaded: " + (why ? why : "unknown error");
  }
  return lib;
}

/// Points `fn` at the function `name` of `lib`; false, with `fn` null, when it has none.
template <class Fn>
bool bindSymbol(void* lib, Fn& fn, const char* name) {
  fn = reinterpret_cast<Fn>(dlsym(lib, name));
  return fn != nullptr;
}

}  // namespace eng
