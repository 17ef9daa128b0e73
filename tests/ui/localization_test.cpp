// Languages: the first language, stepping, the text file format, formatting, scene texts and
// pictures that follow a change, and a check of the shipped language files against every key
// the game asks for.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/pref_manager.h"
#include "platform/app/options.h"
#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/data/paths.h"
#include "platform/data/prefs_store.h"
#include "platform/data/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/text/font_library.h"
#include "platform/text/text_layout.h"
#include "platform/text/utf8.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "test_support.h"
#include "ui/localization_manager.h"
#include "ui/localization_text.h"
#include "ui/text_extension.h"

namespace douse {
namespace {

namespace fs = std::filesystem;
using L = LocalizationManager;

// The order matters: stepping through the languages is expected to follow it, with English first.
// The names also serve as the file names of the shipped texts.
const std::vector<std::string> kLanguages = {"English", "Hindi",   "Portuguese",        "Spanish",
                                             "German",  "French",  "Russian",           "Japanese",
                                             "Korean",  "Chinese", "ChineseTraditional"};

// A fresh progress store and manager per test, on a chosen device language.
class LocalizationTest : public testing_support::EngineTest {
 protected:
  LocalizationTest() {
    // Named after the running test, so that tests do not share a store.
    store_ = eng::Paths::dataDir() /
             (std::string("l10n-") + testing::UnitTest::GetInstance()->current_test_info()->name() +
              ".db");
    // Files left by a run that was cut short would otherwise supply a stored language.
    removeStore();
    eng::PrefsStore::setShared(eng::PrefsStore::open(store_));
    // Set before a test first calls Instance(), since the manager picks its first language from
    // the device when nothing is stored.
    L::setDeviceLanguageForTesting("English");
  }
  ~LocalizationTest() override {
    // The order counts: the restarted engine goes first, then the shared store is let go, and only
    // then are its files deleted. The Han preference is static and would reach the next test if it
    // were not put back.
    restarted_.reset();
    eng::FontLibrary::setPreferredCjk(eng::CjkRegion::SimplifiedChinese);
    eng::PrefsStore::setShared(nullptr);
    removeStore();
  }
  // A fresh start of the game (a new engine): the manager is made again from the store
  // and the device.
  L& restart(const std::string& device) {
    restarted_.reset();
    restarted_.emplace();
    // Has to come before Instance(), which makes the manager for the new engine and has it choose
    // its language there and then.
    L::setDeviceLanguageForTesting(device);
    return L::Instance();
  }

