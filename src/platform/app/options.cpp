/*
 * Turns the argument list into an Options value, holds the game's own flags for the whole process
 * and writes the help text. Parsing acts on nothing and stores nothing globally: it fills the
 * result or throws std::invalid_argument, and App::main does the rest. The flags it collects can
 * be queried only after setGameFlags() has been given them. The engine's own options are matched
 * first, then the game's commands, then its flags, so a game cannot redefine a built-in option.
 */
#include "platform/app/options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/app/bench.h"

namespace eng {

namespace {
std::vector<std::string>& givenGameFlags() {
  static std::vector<std::string> f;
  return f;
}
std::map<std::string, std::string>& givenGameFlagValues() {
  static std::map<std::string, std::string> v;
  return v;
}
}  // namespace

const GameCommand* findCommand(const GameConfig& game, const std::string& name) {
  for (const GameCommand& c : game.commands)
    if (c.name == name) return &c;
  return nullptr;
}

// Names are compared as they were typed, leading dashes included. Before setGameFlags() is called
// no flag is set.
bool hasGameFlag(const std::string& name) {
  for (const auto& f : givenGameFlags())
    if (f == name) return true;
  return false;
}

// Empty both for a flag that was not given and for one that takes no value; hasGameFlag() tells
// the two apart.
std::string gameFlagValue(const std::string& name) {
  auto it = givenGameFlagValues().find(name);
  return it == givenGameFlagValues().end() ? std::string() : it->second;
}

// Replaces what was stored before rather than adding to it.
void setGameFlags(std::vector<std::string> flags, std::map<std::string, std::string> values) {
  givenGameFlags() = std::move(flags);
  givenGameFlagValues() = std::move(values);
}

// A repeated option such as --scene keeps its last value, while arguments of a benchmark and game
// flags add up in their lists.
Options parseOptions(int argc, const char* const* argv, const GameConfig& game) {
  Options o;
  // Takes `i` by reference, so the loop moves past the value as well. The next word is taken as it
  // stands, even when it begins with dashes; only the end of the line counts as a missing value.
  auto value = [&](int& i, const std::string& flag) -> std::string {
    if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--scene") {
      o.scene = value(i, a);
    } else if (a == "--frames") {
      std::string v = value(i, a);
      char* end = nullptr;
      long long n = std::strtoll(v.c_str(), &end, 10);
      // The empty text needs its own check: strtoll reads it as 0 with nothing left over. In "12x"
      // it stops at the x, so *end is not zero and the value is refused.
      if (v.empty() || *end || n < 0)
        throw std::invalid_argument("--frames needs a whole number >= 0, not \"" + v + "\"");
      o.frames = n;
    } else if (a == "--data-dir") {
      o.dataDir = value(i, a);
    } else if (a == "--assets") {
      o.assetsDir = value(i, a);
    } else if (a == "--script") {
      o.script = value(i, a);
    } else if (a == "--screenshot") {
      o.screenshot = value(i, a);
    } else if (a == "--window") {
      std::string v = value(i, a);
      int w = 0, h = 0;
      char x = 0, rest = 0;
      // The last %c is there to catch trailing text: "450x800" gives three conversions,
      // "450x800px" gives four and is refused, and "450" gives only one. Each side must be from 64
      // to 16384.
      if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') ||
          w < 64 || h < 64 || w > 16384 || h > 16384) {
        throw std::invalid_argument("--window needs a size such as 450x800, not \"" + v + "\"");
      }
      o.windowWidth = w;
      o.windowHeight = h;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--safe-area") {
      std::string v = value(i, a);
      float l, t, r, b;
      char rest = 0;
      // Works like --window: exactly four conversions, so a fifth character such as the comma in
      // "0,80,0,40," is refused. Zero is a valid inset, a negative one is not.
      if (std::sscanf(v.c_str(), "%f,%f,%f,%f%c", &l, &t, &r, &b, &rest) != 4 || l < 0 || t < 0 ||
          r < 0 || b < 0) {
        throw std::invalid_argument(
            "--safe-area needs four insets L,T,R,B in screen pixels, not \"" + v + "\"");
      }
      o.hasSafeArea = true;
      o.safeArea[0] = l;
      o.safeArea[1] = t;
      o.safeArea[2] = r;
      o.safeArea[3] = b;
    } else if (a == "--log-level") {
      std::string v = value(i, a);
      if (v == "debug")
        o.logLevel = LogLevel::Debug;
      else if (v == "info")
        o.logLevel = LogLevel::Info;
      else if (v == "warning")
        o.logLevel = LogLevel::Warning;
      else if (v == "error")
        o.logLevel = LogLevel::Error;
      else
        throw std::invalid_argument("--log-level is debug, info, warning or error, not \"" + v +
                                    "\"");
      // Lets App::main tell a level that was asked for from the default: a game command runs at
      // Error unless one was given.
      o.logLevelGiven = true;
    } else if (a == "--bench") {
      o.bench = value(i, a);
      // Takes words up to the next one that starts with "--". In "--bench NAME 200 -5 --assets
      // DIR" the arguments are 200 and -5, since a single dash does not end the list.
      while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0)
        o.benchArgs.push_back(argv[++i]);
    } else if (const GameCommand* c = findCommand(game, a)) {
      // One command for each run; naming the same one twice is refused too.
      if (!o.command.empty())
        throw std::invalid_argument(a + " cannot be combined with " + o.command);
      o.command = c->name;
      // Ends at the next word starting with "--", as for --bench, so engine options may follow a
      // command's arguments.
      while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0)
        o.commandArgs.push_back(argv[++i]);
    } else {
      const GameFlag* flag = nullptr;
      for (const GameFlag& f : game.flags)
        if (f.name == a) flag = &f;
      if (!flag) throw std::invalid_argument("unknown option \"" + a + "\"");
      o.gameFlags.push_back(a);
      // A non-empty `value` in the game's flag is the placeholder printed by the help, and also
      // what makes the flag take the next word. Given twice, such a flag is listed twice but keeps
      // only the later value.
      if (!flag->value.empty()) o.gameFlagValues[a] = value(i, a);
    }
  }
  return o;
}

