#include "core/constants.h"

#include <gtest/gtest.h>

#include <string>

namespace douse {
namespace {

// Scene files carry these exact texts; a changed letter or case silently breaks a rule.
TEST(ConstantsTest, TagsAreTheExactTextsOfTheSceneObjects) {
  namespace Tag = Constants::Tag;
  const std::pair<const char*, const char*> tags[] = {
      {Tag::Tag_Clickable, "clickable"},
      {Tag::Tag_Clickable_movable, "clickable_movable"},
      {Tag::Tag_Man, "Man"},
      {Tag::Tag_RAIN, "rain"},
      {Tag::Tag_Thorn, "thorn"},
      {Tag::Tag_Trigger_dynamic, "trigger_dynamic"},
      {Tag::Tag_Arrow, "arrow"},
      {Tag::Tag_Metal, "metal"},
      {Tag::Tag_Water, "water"},
  };
  for (const auto& [constant, text] : tags) EXPECT_EQ(std::string(constant), text);
}

}  // namespace
}  // namespace douse