 private:
  // Empty until a test calls restart(), so tests that need only one start do not build a second
  // engine.
  std::optional<eng::Engine> restarted_;
  void removeStore() {
    // The two suffixes are the side files SQLite keeps next to a database in write-ahead mode.
    // Removing a file that is not there is no error, so this also works before the first use.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store_.string() + suffix);
  }
  fs::path store_;
};

// The same, with a scratch assets folder holding the game's font mapping and small tables.
class LocalizationFiles : public LocalizationTest {
 protected:
  LocalizationFiles() {
    // The folder must exist first, because copy_file does not create it.
    fs::create_directories(assets.dir() / "fonts");
    fs::copy_file(fs::path(DOUSE_SOURCE_ASSETS) / "fonts" / "fonts.json",
                  assets.dir() / "fonts" / "fonts.json");
    // Drops what the library may hold from an earlier test, so that the mapping copied above is
    // the one in use.
    eng::FontLibrary::get().reset();
  }
  // This body runs before the assets member is destroyed, so the library lets go of the scratch
  // folder while it is still there.
  ~LocalizationFiles() override { eng::FontLibrary::get().reset(); }
  void table(const std::string& lan, const std::string& text) {
    // The manager reads a table when it loads the language, so a test writes its tables before the
    // first Instance() or the change to that language.
    assets.write("Localization/Text/" + lan + ".txt", text);
  }
  testing_support::TempAssets assets;
};

// --- First language and stepping --------------------------------------------------------

TEST_F(LocalizationTest, StartsInTheDeviceLanguageUntilThePlayerChooses) {
  struct Case {
    const char* device;
    const char* language;
    const char* display;
  };
  // Device names are not always the game's own: ChineseSimplified becomes Chinese. A device
  // language the game lacks, such as Italian, gives English.
  const Case cases[] = {
      {"ChineseSimplified", "Chinese", "简体中文"},
      {"ChineseTraditional", "ChineseTraditional", "繁體中文"},
      {"Italian", "English", "ENGLISH"},
      {"German", "German", "DEUTSCH"},
      {"Japanese", "Japanese", "日本語"},
      {"Hindi", "English", "ENGLISH"},  // Hindi is reached by choosing it only
      {"Unknown", "English", "ENGLISH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    L& m = restart(c.device);
    EXPECT_EQ(m.getLanguage(), c.language);
    EXPECT_EQ(m.getLanguageName(), c.display);
    EXPECT_EQ(PrefManager::getLocalizetion(), "") << "the default is not stored";
  }

  // The first restart stores Korean through setLanguage, and the second reads it back on a French
  // device.
  restart("German").setLanguage("Korean");
  EXPECT_EQ(restart("French").getLanguage(), "Korean") << "a choice wins over the device";

  // A stored language the game does not have falls back to the device's.
  PrefManager::setLocalization("Klingon");
  eng::LogCapture log;
  // The warning comes while the manager is being made, so the capture has to be open before the
  // restart.
  EXPECT_EQ(restart("Spanish").getLanguage(), "Spanish");
  EXPECT_TRUE(log.contains("Klingon", eng::LogLevel::Warning));
}

// --language picks a language as the settings would, Hindi too; a name the game does not
// have is a warning and changes nothing.
TEST_F(LocalizationTest, TheLanguageFlagChoosesAsTheSettingsWould) {
  struct Case {
    const char* flag;
    const char* language;
    const char* stored;
  };
  // Klingon keeps the German of the device and stores nothing, while the two valid names replace
  // the device language and are stored.
  for (const Case& c : {Case{"Hindi", "Hindi", "Hindi"}, Case{"Russian", "Russian", "Russian"},
                        Case{"Klingon", "German", ""}}) {
    SCOPED_TRACE(c.flag);
    // Clears the choice stored by the round before; without it Klingon would be tried over a
    // stored Russian and not over the device's German.
    PrefManager::setLocalization("");
    eng::setGameFlags({"--language"}, {{"--language", c.flag}});
    eng::LogCapture log;
    EXPECT_EQ(restart("German").getLanguage(), c.language);
    EXPECT_EQ(PrefManager::getLocalizetion(), c.stored);
    // Compares two truth values, so it also fails when a valid name causes the warning.
    EXPECT_EQ(log.contains("Klingon", eng::LogLevel::Warning), std::string(c.flag) == "Klingon");
  }
  // The flags are set by a free function and not held by the fixture, so they are cleared here by
  // hand.
  eng::setGameFlags({});
}

TEST_F(LocalizationTest, LocaleCodesNameTheirLanguage) {
  // The codes vary the separator, the case and the suffix after the region. For Chinese a script
  // tag outweighs the region: zh-Hant-HK is traditional, but zh_Hans_HK is simplified. Italian is
  // named although the game has no Italian texts; falling back to English is a later step.
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "German"},
      {"pt-BR", "Portuguese"},
      {"ru_RU@euro", "Russian"},
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh", "ChineseSimplified"},
      {"zh_TW", "ChineseTraditional"},
      {"zh-Hant-HK", "ChineseTraditional"},
      {"zh_Hans_HK", "ChineseSimplified"},
      {"KO_kr", "Korean"},
      {"it_IT", "Italian"},
      {"C", "Unknown"},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(L::languageOfLocale(code), name) << code;
}

TEST_F(LocalizationTest, StepsThroughTheTableInOrderAndWraps) {
  L& m = L::Instance();
  ASSERT_EQ(m.getLanguage(), "English");
  int changes = 0;
  m.onLanguageChanged.connect([&] { ++changes; });

  std::vector<std::string> seen;
  // As many steps as there are languages, so the last one must arrive back at English.
  for (size_t i = 0; i < kLanguages.size(); ++i) {
    m.changeLanguage();
    seen.push_back(m.getLanguage());
    EXPECT_EQ(PrefManager::getLocalizetion(), m.getLanguage()) << "stepping stores the choice";
  }
  // The expected list is the table from its second entry on, followed by English.
  std::vector<std::string> expected(kLanguages.begin() + 1, kLanguages.end());
  expected.push_back("English");  // after ChineseTraditional
  EXPECT_EQ(seen, expected);
  // One signal for each of the eleven steps, and none for anything else.
  EXPECT_EQ(changes, 11);

  m.setLanguage("English");
  EXPECT_EQ(changes, 11) << "the same language again loads nothing";
  eng::LogCapture log;
  // An unknown name must leave the language and the stored choice alone, so a typing mistake
  // cannot wipe out what the player chose.
  m.setLanguage("Klingon");
  EXPECT_EQ(m.getLanguage(), "English");
  EXPECT_EQ(PrefManager::getLocalizetion(), "English");
  EXPECT_TRUE(log.contains("Klingon", eng::LogLevel::Warning));
}

// --- Text files and formatting ----------------------------------------------------------

TEST_F(LocalizationFiles, ReadsKeyBarValueLines) {
  table("English",
        "plain|One\r\n"
        "caret|Tap^here\r"  // a lone carriage return ends a line too
        "bars|first|second|third\n"
        "\n"
        "no bar here\n"
        "spaced key |kept as written\n"
        "plain|Again\n"
        "empty|\n"
        "last|no line end");
  // Opened before the first Instance(), which reads the table and logs its warnings.
  eng::LogCapture log;
  L& m = L::Instance();
  EXPECT_EQ(m.getLocalizeString("plain"), "One") << "a repeated key keeps its first value";
  EXPECT_EQ(m.getLocalizeString("caret"), "Tap\nhere");
  // The value ends at the second bar, and the rest of the line is dropped.
  EXPECT_EQ(m.getLocalizeString("bars"), "first");
  // Keys are not trimmed: the space before the bar belongs to the key, so the same name without it
  // finds nothing.
  EXPECT_EQ(m.getLocalizeString("spaced key "), "kept as written");
  EXPECT_EQ(m.getLocalizeString("spaced key"), "");
  EXPECT_EQ(m.getLocalizeString("last"), "no line end");
  EXPECT_EQ(m.getLocalizeString("no bar here"), "");
  // Line numbers count "\r\n", a lone "\r" and "\n" as one line end each.
  EXPECT_TRUE(log.contains("Localization/Text/English:5: no \"|\"", eng::LogLevel::Warning))
      << log.all();
  EXPECT_TRUE(
      log.contains("Localization/Text/English:7: key \"plain\" repeated", eng::LogLevel::Warning))
      << log.all();
}

TEST_F(LocalizationFiles, AByteOrderMarkIsNotPartOfTheFirstKeyAndAnEmptyFileGivesEnglish) {
  // The fallback texts. They differ from the German ones, so the value of "pause" tells which
  // table was read: "Pause" from the German file, "Paused" from the English one.
  table("English", "pause|Paused\nwin|Well done\n");
  const struct {
    const char* name;
    const char* text;
    const char* pause;  // what the first key reads
    bool warned;
  } cases[] = {
      {"byte-order mark", "\xEF\xBB\xBFpause|Pause\nwin|Gewonnen\n", "Pause", false},
      {"empty", "", "Paused", true},
      {"only blank lines", "\r\n\n\r\n", "Paused", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round overwrites the German file, and the restart below makes a new manager that reads
    // it.
    table("German", c.text);
    eng::LogCapture log;
    L& m = restart("German");
    EXPECT_EQ(m.getLanguage(), "German");
    EXPECT_EQ(m.getLocalizeString("pause"), c.pause);
    EXPECT_FALSE(m.getLocalizeString("win").empty());
    // Compared with the expected flag, so a file that does hold texts must not cause the warning.
    EXPECT_EQ(log.contains("Localization/Text/German: no texts in the file; English texts",
                           eng::LogLevel::Warning),
              c.warned)
        << log.all();
  }
}

TEST_F(LocalizationFiles, FormatsTheArgumentAndGivesEmptyTextForMissingKeys) {
  // In "braces" the doubled braces stand for single ones and are not filled in, while the last {0}
  // is: with 5 the text becomes "{0} is 5".
  table("English", "title|Level {0}\ntwice|{0} of {0}\nbraces|{{0}} is {0}\nplain|No argument\n");
  L& m = L::Instance();
  // A number and a string are both accepted as the argument.
  EXPECT_EQ(m.getLocalizeStringFormat("title", 12), "Level 12");
  EXPECT_EQ(m.getLocalizeStringFormat("title", "7"), "Level 7");
  EXPECT_EQ(m.getLocalizeStringFormat("twice", 3), "3 of 3");
  EXPECT_EQ(m.getLocalizeStringFormat("braces", 5), "{0} is 5");
  // A text without a placeholder comes back unchanged and the argument is ignored.
  EXPECT_EQ(m.getLocalizeStringFormat("plain", 5), "No argument");
  EXPECT_EQ(m.getLocalizeString("missing"), "");
  // A missing key gives empty text even with an argument, so nothing odd such as the bare key
  // appears on screen.
  EXPECT_EQ(m.getLocalizeStringFormat("missing", 4), "");
}

TEST_F(LocalizationFiles, AMissingLanguageFileIsReportedAndTheGameGoesOn) {
  // Only the English table exists, so the change to French has no file to read.
  table("English", "hello|Hello\n");
  L& m = L::Instance();
  eng::LogCapture log;
  m.setLanguage("French");
  EXPECT_TRUE(log.contains("\"Localization/Text/French\" not found; English texts are shown",
                           eng::LogLevel::Error))
      << log.all();
  EXPECT_EQ(m.getLanguage(), "French") << "still the player's choice";
  EXPECT_EQ(m.getLocalizeString("hello"), "Hello");
  // Changing back must still load normally after the failed file.
  m.setLanguage("English");
  EXPECT_EQ(m.getLocalizeString("hello"), "Hello");
}

// --- Scene texts and pictures -----------------------------------------------------------

TEST_F(LocalizationFiles, SceneTextsFollowALanguageChangeWhileCodeSetTextsKeepTheirs) {
  table("English", "title|Two^lines\nbody|Hello\n");
  table("German", "title|Zwei^Zeilen\nbody|Hallo\n");
  // The title starts with another font, so that the check for the display font shows a real
  // change. The body has no LocalizationText and gets its text from code.
  assets.write("Scenes/Menu.json", R"({"objects": [{"name": "Canvas",
      "components": {"Canvas": {}},
      "children": [
        {"name": "Title", "components": {"Text": {"font": "fonts/Arial"},
                                         "LocalizationText": {"key": "title"}}},
        {"name": "Body", "components": {"Text": {}}}]}]})");
  ASSERT_TRUE(eng::SceneManager::loadScene("Menu"));
  frames(1);
  auto* title = eng::GameObject::find("Canvas/Title")->getComponent<eng::Text>();
  auto* body = eng::GameObject::find("Canvas/Body")->getComponent<eng::Text>();
  L& m = L::Instance();
  // This hands over a finished string and not a key, so the text has nothing to look up again when
  // the language changes.
  TextExtension::SetLocalizedText(body, m.getLocalizeString("body"));

