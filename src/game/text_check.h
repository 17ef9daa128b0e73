#pragma once
// `douse --check-texts`: every localized text of the shipped screens and dialogs, laid out in
// every language in the box that shows it, at its font and size. One line per text that
// overflows its box, drops a line, breaks a word, leaves one character alone on a line or
// shrinks below the legible floor; then "checked N texts in 11 languages: P problems".

#include <ostream>
#include <string>
#include <vector>

namespace douse {

/// The smallest size a text may shrink to, in reference pixels.
inline constexpr float kLegibleFloor = 24;

int checkTexts(std::ostream& out);
int checkTextsCommand(const std::vector<std::string>& args);

}  // namespace douse
