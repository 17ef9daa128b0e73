// Finding the program that opens web pages, and the address of a local page.

#include "platform/app/web_page.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(WebPage, ProgramsAreFoundOnlyAsExecutableFilesInTheSearchPath) {
  fs::path root = fs::temp_directory_path() / ("douse-find-program-" + std::to_string(::getpid()));
  fs::remove_all(root);
  for (const char* d : {"a", "b", "c/opener"}) fs::create_directories(root / d);
  std::ofstream(root / "a" / "opener") << "not executable";
  std::ofstream(root / "b" / "opener") << "#!/bin/sh\n";
  ::chmod((root / "b" / "opener").c_str(), 0755);
  const std::string a = (root / "a").string(), b = (root / "b").string(), c = (root / "c").string();
  const struct {
    std::string path;
    fs::path found;
  } cases[] = {
      {a + ":" + b, root / "b" / "opener"},
      {c + ":" + b, root / "b" / "opener"},  // a folder of that name is no program
      {a, ""},
      {"", ""},
      {"::" + a + ":", ""},
  };
  for (const auto& k : cases) EXPECT_EQ(eng::findProgram("opener", k.path), k.found) << k.path;
  fs::remove_all(root);
}

TEST(WebPage, FileAddressesEscapeWhatAnAddressCannotHold) {
  EXPECT_EQ(eng::fileAddress("/usr/share/douse/Privacy/privacy.html"),
            "file:///usr/share/douse/Privacy/privacy.html");
  EXPECT_EQ(eng::fileAddress("/tmp/my games/a#b%c/p.html"),
            "file:///tmp/my%20games/a%23b%25c/p.html");
  EXPECT_EQ(eng::fileAddress("/opt/x/../douse/p.html"), "file:///opt/douse/p.html");
}

}  // namespace