  EXPECT_EQ(title->text, "Two\nlines");
  EXPECT_EQ(title->font, "fonts/DIN Alternate Bold") << "localized texts take the display font";
  EXPECT_EQ(title->layout(1).lines.size(), 2u) << "the caret is a line break on screen";
  EXPECT_EQ(body->text, "Hello");

  m.setLanguage("German");
  EXPECT_EQ(title->text, "Zwei\nZeilen") << "scene texts change at once";
  EXPECT_EQ(body->text, "Hello") << "code-set texts change when their screen is built again";

  // A destroyed scene text is no longer called.
  eng::GameObject::destroy(title->gameObject());
  frames(1);
  // Had the destroyed title stayed connected to the change signal, this call would reach into a
  // component that no longer exists.
  m.setLanguage("English");
  EXPECT_EQ(body->text, "Hello");
}

TEST_F(LocalizationFiles, LocalizedPicturesReplaceTheImagesOwn) {
  // A plain rectangle whose width and height become the natural size of the picture, which the
  // size checks below compare.
  auto svg = [](int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\"><rect width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\"/></svg>";
  };
  // Every language used here gets a table, so that missing texts do not add messages of their own
  // to the log.
  for (const char* lan : {"English", "German", "French", "Spanish"}) table(lan, "x|x\n");
  assets.write("Art/banner.svg", svg(50, 50));
  // The German and French copies differ in size from each other and from the image's own 300 by
  // 100, so each size can only come from one of them.
  assets.write("Localization/Image/German/banner.svg", svg(200, 80));
  assets.write("Localization/Image/French/banner.svg", svg(120, 60));
  assets.write("Scenes/Shop.json", R"({"objects": [{"name": "Canvas",
      "components": {"Canvas": {}},
      "children": [{"name": "Banner",
        "components": {"RectTransform": {"sizeDelta": [300, 100]},
                       "Image": {"sprite": "Art/banner"},
                       "LocalizationImage": {"key": "banner"}}}]}]})");
  L& m = L::Instance();
  EXPECT_TRUE(m.getLocalizeSprite("banner").empty()) << "no English copy";
  ASSERT_TRUE(eng::SceneManager::loadScene("Shop"));
  frames(1);
  auto* image = eng::GameObject::find("Canvas/Banner")->getComponent<eng::Image>();
  EXPECT_EQ(image->sprite.path(), "Art/banner");
  // Kept so that the Spanish step can check that the original size comes back.
  const eng::Vec2 own = image->rectTransform().size();

  m.setLanguage("German");
  EXPECT_EQ(m.getLocalizeSprite("banner").path(), "Localization/Image/German/banner");
  EXPECT_EQ(image->sprite.path(), "Localization/Image/German/banner");
  // The image takes the natural size of the localized picture and not the size set in the scene.
  EXPECT_EQ(image->rectTransform().size(), eng::Vec2(200, 80));
  m.setLanguage("French");
  EXPECT_EQ(image->rectTransform().size(), eng::Vec2(120, 60));

  eng::LogCapture log;
  // Spanish has no copy. Coming after French, it shows that both the picture and the size return
  // to the scene's own values and do not stay at the French 120 by 60.
  m.setLanguage("Spanish");
  EXPECT_EQ(image->sprite.path(), "Art/banner") << "not the last language's picture";
  EXPECT_EQ(image->rectTransform().size(), own);
  EXPECT_TRUE(log.contains("Localization/Image/Spanish/banner", eng::LogLevel::Warning));
}

