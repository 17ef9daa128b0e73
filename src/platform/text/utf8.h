#pragma once
// UTF-8 to code points and back. Malformed input never fails: each bad byte reads as
// U+FFFD, so a broken string still shows where it broke.

#include <string>
#include <string_view>

namespace eng::utf8 {

std::u32string decode(std::string_view text);
void append(std::string& out, char32_t codePoint);
/// Code points [begin, end) of `text` as UTF-8.
std::string encode(const std::u32string& text, size_t begin, size_t end);
inline std::string encode(const std::u32string& text) {
  return encode(text, 0, text.size());
}

}  // namespace eng::utf8