std::string helpText(const GameConfig& game) {
  std::ostringstream s;
  s << "Usage: " << game.binary << " [options]\n\n"
    << "Without options the game opens its window and starts.\n\n"
    << "Options:\n"
    << "  --help               show this help and exit\n"
    << "  --version            print the version and exit\n"
    << "  --headless           run without a window on a fixed 1/60 s virtual clock\n"
    << "  --scene NAME         start in scene NAME (default: " << game.firstScene << ")\n"
    << "  --frames N           stop after N frames\n"
    << "  --screenshot FILE    save what the screen shows as a PNG when the run ends\n"
    << "                       (with --frames N: after N frames)\n"
    << "  --window WxH         open the window at this size (default: fit the display);\n"
    << "                       headless, draw a window of this size (default: 720x1280)\n"
    << "  --fullscreen         fill the display\n"
    << "  --safe-area L,T,R,B  pretend the screen has cut-outs: insets in screen pixels\n"
    << "  --data-dir DIR       keep the progress store, cache and log in DIR\n"
    << "                       (default: the per-user data folder)\n"
    << "  --assets DIR         read the shipped resources from DIR\n"
    << "  --script FILE        play the steps of FILE (JSON lines), then exit with 0,\n"
    << "                       or non-zero naming the step that failed\n"
    << "  --log-level LEVEL    debug, info, warning or error: the least level printed to\n"
    << "                       stderr (debug adds tuning lines such as each glass hit)\n"
    << "                       (default: warning; the log file always gets every line)\n"
    << "  --bench NAME [ARGS]  run a benchmark and print its figures:\n";
  // Already in order of name, because registerBench() sorts the list each time it adds to it.
  for (const BenchInfo& b : benches())
    s << "                         " << b.name << ": " << b.description << "\n";
  for (const GameFlag& f : game.flags) {
    std::string name = "  " + f.name + (f.value.empty() ? "" : " " + f.value);
    // Starts the help text at column 23, or one space after a longer name: an 11-character name is
    // padded to 23, a 30-character one to 31.
    name.resize(std::max<size_t>(name.size() + 1, 23), ' ');
    s << name << f.help << "\n";
  }
  for (const GameCommand& c : game.commands) {
    std::string name = "  " + c.name + (c.args.empty() ? "" : " " + c.args);
    // Up to 22 characters leave room for at least one space before column 23. A longer name ends
    // its line, and 23 spaces then indent the help below it: 30 characters become 31 with the line
    // break and 54 with the indent.
    if (name.size() > 22) name += "\n";  // the help goes on a line of its own
    name.resize(name.back() == '\n' ? name.size() + 23 : 23, ' ');
    s << name << c.help << "\n";
  }
  // This is fixed text, not built from ScriptRunner, so it has to be edited by hand when the steps
  // change.
  s << "\nScript steps, one JSON object per line (lines starting with # are comments):\n"
    << "  {\"do\":\"tap\",\"at\":[x,y]}              tap a screen point (game pixels,\n"
    << "                                       origin bottom-left, y up)\n"
    << "  {\"do\":\"tap\",\"object\":\"Canvas/Play\"}   tap the object at that scene path\n"
    << "  {\"do\":\"drag\",\"from\":[x,y],\"to\":[x,y],\"seconds\":0.5}\n"
    << "  {\"do\":\"back\"}                        press the back key\n"
    << "  {\"do\":\"wait\",\"seconds\":1.5}  or  {\"do\":\"wait\",\"frames\":10}\n"
    << "  {\"do\":\"wait_scene\",\"scene\":\"Home\",\"timeout\":30}\n"
    << "  {\"do\":\"wait_object\",\"object\":\"Canvas/Dialog\",\"timeout\":10}\n"
    << "  {\"do\":\"assert_scene\",\"scene\":\"Home\"}\n"
    << "  {\"do\":\"assert_pref\",\"key\":\"coin\",\"equals\":400}   (a number or a text)\n"
    << "  {\"do\":\"assert_text\",\"object\":\"Canvas/Title\",\"equals\":\"...\"}  (or "
       "\"contains\")\n"
    << "  {\"do\":\"assert_absent\",\"object\":\"Canvas/Dialog\"}  no active object there\n"
    << "  {\"do\":\"assert_dialog\",\"kind\":\"shop\"}   the dialog on top (\"none\": none shows)\n"
    << "  {\"do\":\"assert_log\",\"contains\":\"...\",\"level\":\"error\"}  a line logged\n"
    << "                                       since the start, at that level or above\n"
    << "                                       (info, warning or error; default info)\n"
    << "  {\"do\":\"screenshot\",\"file\":\"shot.png\"}\n"
    << "  {\"do\":\"log\",\"text\":\"...\"}  a line \"script: ...\" in the log; with\n"
    << "                                       \"object\":\"Canvas/Button\", \" at X,Y\" after\n"
    << "                                       it: where a tap on it would land, in screen\n"
    << "                                       pixels from the bottom left (for a driver\n"
    << "                                       outside the game, a browser test say)\n"
    << "An error-level log line fails the run at the step that last ran, unless that step\n"
    << "has \"allow_errors\": true.\n"
    << "\nIn the window, a click is a tap, Escape is the back key, F11 switches full screen and\n"
       "F12 saves a screenshot into the data folder.\n";
  return s.str();
}

}  // namespace eng