TEST_F(LocalizationTest, HanFormsFollowTheLanguage) {
  // The order is part of the test. English follows Japanese, so the simplified default must be set
  // again and not just left over from the Chinese entry.
  const std::pair<const char*, eng::CjkRegion> cases[] = {
      {"Japanese", eng::CjkRegion::Japanese},
      {"Korean", eng::CjkRegion::Korean},
      {"ChineseTraditional", eng::CjkRegion::TraditionalChinese},
      {"Chinese", eng::CjkRegion::SimplifiedChinese},
      {"Japanese", eng::CjkRegion::Japanese},
      {"English", eng::CjkRegion::SimplifiedChinese},
  };
  for (const auto& [lan, region] : cases) {
    L::Instance().setLanguage(lan);
    EXPECT_EQ(eng::FontLibrary::preferredCjk(), region) << lan;
  }
  // Clears the choice stored by the loop, so that the device language decides after the restart.
  PrefManager::setLocalization("");
  restart("ChineseTraditional");
  EXPECT_EQ(eng::FontLibrary::preferredCjk(), eng::CjkRegion::TraditionalChinese)
      << "the first language sets it too";
}

// --- The shipped language files ---------------------------------------------------------

const fs::path kRoot = fs::path(DOUSE_SOURCE_ASSETS).parent_path();

