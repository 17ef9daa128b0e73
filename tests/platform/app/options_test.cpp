// The command line: the game's own flags, with and without a value, and what a wrong one
// tells the user.

#include "platform/app/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

// Parses short command lines against two sample game flags, one bare and one taking a value, and
// checks the parsed options, the message for a missing value and the help text.
GameConfig game() {
  GameConfig g;
  g.flags = {{"--offline", "no download", ""}, {"--config-url", "download from URL", "URL"}};
  return g;
}

Options parse(std::vector<const char*> args) {
  // parseOptions takes the arguments as main gets them, with the program name first.
  args.insert(args.begin(), "douse");
  return parseOptions(static_cast<int>(args.size()), args.data(), game());
}

TEST(Options, AGameFlagWithAValueTakesTheNextWord) {
  Options o = parse({"--config-url", "http://127.0.0.1:8080/c.json", "--headless", "--offline"});
  // The URL is used up as a value, so parsing goes on at the next flag.
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.gameFlags, (std::vector<std::string>{"--config-url", "--offline"}));
  EXPECT_EQ(o.gameFlagValues.at("--config-url"), "http://127.0.0.1:8080/c.json");
  EXPECT_EQ(o.gameFlagValues.count("--offline"), 0u);

  setGameFlags(o.gameFlags, o.gameFlagValues);
  EXPECT_TRUE(hasGameFlag("--config-url"));
  EXPECT_EQ(gameFlagValue("--config-url"), "http://127.0.0.1:8080/c.json");
  EXPECT_EQ(gameFlagValue("--offline"), "");
  // The flags are shared state that outlives this test, so they are cleared; their values go with
  // them.
  setGameFlags({});
  EXPECT_EQ(gameFlagValue("--config-url"), "");
}

TEST(Options, AGameFlagWithoutItsValueIsAClearError) {
  try {
    parse({"--headless", "--config-url"});
    // Reached only when parseOptions returns instead of throwing.
    ADD_FAILURE() << "accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "--config-url needs a value");
  }
}

TEST(Options, TheHelpNamesAFlagsValue) {
  const std::string help = helpText(game());
  EXPECT_NE(help.find("  --config-url URL     download from URL\n"), std::string::npos) << help;
  EXPECT_NE(help.find("  --offline            no download\n"), std::string::npos) << help;
}

}  // namespace
}  // namespace eng
