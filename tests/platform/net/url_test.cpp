/*
 * Runs eng::percentEncode over a table of texts, each with the extra characters to leave alone: a
 * slash survives only when listed, and an embedded zero byte is escaped instead of ending the
 * text.
 */
#include "platform/net/url.h"

#include <gtest/gtest.h>

namespace {

TEST(PercentEncode, KeepsUnreservedAndListedCharactersEscapesTheRest) {
  struct Case {
    std::string text, keep, expected;
  };
  const Case cases[] = {
      {"Az09-._~", "", "Az09-._~"},          {"a/b c", "", "a%2Fb%20c"}, {"a/b c", "/", "a/b%20c"},
      {"%#?&=", "", "%25%23%3F%26%3D"},      {"\xC3\xA9", "", "%C3%A9"},  // bytes of UTF-8,
                                                                          // upper-case hex
      {std::string("a\0b", 3), "", "a%00b"},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::percentEncode(c.text, c.keep), c.expected) << c.text;
}

}  // namespace
