// The JSON reading layer: positions in errors, limits, and typed reads that never crash.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/data/json.h"

using namespace eng;
using testing::HasSubstr;

namespace {

// Returns the message of the DataError, or "no error" when the text parses. Any other exception
// type escapes and fails the test.
std::string errorOf(const std::string& text, const JsonLimits& limits = {}) {
  try {
    JsonDocument::parse(text, "file.json", limits);
  } catch (const DataError& e) {
    return e.what();
  }
  return "no error";
}

TEST(Json, ParseErrorsNameFileLineAndColumn) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"{\"a\": 1,\n \"b\": tru}", "file.json:2:7:"},
      {"[1, 2", "file.json:1:"},
      {"", "file.json:1:1:"},
      {"{\"a\": \"\xff\"}", "UTF-8"},
      {"{} {}", "syntax error"},
  };
  for (const Case& c : cases) EXPECT_THAT(errorOf(c.text), HasSubstr(c.expected)) << c.text;
}

TEST(Json, NumbersPastTheDoubleRangeAreKeptAndRefusedWhereRead) {
  JsonDocument d = JsonDocument::parse("{\n \"a\": [1, -1e400, 2],\n \"b\": 1E+999}", "f.json");
  const JsonNode& big = d.root().at("a")[1];
  EXPECT_TRUE(big.isNumber());
  EXPECT_FALSE(big.isInteger());
  // The plus turns each lambda into a plain function pointer. Without it the three would have
  // different types and could not share one list.
  for (auto read : {+[](const JsonNode& n) { (void)n.asDouble(); },
                    +[](const JsonNode& n) { (void)n.asFloat(); },
                    +[](const JsonNode& n) { (void)n.asInt(); }}) {
    try {
      read(big);
      ADD_FAILURE() << "read";
    } catch (const DataError& e) {
      EXPECT_STREQ(e.what(), "f.json:2:11: the number -1e400 is out of range");
    }
  }
  EXPECT_EQ(d.root().at("a")[2].asInt(), 2);
  EXPECT_EQ(d.root().at("a")[2].location(), "f.json:2:19") << "later positions as in the file";
  EXPECT_EQ(d.root().at("b").describe(), "the number 1E+999");
  // The number is written back as spelled in the file, so dumping loses nothing even though no
  // double can hold it.
  EXPECT_EQ(d.root().dump(), R"({"a":[1,-1e400,2],"b":1E+999})");
  // Each such number costs a second reading of the file: past a few it is a parse error.
  std::string many = "[";
  // Each "1e400," is six characters long and the first starts at column 2, so the ninth starts at
  // 2 + 8 * 6 = 50. That is where the error points: eight are accepted and the ninth is refused.
  for (int i = 0; i < 9; ++i) many += "1e400,";
  many += "0]";
  EXPECT_THAT(errorOf(many), HasSubstr("file.json:1:50: number overflow"));
}

TEST(Json, LimitsOnDepthAndSize) {
  std::string deep(100, '[');
  deep += std::string(100, ']');
  EXPECT_THAT(errorOf(deep), HasSubstr("nesting is deeper than 64 levels"));
  JsonLimits small;
  small.maxBytes = 10;
  // The text is 15 bytes long, over the limit of 10 set just above.
  EXPECT_THAT(errorOf("[1,2,3,4,5,6,7]", small), HasSubstr("more than the limit of 10"));
  // Sixty levels lie under the limit of 64, so depth alone is no error.
  EXPECT_EQ(errorOf(std::string(60, '[') + std::string(60, ']')), "no error");
}

TEST(Json, ValuesKeepTheirPositionsForLaterErrors) {
  JsonDocument d =
      JsonDocument::parse("// a comment\n{\n  \"list\": [1, \"x\"],\n  \"n\": 2.5\n}", "f.json");
  const JsonNode& x = d.root().at("list")[1];
  // A string's position is that of its opening quote.
  EXPECT_EQ(x.location(), "f.json:3:15");
  EXPECT_EQ(d.root().at("n").location(), "f.json:4:8");
  try {
    // The error is raised long after parsing, so the node must carry its own position and file
    // name.
    x.asInt();
    FAIL();
  } catch (const DataError& e) {
    EXPECT_STREQ(e.what(), "f.json:3:15: expected a whole number, found a string");
  }
}

