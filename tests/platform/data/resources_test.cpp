// Resource paths stay inside the assets folder.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/data/resources.h"
#include "test_support.h"

using namespace eng;

namespace {

TEST(Resources, PathsThatWouldLeaveTheAssetsAreRefused) {
  // Besides absolute paths and "..", the list has forms that stay inside but are not plain names
  // joined by single slashes: "a/./b", "a//b", "a/".
  for (const char* bad :
       {"", "/etc/passwd", "../x", "a/../../x", "a/./b", "a//b", "C:/x", "a\\b", "a/"})
    EXPECT_FALSE(Resources::isSafePath(bad)) << bad;
  // A dot within a name is allowed; only whole "." and ".." parts are refused.
  for (const char* good : {"LevelConfig/sectionConfig", "Audio/boom", "Man/man0/head", "a.b"})
    EXPECT_TRUE(Resources::isSafePath(good)) << good;
}

TEST(Resources, LookupTriesExtensionsAndRefusesLinksOutward) {
  testing_support::TempAssets assets;
  assets.write("Texts/hello.txt", "hi");
  assets.write("Texts/data.json", "{}");
  // The name without an extension finds the .txt file, and "Texts/data" below finds a .json one in
  // the same way.
  EXPECT_EQ(Resources::readText("Texts/hello"), "hi");
  EXPECT_EQ(Resources::readText("Texts/hello.txt"), "hi");
  EXPECT_EQ(Resources::readText("Texts/data"), "{}");
  EXPECT_FALSE(Resources::readText("Texts/none").has_value());
  EXPECT_FALSE(Resources::readText("../outside").has_value());
  // Placed beside the assets folder, so the file exists and can be read, and only the rule about
  // links can refuse it.
  std::string outside = (assets.dir().parent_path() / "douse-outside-secret.txt").string();
  { std::ofstream(outside) << "secret"; }
  std::filesystem::create_symlink(outside, assets.dir() / "Texts" / "link.txt");
  EXPECT_FALSE(Resources::readText("Texts/link").has_value())
      << "a link that leaves the folder is refused";
  std::filesystem::path outsideDir = assets.dir().parent_path() / "douse-outside-dir";
  std::filesystem::create_directories(outsideDir);
  { std::ofstream(outsideDir / "secret.txt") << "secret"; }
  // Here the file itself is no link; a folder above it is, so checking the last part alone would
  // miss it.
  std::filesystem::create_directory_symlink(outsideDir, assets.dir() / "Linked");
  EXPECT_FALSE(Resources::readText("Linked/secret").has_value())
      << "so is a file under a linked folder that leaves it";
  std::filesystem::create_symlink(assets.dir() / "Texts" / "hello.txt",
                                  assets.dir() / "Texts" / "alias.txt");
  EXPECT_EQ(Resources::readText("Texts/alias"), "hi") << "a link that stays inside is followed";
  // These lie outside the temporary assets folder and are removed separately.
  std::filesystem::remove(outside);
  std::filesystem::remove_all(outsideDir);
}

}  // namespace
