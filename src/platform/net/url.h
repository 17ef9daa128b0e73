#pragma once
// Percent-encoding for the parts of an address.

#include <string>
#include <string_view>

namespace eng {

/// `text` with every byte percent-escaped (upper-case hex) except the unreserved characters
/// A-Z a-z 0-9 - . _ ~ and those listed in `alsoKeep` (for example "/" for a path).
std::string percentEncode(std::string_view text, std::string_view alsoKeep = {});

}  // namespace eng
