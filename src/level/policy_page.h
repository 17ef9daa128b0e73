#pragma once
// The privacy policy shipped with the game (assets/Privacy/privacy.html): a page a browser
// shows, and whose text the game shows itself when no browser can be opened.

#include <filesystem>
#include <string>

namespace douse {

/// Where the shipped page is: under the assets folder.
std::filesystem::path shippedPolicyPage();

/// The readable text of a simple HTML page: the title is dropped, headings, paragraphs and
/// list items become lines ("• " before an item) and an empty line comes before a section
/// heading (h2, h3); other tags vanish, runs of spaces close up and the common character
/// references are decoded.
std::string pageText(const std::string& html);

}  // namespace douse