std::string readFile(const fs::path& p) {
  // Binary mode keeps the bytes and line ends as they are in the file. A file that cannot be
  // opened reads as empty text.
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Where each key was asked for, for the failure messages.
using Keys = std::map<std::string, std::string>;

// Keys that code builds or reads from data rather than writing them out in a call.
Keys fixedKeys() {
  Keys k;
  for (const char* key :
       {"LEVEL_dialog_title", "Level", "time", "Day", "full", "HINT", "SKIP",
        "level_unlock_man_des", "fall", "seesaw", "fan", "catapult", "shower", "sliderA"})
    k[key] = "keys the game's code always asks for";
  // Read through the resources of the engine, so the assets folder must already point at the
  // shipped files when this is called.
  if (auto sections = eng::Resources::readText("LevelConfig/sectionConfig")) {
    std::istringstream lines(*sections);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
      // Blank lines are counted before they are skipped, so that the number in a failure message
      // matches the file.
      ++n;
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      // Each line is a JSON document of its own, so the file cannot be parsed as a whole.
      eng::JsonDocument doc = eng::JsonDocument::parse(line, "LevelConfig/sectionConfig");
      k[doc.root().getString("name", "")] = "LevelConfig/sectionConfig:" + std::to_string(n);
    }
  }
  return k;
}

