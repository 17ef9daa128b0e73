/*
 * Loads each listed scene in every language the localization manager names, then opens each dialog
 * type over a demo scene, and measures the laid-out texts against their boxes. checkTextsCommand
 * sets up a throwaway data folder and store, and checkTexts then creates the engine and drives the
 * frames. Checker carries the findings across all languages, so the closing totals and the exit
 * code cover the whole run.
 */
#include "game/text_check.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <set>

#include "game/game.h"
#include "platform/audio/audio.h"
#include "platform/data/paths.h"
#include "platform/data/prefs_store.h"
#include "platform/engine.h"
#include "platform/scene/find.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/text/utf8.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/dialog_controller.h"
#include "ui/localization_manager.h"
#include "ui/localization_text.h"

namespace douse {
namespace {

// The screens whose texts are set by key; the dialogs open over the dialogs demo.
const char* const kScenes[] = {"PrivacyPolicy", "Loader", "Home", "Section", "Level", "fall_1"};

struct Checker {
  eng::Engine& engine;
  std::ostream& out;
  std::set<std::string> texts;     // path and key of every text checked
  std::set<std::string> reported;  // a text shown on several screens is reported once
  int problems = 0;

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(1.0 / 60.0);
  }

  // The language is part of the remembered line, so the same fault in two languages counts as two
  // problems, while a repeat within one language is dropped.
  void report(const std::string& lan, const std::string& where, const std::string& what) {
    if (!reported.insert(lan + " " + where + ": " + what).second) return;
    ++problems;
    out << lan << " " << where << ": " << what << "\n";
  }

  void checkAll(const std::string& lan) {
    for (LocalizationText* lt : eng::findObjectsOfType<LocalizationText>(false)) {
      eng::GameObject* o = lt->gameObject();
      auto* text = o->getComponent<eng::Text>();
      if (!text || lt->key.empty() || text->text.empty()) continue;
      std::string where = o->path() + " [" + lt->key + "]";
      // The entry leaves out the language, so the final total counts distinct texts, not texts
      // times languages.
      texts.insert(where);
      check(lan, where, *text);
    }
  }

  void check(const std::string& lan, const std::string& where, eng::Text& text) {
    const eng::TextLayout& lay = text.layout(1);
    eng::Vec2 box = eng::RectTransform::on(text.gameObject()).size();
    if (lay.truncated) report(lan, where, "drops what does not fit (\"" + text.text + "\")");
    // One pixel of slack absorbs rounding: in a box 300 wide, a width of 301 passes and 302 is
    // reported.
    if (lay.width > box.x + 1)
      report(lan, where,
             "overflows its box: " + std::to_string(lay.width) + " px wide in " +
                 std::to_string(static_cast<int>(box.x)) + " (\"" + text.text + "\")");
    // Height counts only where the text may run past its box; a truncated layout has already been
    // reported above.
    if (!lay.truncated && text.verticalOverflow == eng::VerticalOverflow::Overflow &&
        lay.height > box.y + 1)
      report(lan, where,
             "overflows its box: " + std::to_string(lay.height) + " px tall in " +
                 std::to_string(static_cast<int>(box.y)) + " (\"" + text.text + "\")");
    if (lay.brokeWords) report(lan, where, "breaks a word (\"" + text.text + "\")");
    if (lay.lines.size() > 1) {
      for (const eng::TextLine& line : lay.lines) {
        // A line may be split into several runs, so they are joined and trimmed before its
        // characters are counted.
        std::string s;
        for (const eng::TextRun& r : line.runs) s += r.text;
        while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
        while (!s.empty() && s.front() == ' ') s.erase(0, 1);
        // Counts code points, not bytes: a lone Chinese character takes three bytes in UTF-8 but
        // decodes to one. The first such line is enough for a text.
        if (eng::utf8::decode(s).size() == 1) {
          report(lan, where, "leaves \"" + s + "\" alone on a line (\"" + text.text + "\")");
          break;
        }
      }
    }
    float shown = text.shownFontSize(1);
    // Exactly 24 passes; 23.6 is reported and printed as 23, since the cast cuts the fraction.
    if (shown < kLegibleFloor)
      report(lan, where,
             "shrinks to " + std::to_string(static_cast<int>(shown)) + " px, below " +
                 std::to_string(static_cast<int>(kLegibleFloor)) + " (\"" + text.text + "\")");
  }
};

}  // namespace

int checkTexts(std::ostream& out) {
  eng::Audio::setSilent(true);
  eng::Engine engine;
  startGame();
  Checker c{engine, out, {}, {}, 0};
  auto& loc = LocalizationManager::Instance();
  const auto languages = loc.languageName();
  for (const auto& [lan, name] : languages) {
    loc.setLanguage(lan);
    for (const char* scene : kScenes) {
      if (!eng::SceneManager::loadScene(scene)) continue;
      engine.world().endFrame();
      // A second and a half of game time before the texts are measured.
      c.frames(90);
      c.checkAll(lan);
    }
    if (!eng::SceneManager::loadScene("DialogsDemo")) continue;
    engine.world().endFrame();
    c.frames(5);
    DialogController* dc = DialogController::instance.get();
    for (int k = 0; dc && k < kDialogTypeCount; ++k) {
      auto type = static_cast<DialogType>(k);
      eng::Ref<Dialog> d = dc->GetDialog(type, "");
      if (!d) continue;
      dc->ShowDialog(d.get(), DialogShow::REPLACE_CURRENT);
      c.frames(90);
      c.checkAll(lan);
      // Closing one dialog may leave another current, so this goes on until none is left for the
      // next type.
      while (Dialog* top = dc->current.get()) {
        top->Close();
        c.frames(30);
        // A dialog still current 30 frames after Close would otherwise keep this loop running
        // forever.
        if (dc->current.get() == top) break;
      }
    }
  }
  out << "checked " << c.texts.size() << " texts in " << languages.size()
      << " languages: " << c.problems << " problems\n";
  return c.problems == 0 ? 0 : 1;
}

int checkTextsCommand(const std::vector<std::string>&) {
  // Nothing of the player's data folder is read or written.
  std::error_code ec;
  // The process id keeps runs going at the same time in separate folders.
  auto dir = std::filesystem::temp_directory_path() / ("douse-texts-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir, ec);
  eng::Paths::setDataDir(dir);
  eng::PrefsStore::setShared(eng::PrefsStore::open(dir / "progress.db"));
  int rc = checkTexts(std::cout);
  // The engine ended with checkTexts; the shared store is let go before the folder holding its
  // file is deleted.
  eng::PrefsStore::setShared(nullptr);
  std::filesystem::remove_all(dir, ec);
  return rc;
}

}  // namespace douse
