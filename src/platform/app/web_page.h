#pragma once
// Web pages opened in the system's browser (the privacy policy, a store page). Only plain
// web addresses are handed over, so a bad setting cannot open a local file or an app scheme.

#include <filesystem>
#include <functional>
#include <string>

namespace eng {

/// Whether `url` is an http:// or https:// address (any letter case) with a host and no
/// spaces or control characters.
bool isWebAddress(const std::string& url);

/// Whether a program to hand web pages to is installed (on Linux, xdg-open on the PATH;
/// without it SDL's opener fails without a word).
bool canOpenWebPages();

/// Opens `url` in the browser; false, with a message naming `what`, when it did not open:
/// a warning when no opener is installed or it fails at once (on Linux xdg-open's status
/// is awaited for up to 1.5 s), an error when it cannot be started. The caller checks
/// isWebAddress first, or builds the address itself (a file:// address of a shipped page).
bool openWebPage(const std::string& url, const std::string& what);

/// The file:// address of a local file (characters outside the unreserved set escaped).
std::string fileAddress(const std::filesystem::path& file);

/// The executable file `name` in the folders of `searchPath` (a PATH value), or "".
std::filesystem::path findProgram(const std::string& name, const std::string& searchPath);

/// Tests replace the browser with `opener` (nullptr restores it).
void setWebPageOpenerForTesting(std::function<bool(const std::string&)> opener);

}  // namespace eng
