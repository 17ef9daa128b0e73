// The tappable yellow marks the level's tappable parts (and earned stars) and nothing else:
// no picture or text colour of the HUD, the dialogs, the ads or the menus may use it, or a
// player would read a button, a coin or a decoration as a part of the level to tap.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/data/json.h"

namespace douse {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = DOUSE_SOURCE_ASSETS;
// The tappable yellow with its shade and its light (tools/art/level_kit.py, fall_tiles.py).
const std::vector<std::string> kTappableYellows = {"#ffc83d", "#e0a820", "#ffe08a"};

bool hasTappableYellow(const std::string& lowered) {
  for (const std::string& y : kTappableYellows)
    if (lowered.find(y) != std::string::npos) return true;
  return false;
}

// Pictures allowed the yellow: the earned stars (ART.md's "stars on"), and the hint notice,
// which shows what a tappable part looks like.
const std::set<std::string> kAllowed = {"UI/star_on", "UI/star_small_on", "Hints/Art/notice"};

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::vector<fs::path> interfaceFiles() {
  std::vector<fs::path> files;
  for (const char* dir : {"Dialogs", "Ads", "Menus"})
    for (const auto& e : fs::recursive_directory_iterator(kAssets / dir))
      if (e.path().extension() == ".json") files.push_back(e.path());
  for (const char* file : {"Templates/Level/Hud.json", "Templates/Level/HintButton.json",
                           "Scenes/Home.json", "Scenes/Section.json"})
    files.push_back(kAssets / file);
  return files;
}

// Every string in the file that names an SVG picture, or is a colour, and uses the yellow.
std::vector<std::string> yellowUses(const fs::path& file) {
  std::vector<std::string> found;
  eng::JsonDocument doc = eng::JsonDocument::parseFile(file);
  std::function<void(const eng::JsonNode&)> walk = [&](const eng::JsonNode& n) {
    if (n.isString()) {
      const std::string& v = n.asString();
      if (v.size() == 7 && v[0] == '#' && hasTappableYellow(lower(v))) {
        found.push_back("colour " + v);
      } else if (!v.empty() && v.size() < 200 && !kAllowed.count(v)) {
        fs::path svg = kAssets / (v + ".svg");
        std::error_code ec;
        if (fs::is_regular_file(svg, ec) && hasTappableYellow(lower(eng::readTextFile(svg))))
          found.push_back("picture " + v);
      }
    } else if (n.isArray()) {
      for (const eng::JsonNode& i : n.items()) walk(i);
    } else if (n.isObject()) {
      for (const auto& [key, value] : n.members()) walk(value);
    }
  };
  walk(doc.root());
  return found;
}

TEST(InterfaceColours, NoInterfacePictureOrTextUsesTheTappableYellow) {
  std::vector<fs::path> files = interfaceFiles();
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    SCOPED_TRACE(fs::relative(file, kAssets).string());
    ASSERT_TRUE(fs::is_regular_file(file));
    for (const std::string& use : yellowUses(file)) ADD_FAILURE() << use;
  }
}

// The check itself: the HUD's pause picture passes, a level's tappable block would not.
TEST(InterfaceColours, TheCheckSeesALevelTappablePicture) {
  fs::path dir = fs::temp_directory_path() / "douse_interface_colours";
  fs::create_directories(dir);
  fs::path file = dir / "Hud.json";
  {
    std::FILE* f = std::fopen(file.string().c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(R"({"a": {"sprite": "UI/round_pause"}, "b": [{"sprite": "Level/tap_block"}],
                   "c": {"color": "#FFC83D", "outlineColor": "#1F2430"}, "d": {"sprite": "UI/star_on"}})",
               f);
    std::fclose(f);
  }
  EXPECT_EQ(yellowUses(file),
            (std::vector<std::string>{"picture Level/tap_block", "colour #FFC83D"}));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace douse
