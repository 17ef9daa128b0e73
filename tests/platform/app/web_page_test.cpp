// Finding the program that opens web pages, and the address of a local page.

#include "platform/app/web_page.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/log.h"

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

// xdg-open stands in as a script on a PATH of its own: what it exits with is what the
// caller hears, and the address reaches it as its argument.
TEST(WebPage, TheOpenersStatusDecidesWhetherThePageOpened) {
  fs::path dir = fs::temp_directory_path() / ("douse-opener-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const char* before = std::getenv("PATH");
  const std::string saved = before ? before : "";
  // Only the test's folder: the machine may have an xdg-open of its own.
  ::setenv("PATH", dir.string().c_str(), 1);
  auto opener = [&](int status) {
    std::ofstream(dir / "xdg-open")
        << "#!/bin/sh\necho \"$1\" > \"" << (dir / "got").string() << "\"\nexit " << status << "\n";
    ::chmod((dir / "xdg-open").c_str(), 0755);
  };
  std::string got;
  auto received = [&] {
    std::ifstream in(dir / "got");
    std::getline(in, got);
    return got;
  };

  EXPECT_FALSE(eng::canOpenWebPages()) << "no xdg-open on this PATH";
  opener(0);
  EXPECT_TRUE(eng::canOpenWebPages());
  EXPECT_TRUE(eng::openWebPage("https://douse.example/p?a=1&b=2", "the page"));
  EXPECT_EQ(received(), "https://douse.example/p?a=1&b=2");
  {
    eng::LogCapture logs;
    opener(3);  // xdg-open's "no method available": no browser
    EXPECT_FALSE(eng::openWebPage("https://douse.example/p", "the page"));
    EXPECT_TRUE(logs.contains("the page did not open", eng::LogLevel::Warning)) << logs.all();
    EXPECT_TRUE(logs.contains("status 3")) << logs.all();
  }
  if (before)
    ::setenv("PATH", saved.c_str(), 1);
  else
    ::unsetenv("PATH");
  fs::remove_all(dir);
}

}  // namespace
