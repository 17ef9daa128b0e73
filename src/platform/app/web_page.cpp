/*
 * Checks web addresses and hands them to the system browser through SDL, or to a replacement
 * opener when one is set.
 */
#include "platform/app/web_page.h"

#include <SDL.h>

#include <cctype>

#include "platform/base/log.h"

namespace eng {
namespace {

std::function<bool(const std::string&)>& opener() {
  static std::function<bool(const std::string&)> f;
  return f;
}

// Only s is lowered, so prefix must be given in lower case.
bool startsWithNoCase(const std::string& s, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= s.size() ||
        std::tolower(static_cast<unsigned char>(s[i])) != static_cast<unsigned char>(prefix[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool isWebAddress(const std::string& url) {
  size_t schemeEnd = 0;
  if (startsWithNoCase(url, "https://")) {
    schemeEnd = 8;
  } else if (startsWithNoCase(url, "http://")) {
    schemeEnd = 7;
  } else {
    return false;
  }
  if (url.size() == schemeEnd || url[schemeEnd] == '/') return false;  // no host
  // As unsigned values, UTF-8 bytes from 0x80 up pass; as signed ones they would compare below the
  // space.
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7F) return false;
  }
  return true;
}

bool openWebPage(const std::string& url, const std::string& what) {
  if (opener()) return opener()(url);
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::error(what, " did not open: ", SDL_GetError());
    return false;
  }
  return true;
}

void setWebPageOpenerForTesting(std::function<bool(const std::string&)> f) {
  opener() = std::move(f);
}

}  // namespace eng
