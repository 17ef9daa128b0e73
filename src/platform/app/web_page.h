#pragma once
// Web pages opened in the system's browser (the privacy policy, a store page). Only plain
// web addresses are handed over, so a bad setting cannot open a local file or an app scheme.

#include <functional>
#include <string>

namespace eng {

/// Whether `url` is an http:// or https:// address (any letter case) with a host and no
/// spaces or control characters.
bool isWebAddress(const std::string& url);

/// Opens `url` in the browser; false, with an error naming `what`, when it did not open.
/// The caller checks isWebAddress first.
bool openWebPage(const std::string& url, const std::string& what);

/// Tests replace the browser with `opener` (nullptr restores it).
void setWebPageOpenerForTesting(std::function<bool(const std::string&)> opener);

}  // namespace eng
