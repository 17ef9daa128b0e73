// A picture's size read from its first bytes is the size its full reading gives, for every
// shipped picture; files whose first bytes do not tell are read in full.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/render/image_loader.h"
#include "test_support.h"

using namespace eng;

namespace {

// Checks quickImageSize, which reads a size without decoding the picture, against the slower full
// reading. The first test walks the source assets and needs a quick answer for each .svg and .png,
// equal to the loaded surface's size once rounded up. The second writes small files of its own to
// pin down which ways of stating a size get a quick answer and which are refused.
TEST(ImageSize, TheFirstBytesGiveWhatTheFullReadingGivesForEveryShippedPicture) {
  int checked = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(DOUSE_SOURCE_ASSETS)) {
    std::string ext = e.path().extension().string();
    if (ext != ".svg" && ext != ".png") continue;
    std::string file = e.path().string();
    SCOPED_TRACE(file);
    Vec2 quick;
    ASSERT_TRUE(quickImageSize(file, quick)) << "the shipped art states its size";
    SurfacePtr full = loadImage(file, 1);
    ASSERT_NE(full, nullptr);
    // A surface has whole pixels, so a fractional size rounds up: 12.5 wide would load as 13.
    EXPECT_EQ(static_cast<int>(std::ceil(quick.x)), full->w);
    EXPECT_EQ(static_cast<int>(std::ceil(quick.y)), full->h);
    ++checked;
  }
  // An empty or wrong folder would otherwise pass without checking anything.
  EXPECT_GT(checked, 0) << "no pictures found under " << DOUSE_SOURCE_ASSETS;
}

TEST(ImageSize, OtherSizesAreLeftToTheFullReading) {
  testing_support::TempAssets assets;
  struct Case {
    const char* name;
    const char* text;
    bool quick;
    Vec2 size;
  } cases[] = {
      {"plain.svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"/>)",
       true,
       {40, 30}},
      {"px.svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="12.5px" height="8px"/>)",
       true,
       {12.5f, 8}},
      {"viewbox.svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 32"/>)",
       false,
       {64, 32}},
      {"em.svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="2em" height="1em"/>)",
       false,
       {}},
      {"percent.svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="50" viewBox="0 0 9 5"/>)",
       false,
       {}},
      {"broken.png", "not a png at all, but long enough to have a header", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    assets.write(c.name, c.text);
    std::string file = (assets.dir() / c.name).string();
    Vec2 size;
    EXPECT_EQ(quickImageSize(file, size), c.quick);
    // After a refusal the output value is not looked at.
    if (c.quick) {
      EXPECT_EQ(size, c.size);
    }
    // Cases with an empty size state no expected result, so only the refusal is checked for them.
    if (c.size.x > 0) {
      EXPECT_EQ(imageNaturalSize(file), c.size) << "the same either way";
    }
  }
}

}  // namespace