void scanSources(Keys& keys) {
  // Matches only calls whose first argument is a string literal: getLocalizeStringFormat("title",
  // 12) gives title. A key passed in a variable is not seen, which is why fixedKeys() lists such
  // keys by hand.
  static const std::regex call(
      R"re(getLocalize(?:String|StringFormat|Sprite)\s*\(\s*"((?:[^"\\]|\\.)+)")re");
  for (const auto& e : fs::recursive_directory_iterator(kRoot / "src")) {
    const std::string ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    // The regex iterator points into this string, so it needs a name and must outlive the loop.
    const std::string text = readFile(e.path());
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
      keys[(*it)[1]] = fs::relative(e.path(), kRoot).string();
  }
}

// LocalizationText and LocalizationImage keys anywhere in a scene or template file.
void walk(const eng::JsonNode& n, const std::string& file, Keys& texts, Keys& images) {
  if (n.isArray()) {
    for (const eng::JsonNode& i : n.items()) walk(i, file, texts, images);
    return;
  }
  if (!n.isObject()) return;
  for (const auto& [name, value] : n.members()) {
    // A component name may carry a suffix after '#', which is cut off here. Without one, find
    // returns npos and the whole name is kept.
    const std::string type = name.substr(0, name.find('#'));
    if ((type == "LocalizationText" || type == "LocalizationImage") && value.isObject()) {
      // Stores where the key stands in its file, so that a failure can point at the place. A key
      // used several times keeps the last one.
      if (const eng::JsonNode* key = value.find("key"); key && key->isString())
        (type == "LocalizationText" ? texts : images)[key->asString()] = key->location();
    }
    // Goes on into the value whether or not it matched, so components of nested children are found
    // as well.
    walk(value, file, texts, images);
  }
}

void scanAssets(Keys& texts, Keys& images) {
  for (const auto& e : fs::recursive_directory_iterator(kRoot / "assets")) {
    if (e.path().extension() != ".json") continue;
    const std::string name = fs::relative(e.path(), kRoot).string();
    // A file that does not parse is reported as a failure, and the scan goes on with the next, so
    // one bad file does not hide missing keys in others.
    try {
      eng::JsonDocument doc = eng::JsonDocument::parseFile(e.path(), name);
      walk(doc.root(), name, texts, images);
    } catch (const eng::DataError& err) {
      ADD_FAILURE() << "cannot check " << name << ": " << err.what();
    }
  }
}

// Keys that screens still being built asked for; each must be translated too.
void scanRequests(Keys& keys) {
  std::istringstream lines(readFile(kRoot / "tools/l10n/requested_keys.txt"));
  std::string line;
  for (int n = 1; std::getline(lines, line); ++n) {
    // The counter is in the loop header, so skipped comments and blank lines still count towards
    // the line number.
    if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t\r") == std::string::npos)
      continue;
    // Keeps what stands before the first bar, or the whole line if there is none, and then trims
    // the end: "win_title  | note" gives win_title.
    std::string key = line.substr(0, line.find('|'));
    key.erase(key.find_last_not_of(" \t\r") + 1);
    keys[key] = "tools/l10n/requested_keys.txt:" + std::to_string(n);
  }
}

std::multiset<std::string> placeholders(const std::string& s) {
  static const std::regex p(R"(\{\d+\})");
  // A multiset ignores order but keeps repeats: a translation may move {0} behind {1}, but "{0} of
  // {0}" does not match a text with a single {0}.
  std::multiset<std::string> out;
  for (std::sregex_iterator it(s.begin(), s.end(), p), end; it != end; ++it) out.insert(it->str());
  return out;
}

// Values that are the same in every language: numbers, placeholders and the game's name.
bool languageNeutral(std::string s) {
  // "{0}/{1}" is reduced to "/" and counts as neutral, while "Level {0}" keeps its letters and has
  // to be translated.
  s = std::regex_replace(s, std::regex(R"(\{\d+\}|douse)", std::regex::icase), "");
  // Read as unsigned char, so that bytes of UTF-8 letters compare as 0x80 and above and isalpha
  // gets a value in its range.
  for (unsigned char c : s)
    if (c >= 0x80 || std::isalpha(c)) return false;
  return true;
}

class ShippedTexts : public LocalizationTest {
 protected:
  // The old folder is saved before the body switches to the shipped assets, so the destructor can
  // put it back.
  ShippedTexts() : previous_(eng::Paths::assetsDir()) {
    eng::Paths::setAssetsDir(DOUSE_SOURCE_ASSETS);
    eng::FontLibrary::get().reset();
    for (const std::string& lan : kLanguages) {
      // Loads each language in turn before a test starts, so the tests can compare whole tables
      // without changing the language themselves.
      L::Instance().setLanguage(lan);
      tables_[lan] = load(lan);
    }
  }
  ~ShippedTexts() override {
    eng::FontLibrary::get().reset();
    eng::Paths::setAssetsDir(previous_);
  }
  // Every key of the file through the manager, with nothing logged while it loads.
  std::map<std::string, std::string> load(const std::string& lan) {
    eng::LogCapture log;
    // Loads again explicitly, since setLanguage does nothing for the language already in use, as
    // with English at the start. It also puts the loading inside the log capture.
    L::Instance().loadLanguage();
    EXPECT_FALSE(log.contains("Localization/Text/", eng::LogLevel::Warning)) << lan << ":\n"
                                                                             << log.all();
    std::map<std::string, std::string> t;
    std::istringstream lines(readFile(kRoot / "assets/Localization/Text" / (lan + ".txt")));
    std::string line;
    while (std::getline(lines, line)) {
      size_t bar = line.find('|');
      // The raw file supplies only the names of the keys. The values come from the manager, so
      // they are the texts the game would show. Lines without a bar, or with nothing before it,
      // are passed over.
      if (bar != std::string::npos && bar > 0)
        t[line.substr(0, bar)] = L::Instance().getLocalizeString(line.substr(0, bar));
    }
    return t;
  }
  // By language, then by key.
  std::map<std::string, std::map<std::string, std::string>> tables_;

 private:
  fs::path previous_;
};

TEST_F(ShippedTexts, EveryKeyTheGameAsksForIsInEveryLanguage) {
  // Text keys from all sources share one map. Picture keys from the assets are kept apart, because
  // they are looked up as files and not in the tables.
  Keys keys = fixedKeys(), images;
  scanSources(keys);
  scanAssets(keys, images);
  scanRequests(keys);
  for (const auto& [key, where] : keys) {
    std::string missing;
    // A key that is absent reads as an empty text here, so missing and empty translations are
    // reported alike, in one message for each key.
    for (const std::string& lan : kLanguages)
      if (tables_[lan][key].empty()) missing += " " + lan;
    if (!missing.empty())
      ADD_FAILURE() << "\"" << key << "\" (asked for in " << where
                    << ") has no text in:" << missing;
  }

  for (const auto& [key, where] : images) {
    std::string missing;
    for (const std::string& lan : kLanguages) {
      // getLocalizeSprite answers for the current language only, so each language has to be
      // selected in turn.
      L::Instance().setLanguage(lan);
      if (L::Instance().getLocalizeSprite(key).empty()) missing += " " + lan;
    }
    if (!missing.empty())
      ADD_FAILURE() << "picture \"" << key << "\" (" << where << ") has no copy for:" << missing;
  }
}

TEST_F(ShippedTexts, EveryLanguageHasTheSameKeysTranslatedWithTheirPlaceholders) {
  std::set<std::string> files;
  for (const auto& e : fs::directory_iterator(kRoot / "assets/Localization/Text"))
    files.insert(e.path().filename().string());
  std::set<std::string> expected;
  for (const std::string& lan : kLanguages) expected.insert(lan + ".txt");
  // The sets must be equal, so a stray file fails the test just as a missing one does.
  EXPECT_EQ(files, expected);

  const auto& english = tables_["English"];
  ASSERT_FALSE(english.empty());
  for (const std::string& lan : kLanguages) {
    SCOPED_TRACE(lan);
    const auto& t = tables_[lan];
    // This loop finds keys that English does not have, and the one below finds English keys that
    // this language lacks. Together they require the same set of keys.
    for (const auto& [key, value] : t)
      EXPECT_TRUE(english.count(key)) << "\"" << key << "\" is not an English key";
    if (lan == "English") continue;
    for (const auto& [key, en] : english) {
      auto it = t.find(key);
      if (it == t.end()) {
        ADD_FAILURE() << "\"" << key << "\" missing";
        continue;
      }
      // A text equal to the English one usually means it was never translated; only texts without
      // words of their own may be the same.
      if (it->second == en && !languageNeutral(en))
        ADD_FAILURE() << "\"" << key << "\" is still the English \"" << en << "\"";
      EXPECT_EQ(placeholders(it->second), placeholders(en)) << "\"" << key << "\"";
    }
  }
}

// Every character of every text has a font that draws it (no empty boxes on screen), with
// Han in the forms of its language.
TEST_F(ShippedTexts, EveryTextHasGlyphsInItsLanguage) {
  // The display font that localized texts are given, so the same fallback faces are searched as on
  // screen.
  const char* kFont = "fonts/DIN Alternate Bold";
  for (const std::string& lan : kLanguages) {
    SCOPED_TRACE(lan);
    // Needed before itemize, because the face chosen for Han characters depends on the current
    // language.
    L::Instance().setLanguage(lan);
    for (const auto& [key, value] : tables_[lan]) {
      for (const eng::StyledChar& c : eng::itemize(eng::utf8::decode(value), kFont)) {
        // A line break is never drawn, so it needs no glyph.
        if (c.cp == '\n') continue;
        // The size makes no difference here, since whether a face has a glyph does not depend on
        // it.
        TTF_Font* f = eng::FontLibrary::get().font(c.face, 32);
        ASSERT_NE(f, nullptr) << key;
        EXPECT_NE(TTF_GlyphIsProvided32(f, c.cp), 0)
            << "\"" << key << "\": no glyph for U+" << std::hex << static_cast<uint32_t>(c.cp);
      }
    }
  }
  // Having a glyph is not enough for Han text: a face for another region may hold the same
  // character in a different form. So the face chosen for the first character of a traditional
  // Chinese text is checked by its family name.
  L::Instance().setLanguage("ChineseTraditional");
  int face =
      eng::itemize(eng::utf8::decode(tables_["ChineseTraditional"]["LEVEL_dialog_title"]), kFont)
          .at(0)
          .face;
  EXPECT_STREQ(TTF_FontFaceFamilyName(eng::FontLibrary::get().font(face, 32)), "Noto Sans CJK TC");
}

}  // namespace
}  // namespace douse
