// Reading the cached remote configuration: defaults, exact keys, and texts that are not
// the configuration.

#include "config/remote_config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/path_helper.h"
#include "platform/base/log.h"
#include "test_support.h"

namespace douse {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

// Every field compared; a message names the first that differs.
void expectSame(const RemoteConfig& got, const RemoteConfig& want) {
  EXPECT_EQ(got.interstitial_level_interval, want.interstitial_level_interval);
  // Compares length, order and values, so an empty list equals only an empty list.
  EXPECT_THAT(got.promote_man_level, ElementsAreArray(want.promote_man_level));
  EXPECT_EQ(got.fiveStarRateLevel, want.fiveStarRateLevel);
  EXPECT_EQ(got.freePrize_status, want.freePrize_status);
  EXPECT_EQ(got.timeGold_total, want.timeGold_total);
  EXPECT_EQ(got.timeGold_count, want.timeGold_count);
  // EXPECT_FLOAT_EQ accepts a difference of a few units in the last place, because a decimal such
  // as 1.1 has no exact binary form.
  EXPECT_FLOAT_EQ(got.multiply_Drag_Force, want.multiply_Drag_Force);
  EXPECT_FLOAT_EQ(got.max_drag, want.max_drag);
  EXPECT_FLOAT_EQ(got.fill_bar_multiply, want.fill_bar_multiply);
  EXPECT_FLOAT_EQ(got.min_launch_fill, want.min_launch_fill);
}

// The record belongs to the engine: each test's starts without one.
class RemoteConfigTest : public testing_support::EngineTest {
 protected:
  // The cache file outlives the engine, so it is removed both before and after a test; one left by
  // an earlier run would be read by init.
  void SetUp() override { std::filesystem::remove(PathHelper::CACHE_REMOTE_CONFIG_FILE()); }
  void TearDown() override { std::filesystem::remove(PathHelper::CACHE_REMOTE_CONFIG_FILE()); }
  static void writeCache(const std::string& text) {
    std::ofstream(PathHelper::CACHE_REMOTE_CONFIG_FILE(), std::ios::binary) << text;
  }
};

// The other tests compare with a fresh RemoteConfig and would follow a changed default without
// complaint. This one states the numbers, so it must be edited together with them.
TEST_F(RemoteConfigTest, DefaultsMatchTheTable) {
  RemoteConfig c;
  EXPECT_EQ(c.interstitial_level_interval, 4);
  EXPECT_THAT(c.promote_man_level, ElementsAre(12, 25, 45, 70));
  EXPECT_EQ(c.fiveStarRateLevel, 8);
  EXPECT_EQ(c.freePrize_status, 1);
  EXPECT_EQ(c.timeGold_total, 10000);
  EXPECT_EQ(c.timeGold_count, 12);
  EXPECT_FLOAT_EQ(c.multiply_Drag_Force, 1.5f);
  EXPECT_FLOAT_EQ(c.max_drag, 30);
  EXPECT_FLOAT_EQ(c.fill_bar_multiply, 1.1f);
  EXPECT_FLOAT_EQ(c.min_launch_fill, 0.9f);
}

TEST_F(RemoteConfigTest, EachKeySetsItsOwnField) {
  RemoteConfig want;
  // Each value differs from its default, so a key that is not read leaves the default behind and
  // fails the comparison.
  want.interstitial_level_interval = 0;
  want.promote_man_level = {3};
  want.fiveStarRateLevel = 2;
  want.freePrize_status = 0;
  want.timeGold_total = 500;
  want.timeGold_count = 6;
  want.multiply_Drag_Force = 2.25f;
  want.max_drag = 40;
  want.fill_bar_multiply = 1.75f;
  want.min_launch_fill = 0.5f;
  eng::LogCapture log;
  expectSame(RemoteConfig::parse(R"({"interstitial_level_interval": 0, "promote_man_level": [3],
      "fiveStarRateLevel": 2, "freePrize_status": 0, "timeGold_total": 500, "timeGold_count": 6,
      "multiply_Drag_Force": 2.25, "max_drag": 40, "fill_bar_multiply": 1.75,
      "min_launch_fill": 0.5})",
                                 "full.json"),
             want);
  // The empty text matches any line, so no warning of any kind is allowed for a full, correct
  // configuration.
  EXPECT_FALSE(log.contains("", eng::LogLevel::Warning)) << log.all();
}

