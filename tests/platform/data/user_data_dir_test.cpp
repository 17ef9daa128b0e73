// The per-user data folder by the XDG rules, and the move out of the older, doubled folder.

#include "platform/data/user_data_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using eng::UserEnvironment;

namespace {

// The cases follow the order of choice: XDG_DATA_HOME, then HOME, then the account's home. An
// empty or relative value passes the choice on to the next.
TEST(UserDataDir, FollowsTheXdgRules) {
  const struct {
    const char* what;
    UserEnvironment env;
    const char* expected;
  } cases[] = {
      {"XDG_DATA_HOME wins", {"/data", "/home/a", "/home/b"}, "/data/douse"},
      {"HOME", {"", "/home/a", "/home/b"}, "/home/a/.local/share/douse"},
      {"a relative XDG_DATA_HOME is ignored", {"rel", "/home/a", ""}, "/home/a/.local/share/douse"},
      {"no HOME: the account's home", {"", "", "/home/b"}, "/home/b/.local/share/douse"},
      {"a relative HOME is ignored", {"", "here", "/home/b"}, "/home/b/.local/share/douse"},
      {"no home at all", {"", "", ""}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::userDataDir("douse", c.env), c.expected) << c.what;
}

// Sets up an old folder holding a saved file, while the new folder does not exist yet.
class OldDataDir : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    root = fs::temp_directory_path() / ("douse-old-dir-" + std::to_string(::getpid()));
    // The two paths differ in the case of one letter, so the old parent "Douse" and the new
    // "douse" are separate folders only where names are case-sensitive.
    old = root / "Douse" / "douse";
    now = root / "douse";
    fs::remove_all(root);
    fs::create_directories(old);
    std::ofstream(old / "progress.db") << "saved";
  }
  void TearDown() override { fs::remove_all(root); }
  static std::string read(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path root, old, now;
};

TEST_F(OldDataDir, IsMovedWithItsProgressWhenTheNewFolderIsNew) {
  EXPECT_EQ(eng::adoptOldDataDir(old, now), now);
  EXPECT_EQ(read(now / "progress.db"), "saved");
  EXPECT_FALSE(fs::exists(root / "Douse")) << "the emptied organisation folder stays behind";
}

TEST_F(OldDataDir, IsLeftAloneWhenTheNewFolderExists) {
  // An existing new folder decides the matter: nothing is merged or overwritten, and both files
  // keep their content.
  fs::create_directories(now);
  std::ofstream(now / "progress.db") << "newer";
  EXPECT_EQ(eng::adoptOldDataDir(old, now), now);
  EXPECT_EQ(read(now / "progress.db"), "newer");
  EXPECT_EQ(read(old / "progress.db"), "saved");
}
}  // namespace