// Reading never rounds or wraps: a value that does not fit the type asked for is an error.
// 3000000000 is above the 32-bit maximum of 2147483647 but fits 64 bits, and 1e39 fits a double
// but not a float, whose largest value is about 3.4e38.
TEST(Json, TypedReadsCheckKindAndRange) {
  JsonDocument d = JsonDocument::parse(
      R"({"big": 3000000000, "huge": 18446744073709551615, "f": 2.0, "half": 2.5, "neg": -7,
          "s": "t", "b": true, "n": null, "fmax": 1e39, "dup": 1, "dup": 2})",
      "f.json");
  const JsonNode& r = d.root();
  EXPECT_EQ(r.at("f").asInt(), 2) << "integral floats read as ints";
  EXPECT_EQ(r.at("neg").asInt(), -7);
  EXPECT_EQ(r.at("big").asInt64(), 3000000000LL);
  EXPECT_EQ(r.at("dup").asInt(), 2) << "a repeated key takes the last value";
  // Eleven pairs are written, but the two "dup" entries make one member.
  EXPECT_EQ(r.members().size(), 10u);
  EXPECT_DOUBLE_EQ(r.at("fmax").asDouble(), 1e39);
  struct Bad {
    const char* key;
    // The reads return different types; wrapping them as void functions lets one table hold them
    // all.
    std::function<void(const JsonNode&)> read;
    const char* message;
  } bad[] = {
      {"big", [](const JsonNode& n) { n.asInt(); }, "out of range for a 32-bit integer"},
      {"huge", [](const JsonNode& n) { n.asInt64(); }, "out of range"},
      {"half", [](const JsonNode& n) { n.asInt(); }, "expected a whole number"},
      {"fmax", [](const JsonNode& n) { n.asFloat(); }, "out of range"},
      {"s", [](const JsonNode& n) { n.asBool(); }, "expected true or false, found a string"},
      {"b", [](const JsonNode& n) { n.asString(); }, "expected a string, found true"},
      {"n", [](const JsonNode& n) { n.items(); }, "expected an array, found null"},
      {"s", [](const JsonNode& n) { n.members(); }, "expected an object"},
  };
  for (const Bad& b : bad) {
    try {
      b.read(r.at(b.key));
      ADD_FAILURE() << b.key << " read without error";
    } catch (const DataError& e) {
      EXPECT_THAT(e.what(), HasSubstr(b.message)) << b.key;
    }
  }
  EXPECT_THROW(r.at("missing"), DataError);
  // A missing key can be met in three ways: at() throws, find() returns null and getInt() gives
  // the fallback. The fallback is for absent keys only and does not hide a wrong type.
  EXPECT_EQ(r.find("missing"), nullptr);
  EXPECT_EQ(r.getInt("missing", 5), 5);
  EXPECT_THROW(r.getInt("s", 5), DataError) << "a present value of the wrong kind is an error";
  EXPECT_THROW(r.at("s")[0], DataError);
}

TEST(Json, FilesThatCannotBeReadAreErrorsToo) {
  try {
    // The first argument is the path to open, the second the name that errors show.
    JsonDocument::parseFile("/nonexistent/dir/x.json", "x.json");
    FAIL();
  } catch (const DataError& e) {
    EXPECT_THAT(e.what(), HasSubstr("x.json: file not found"));
  }
  // A byte-order mark is skipped and positions still count from the file's start.
  JsonDocument d = JsonDocument::parse("\xEF\xBB\xBF{\"a\": [true]}", "bom.json");
  EXPECT_TRUE(d.root().at("a")[0].asBool());
}

}  // namespace

TEST(Json, ManyKeysKeepFileOrderAndARepeatedKeyTakesTheLastValueInItsPlace) {
  std::string text = "{";
  // Large enough that comparing each new key with all earlier ones, some five billion comparisons,
  // would make the test crawl.
  constexpr int kKeys = 100000;
  for (int i = 0; i < kKeys; ++i)
    text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
  // Each object has keys of its own: "k5" inside does not touch the outer "k5".
  text += R"("inner": {"k5": 50, "a": 1, "k5": 51}, "k5": -1, "k99998": -2})";
  JsonDocument d = JsonDocument::parse(text, "many.json");
  const auto& members = d.root().members();
  // Only "inner" adds to the count. The second "k5" and "k99998" overwrite the members already
  // there.
  ASSERT_EQ(members.size(), static_cast<size_t>(kKeys + 1));
  EXPECT_EQ(members[5].first, "k5");
  // Index 5 is where "k5" first appeared; the later pair changes its value but does not move it to
  // the end.
  EXPECT_EQ(members[5].second.asInt(), -1);
  EXPECT_EQ(members[kKeys - 2].second.asInt(), -2);
  EXPECT_EQ(members[kKeys - 1].first, "k99999");
  EXPECT_EQ(d.root().at("k12345").asInt(), 12345);
  const JsonNode& inner = d.root().at("inner");
  EXPECT_EQ(inner.members().size(), 2u);
  // The inner repeat gives 51, while the outer "k5" stays -1, so repeats are matched within one
  // object only.
  EXPECT_EQ(inner.at("k5").asInt(), 51);
}