TEST_F(RemoteConfigTest, AbsentKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  RemoteConfig onlyDrag;
  onlyDrag.max_drag = 40;
  RemoteConfig laterVersion;
  laterVersion.timeGold_count = 6;
  // An empty list in the text is a value like any other: it replaces 12, 25, 45, 70 and does not
  // count as absent.
  laterVersion.promote_man_level = {};
  struct Case {
    const char* text;
    RemoteConfig want;
  } cases[] = {
      {"{}", RemoteConfig{}},
      {R"({"max_drag": 40})", onlyDrag},
      {R"({"Max_Drag": 40, "maxdrag": 41})", RemoteConfig{}},  // keys match exactly
      {R"({"next_feature": {"on": [1, 2]}, "timeGold_count": 6, "promote_man_level": []})",
       laterVersion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    eng::LogCapture log;
    expectSame(RemoteConfig::parse(c.text, "cache.json"), c.want);
    EXPECT_FALSE(log.contains("", eng::LogLevel::Warning)) << log.all();
  }
}

TEST_F(RemoteConfigTest, AFieldOfTheWrongTypeKeepsItsDefaultAndTheOthersStillRead) {
  // A value is not bent to fit. 2.5 is not rounded, 1e12 lies beyond a 32-bit integer, and true
  // does not count as 1. One bad element spoils a whole list: [12, "25"] gives the four defaults,
  // not a list with 12 alone.
  const char* wrong[] = {
      R"("max_drag": "40")",
      R"("max_drag": null)",
      R"("interstitial_level_interval": 2.5)",
      R"("timeGold_total": 1e12)",
      R"("freePrize_status": true)",
      R"("promote_man_level": 12)",
      R"("promote_man_level": [12, "25"])",
      R"("promote_man_level": [[12]])",
  };
  RemoteConfig want;
  // This key comes after the faulty one in the text, so its 0.5 shows that reading went on.
  want.min_launch_fill = 0.5f;
  for (const char* field : wrong) {
    SCOPED_TRACE(field);
    eng::LogCapture log;
    std::string text = std::string("{") + field + R"(, "min_launch_fill": 0.5})";
    expectSame(RemoteConfig::parse(text, "cache.json"), want);
    // Cuts the key out of the row. In "max_drag": "40" the quotes around the key are at 0 and 9,
    // so substr(1, 8) gives max_drag.
    std::string key = std::string(field).substr(1, std::string(field).find('"', 1) - 1);
    EXPECT_TRUE(log.contains("\"" + key + "\" keeps its default", eng::LogLevel::Warning))
        << log.all();
    EXPECT_TRUE(log.contains("cache.json")) << "the line names the file: " << log.all();
  }
}

TEST_F(RemoteConfigTest, TextThatIsNotAJsonObjectGivesAllDefaultsAndNamesTheFile) {
  // Some of these are broken and some are well-formed JSON of another kind. The object without its
  // closing brace yields nothing, so the max_drag of 40 read before the break must not survive.
  for (const char* text : {"", "<html><body>Sign in to the Wi-Fi</body></html>",
                           R"({"max_drag": 40)", "[1, 2]", R"("max_drag")", "40", "null"}) {
    SCOPED_TRACE(text);
    eng::LogCapture log;
    expectSame(RemoteConfig::parse(text, "/data/RemoteConfig.json"), RemoteConfig{});
    EXPECT_TRUE(log.contains("/data/RemoteConfig.json", eng::LogLevel::Error)) << log.all();
  }
}

TEST_F(RemoteConfigTest, InitReadsTheCacheFileAndLogsWhatItFound) {
  {
    eng::LogCapture log;
    // There is no cache file yet. That is a normal first start, and the record simply holds the
    // defaults.
    RemoteConfig::init();
    EXPECT_TRUE(log.contains("FILE PATH IS " + PathHelper::CACHE_ROOT_DIRECTORY()));
    EXPECT_TRUE(log.contains("json data not found"));
    expectSame(RemoteConfig::Instance(), RemoteConfig{});
  }
  // Kept across the next init to show that it refills the same record. Code that holds such a
  // reference depends on this.
  const RemoteConfig& shared = RemoteConfig::Instance();
  {
    writeCache(R"({"max_drag": 40})");
    eng::LogCapture log;
    RemoteConfig::init();
    EXPECT_TRUE(log.contains(R"(json data is{"max_drag": 40})")) << log.all();
    EXPECT_FLOAT_EQ(RemoteConfig::Instance().max_drag, 40);
    EXPECT_FLOAT_EQ(shared.max_drag, 40) << "a reference taken earlier sees the new record";
  }
  {
    // The record still holds 40 from the step before. Unusable text must bring all fields back to
    // their defaults, max_drag to 30, and not leave the earlier values in place.
    writeCache("<html>portal</html>");
    eng::LogCapture log;
    RemoteConfig::init();
    expectSame(RemoteConfig::Instance(), RemoteConfig{});
    EXPECT_TRUE(log.contains(PathHelper::CACHE_REMOTE_CONFIG_FILE(), eng::LogLevel::Error))
        << log.all();
  }
}

TEST_F(RemoteConfigTest, LogExcerptKeepsTheFirst512BytesOnACharacterBoundary) {
  EXPECT_EQ(logExcerpt("short"), "short");
  // The limit is inclusive: a text of exactly 512 bytes comes back unchanged, without a note on
  // its length.
  std::string exact(512, 'a');
  EXPECT_EQ(logExcerpt(exact), exact);

  // 600 letters and "TAIL" make 604 bytes, the full size that the excerpt has to mention.
  std::string longText = std::string(600, 'a') + "TAIL";
  std::string cut = logExcerpt(longText);
  EXPECT_EQ(cut.substr(0, 512), std::string(512, 'a'));
  // Searches behind byte 512 for a run of five, since the added note may itself contain a single
  // "a".
  EXPECT_EQ(cut.find("aaaaa", 512), std::string::npos);
  EXPECT_THAT(cut, HasSubstr("604 bytes"));
  EXPECT_EQ(cut.find("TAIL"), std::string::npos);

  // "é" is two bytes; byte 512 falls inside one, so the cut comes before it.
  std::string accents = std::string(511, 'a') + "\xc3\xa9" + std::string(100, 'b');
  // The accent takes bytes 511 and 512, counted from 0. Keeping 512 bytes would split it, so 511
  // are kept and the next character is already the "." that starts the added note.
  EXPECT_EQ(logExcerpt(accents).substr(0, 512), std::string(511, 'a') + ".");
}

}  // namespace
}  // namespace douse
