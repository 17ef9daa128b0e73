// Bad data files of every kind the game reads: each gives one clear message naming the file,
// and the game goes on with what it has (the previous scene, the shipped catalogue, English
// texts, the default configuration and settings). A byte-order mark and Windows line ends are
// no fault: such a file reads as it would without them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "config/remote_config.h"
#include "config/settings.h"
#include "core/file_helper.h"
#include "core/path_helper.h"
#include "hints/hint_helper.h"
#include "level/game_fixture.h"
#include "level/level_manager.h"
#include "platform/base/log.h"
#include "platform/data/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_manager.h"
#include "ui/localization_manager.h"

namespace douse {
namespace {

// The lines logged at warning level or above while it lives.
class Problems {
 public:
  Problems() {
    // The callback holds this, so the object must stay where it was built until the destructor
    // takes the sink away.
    sink_ = eng::Log::addSink([this](eng::LogLevel level, std::string_view text) {
      // The text arrives as a view, and emplace_back makes a string of its own from it, so the
      // lines can still be read after the log call has returned.
      if (level >= eng::LogLevel::Warning) lines.emplace_back(text);
    });
  }
  ~Problems() { eng::Log::removeSink(sink_); }
  std::string all() const {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
  }
  std::vector<std::string> lines;

 private:
  int sink_;
};

// One kind of data file: where it is, examples of it, and the reading of it.
struct Kind {
  const char* name;
  std::string file;   // where it is written
  // This can differ from file: the catalogue is written with its .txt ending but looked for in
  // messages without it.
  std::string named;  // how messages name it
  std::string good;   // a small good file
  std::string wrong;  // a file of values of the wrong types
  std::string place;  // the good file with "@" where a value goes (1e400, deep nesting);
                      // empty for a kind without numbers or nesting
  size_t cut;         // where a truncated copy ends
  // Reads the file as the game does; true when what it read is in use (the good content).
  std::function<bool()> read;
};

// One way to spoil or re-encode a file. The text is built from a Kind, so the same table of cases
// serves each kind of file.
struct Case {
  const char* name;
  std::function<std::string(const Kind&)> text;
  bool fault = true;  // false: the file reads as the good one, without a message
};

// The place text must hold an '@': without one, find gives npos and replace throws
// std::out_of_range. The main test therefore skips these cases for a kind whose place is empty.
std::string at(const Kind& k, const std::string& value) {
  std::string s = k.place;
  s.replace(s.find('@'), 1, value);
  return s;
}

// Puts a carriage return before each newline, so "a\nb" becomes "a\r\nb". The input must have bare
// newlines, or the returns would be doubled.
std::string windowsLines(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

class MalformedFiles : public game_testing::GameTest {
 protected:
  MalformedFiles() {
    // The scene to fall back on: tests load it first and then look at whether it is still running.
    assets.write("Scenes/Good.json", R"({"objects": [{"name": "Stays"}]})");
    assets.write("Localization/Text/English.txt", "pause|Paused\nwin|Well done\n");
    // With German as the device language, the German file is the one under test and the English
    // file above supplies the fallback texts.
    LocalizationManager::setDeviceLanguageForTesting("German");
  }
  // The device language and the settings are reached through static calls, so what a test left
  // there would outlast this fixture.
  ~MalformedFiles() override {
    LocalizationManager::setDeviceLanguageForTesting("");
    Settings::reload();
  }

  // Binary mode keeps "\r\n" and NUL bytes exactly as given, and trunc drops what the case before
  // wrote. The stream is a temporary, so the file is closed at the end of the statement, before
  // anything reads it.
  void write(const std::filesystem::path& p, const std::string& text) const {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
  }

  // Each read function runs for good and bad content alike. Expectations inside it must therefore
  // hold in every case, while its return value tells whether the good content is in use. Some of
  // the functions hold this and must not outlive the fixture.
  std::vector<Kind> kinds() {
    // The reader below captures this path by value, because the returned list outlives the local
    // variable.
    const std::string remote = PathHelper::CACHE_REMOTE_CONFIG_FILE();
    return {
        {"scene", "Scenes/Level.json", "Scenes/Level.json",
         R"({"objects": [{"name": "Part", "position": [1, 2], "components": {}}]})"
         "\n",
         R"({"objects": [{"name": 7, "position": "left"}]})",
         R"({"objects": [{"name": "Part", "position": [1, @]}]})", 30,
         [this] {
           // Going back to "Good" first gives a bad file a previous scene to leave running, and
           // keeps a "Level" loaded by an earlier case from passing for a fresh load.
           EXPECT_TRUE(eng::SceneManager::loadScene("Good"));
           frames(1);
           // The result is not checked here, since this same function also reads files that must
           // fail.
           eng::SceneManager::loadScene("Level");
           frames(1);
           EXPECT_NE(eng::SceneManager::activeSceneName(), "") << "a scene is running";
           return eng::SceneManager::activeSceneName() == "Level" &&
                  eng::GameObject::find("Part") != nullptr;
         }},
        {"template", "Templates/Part.json", "Templates/Part.json",
         R"({"name": "Part", "position": [0, 1], "children": [{"name": "Child"}]})"
         "\n",
         R"({"name": "Part", "children": {"name": "Child"}})", R"({"name": "Part", "scale": @})",
         20,
         [] {
           // Without this, a copy cached from an earlier case could answer in place of the file
           // just written.
           eng::SceneBuilder::clearTemplateCache();
           eng::GameObject* made = eng::instantiate(eng::TemplateRef{"Templates/Part"});
           return made && made->findChild("Child") != nullptr;
         }},
        {"hint", "Hints/Release/fall/fall_1.json", "Hints/Release/fall/fall_1.json",
         R"({"hints": [{"time": 1.5, "index": 0}, {"time": 2, "index": 1}]})"
         "\n",
         R"({"hints": [{"time": "soon", "index": 0}, {"time": 2, "index": 1}]})",
         R"({"hints": [{"time": 1.5, "index": 0}, {"time": @, "index": 1}]})", 30,
         [] {
           std::optional<std::string> text =
               eng::Resources::readText(HintHelper::hintResource("fall", "fall_1"));
           // The parser gets only text, so the file name is passed along for its message. It has
           // to match the kind's named field.
           HintBeanList list =
               HintBeanList::parse(text.value_or(""), "Hints/Release/fall/fall_1.json");
           return list.hints.size() == 2;
         }},
        {"catalogue", "LevelConfig/sectionConfig.txt", "LevelConfig/sectionConfig",
         "{\"name\": \"fall\", \"sceneName\": [1, 2]}\n{\"name\": \"fan\", \"sceneName\": [3]}\n",
         "{\"name\": [\"fall\"], \"sceneName\": \"1\"}\n",
         "{\"name\": \"fall\", \"sceneName\": [1, @]}\n", 20,
         [] {
           LevelManager::reload();
           // This and the loop below hold for a bad file too: there must still be sections, each
           // with at least one scene.
           EXPECT_GT(LevelManager::getSectionCount(), 0) << "a catalogue to play from";
           for (int s = 0; s < LevelManager::getSectionCount(); ++s)
             EXPECT_FALSE(LevelManager::getSection(s).sceneName.empty());
           // Two sections with "fan" as the second are the mark of the test's own file.
           return LevelManager::getSectionCount() == 2 && LevelManager::getSection(1).name == "fan";
         }},
        {"language", "Localization/Text/German.txt", "Localization/Text/German",
         "pause|Pause\nwin|Gewonnen\n", "pause\nwin|Gewonnen\n", "", 14,
         [] {
           LocalizationManager& m = LocalizationManager::Instance();
           m.loadLanguage();
           EXPECT_FALSE(m.getLocalizeString("pause").empty()) << "some text for every key";
           // The German text is "Pause" and the English one "Paused", so an exact match tells
           // which file the text came from.
           return m.getLocalizeString("pause") == "Pause";
         }},
        {"remote configuration", remote, remote, "{\"max_drag\": 44, \"timeGold_count\": 3}\n",
         R"({"max_drag": "far", "timeGold_count": 3})", "{\"max_drag\": @}\n", 20,
         [remote] {
           RemoteConfig c =
               RemoteConfig::parse(FileHelper::readAllText(remote).value_or(""), remote);
           return c.max_drag == 44;
         }},
        {"settings", "Settings/settings.json", "Settings/settings.json",
         "{\"remoteConfigBucket\": \"\", \"speed\": 2}\n", R"({"speed": [2]})", "{\"speed\": @}\n",
         20,
         [] {
           Settings::reload();
           // The fallback 0 differs from the 2 in the good file, so a missing value cannot pass as
           // a read one.
           return Settings::getInt("speed", 0) == 2;
         }},
    };
  }
};

TEST_F(MalformedFiles, EachBadFileIsOneMessageNamingItAndTheGameGoesOn) {
  // Truncated copies must end inside an entry. Cut at 14, the language file ends in "wi", a line
  // without its '|'; cut at 12, it would end cleanly after the first line and show no fault.
  const std::vector<Case> cases = {
      {"truncated", [](const Kind& k) { return k.good.substr(0, k.cut); }},
      {"wrong types", [](const Kind& k) { return k.wrong; }},
      {"number past the double range", [](const Kind& k) { return at(k, "1e400"); }},
      {"deep nesting",
       [](const Kind& k) { return at(k, std::string(100, '[') + std::string(100, ']')); }},
      {"5 MiB", [](const Kind& k) { return k.good + std::string(5u << 20, ' ') + "x\n"; }},
      {"empty", [](const Kind&) { return std::string(); }},
      {"NUL bytes",
       [](const Kind& k) {
         std::string s = k.good;
         // The length 2 is needed: built from the literal alone, the string would stop at the
         // first NUL and be empty.
         s.insert(s.size() / 2, std::string("\0\0", 2));
         return s;
       }},
      {"byte-order mark", [](const Kind& k) { return "\xEF\xBB\xBF" + k.good; }, false},
      {"Windows line ends", [](const Kind& k) { return windowsLines(k.good); }, false},
  };
  for (const Kind& k : kinds()) {
    // A relative path is placed under the test's assets folder; an absolute one is used as it
    // stands.
    const std::filesystem::path file = std::filesystem::path(k.file).is_absolute()
                                           ? std::filesystem::path(k.file)
                                           : assets.dir() / k.file;
    write(file, k.good);
    {
      // The good file has to read without a message first, or the results for its spoiled copies
      // would prove nothing. The block ends this listener before the cases start their own.
      Problems quiet;
      EXPECT_TRUE(k.read()) << k.name << ": the good file reads";
      EXPECT_EQ(quiet.all(), "") << k.name;
    }
    for (const Case& c : cases) {
      // The names are char pointers, so one side is made a std::string to compare the characters
      // and not the addresses.
      const bool needsValues = c.name == std::string("number past the double range") ||
                               c.name == std::string("deep nesting");
      if (needsValues && k.place.empty()) continue;  // a language file is plain lines
      SCOPED_TRACE(std::string(k.name) + ", " + c.name);
      write(file, c.text(k));
      Problems problems;
      // For a faulty file this result is not judged. The message counts below and the expectations
      // inside read decide.
      const bool inUse = k.read();
      int naming = 0;
      // Adds 0 or 1 for each line, so a message that names the file twice still counts once.
      for (const std::string& line : problems.lines)
        naming += line.find(k.named) != std::string::npos;
      if (c.fault) {
        EXPECT_EQ(naming, 1) << "one message naming the file:\n" << problems.all();
        // Together with the count above, this rules out a second message that does not name the
        // file.
        EXPECT_EQ(problems.lines.size(), 1u) << problems.all();
      } else {
        EXPECT_TRUE(inUse) << "reads as the good file";
        EXPECT_EQ(problems.all(), "");
      }
    }
  }
}

TEST_F(MalformedFiles, PathsOutOfTheAssetsFolderAreRefusedByName) {
  std::filesystem::create_directories(assets.dir().parent_path() / "outside");
  // This is a real file beside the assets folder, so a template path resolved from that folder's
  // root would reach it.
  write(assets.dir().parent_path() / "outside" / "secret.json", R"({"objects": []})");
  const struct {
    const char* what;
    std::function<void()> read;
    // Text the single message must contain. For a template named inside a scene, that is the scene
    // file and not the refused path.
    const char* message;
  } cases[] = {
      {"a scene", [] { eng::SceneManager::loadScene("../outside/secret"); }, "../outside/secret"},
      {"a template a scene names",
       [this] {
         assets.write("Scenes/Level.json", R"({"objects": [{"template": "../outside/secret"}]})");
         eng::SceneManager::loadScene("Level");
         frames(1);
       },
       "Scenes/Level.json"},
      {"a template", [] { eng::instantiate(eng::TemplateRef{"../outside/secret"}); },
       "../outside/secret"},
      {"a language", [] { LocalizationManager::Instance().setLanguage("../../outside/secret"); },
       "../../outside/secret"},
  };
  EXPECT_TRUE(eng::SceneManager::loadScene("Good"));
  frames(1);
  assets.write("Localization/Text/German.txt", "pause|Pause\n");
  // Called before any Problems listens, so that whatever it logs on first use is not counted
  // against a case.
  LocalizationManager::Instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Problems problems;
    c.read();
    // Runs a frame while the messages are still being collected, so a scene change asked for by
    // the case would show in the check below.
    frames(1);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Good");
    // An assertion and not an expectation, because the next line reads the first element.
    ASSERT_EQ(problems.lines.size(), 1u) << problems.all();
    EXPECT_NE(problems.lines[0].find(c.message), std::string::npos) << problems.all();
  }
}

}  // namespace
}  // namespace douse
