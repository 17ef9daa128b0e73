#pragma once
// Command-line options of the game binary.

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/log.h"

namespace eng {

/// What the game tells the engine about itself.
/// A flag of the game's own (`--offline`, `--config-url URL`), listed in --help.
struct GameFlag {
  std::string name;  // with the dashes
  std::string help;
  std::string value;  // how its value reads in --help ("URL"); empty: it takes none
};

/// A mode of the game's own that runs instead of a normal start (a check over every level,
/// say). The words after its flag, up to the next option, are its arguments.
struct GameCommand {
  std::string name;  // with the dashes
  std::string args;  // how its arguments read in --help ("[NAME ...]")
  std::string help;
  std::function<int(const std::vector<std::string>& args)> run;  // returns the exit code
};

struct GameConfig {
  std::string binary = "douse";
  std::string title = "Douse";
  std::string icon;        // the window's icon: a square picture under the assets folder
  std::string firstScene;  // the scene a normal start opens
  int width = 720;         // the reference screen the game is laid out for
  int height = 1280;
  std::vector<GameFlag> flags;
  std::vector<GameCommand> commands;
  /// Runs once the engine exists, before the first scene loads (registering settings,
  /// sorting layers, services).
  std::function<void()> onStart;
};

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string scene;
  long long frames = -1;  // stop after this many frames; -1: run on
  std::string dataDir;
  std::string assetsDir;
  std::string script;
  std::string screenshot;  // written when the run ends
  int windowWidth = 0;     // 0: fit the display
  int windowHeight = 0;
  bool fullscreen = false;
  bool hasSafeArea = false;
  float safeArea[4] = {0, 0, 0, 0};  // left, top, right, bottom insets in screen pixels
  std::string bench;
  std::vector<std::string> benchArgs;
  LogLevel logLevel = LogLevel::Warning;  // the terminal shows what needs attention
  bool logLevelGiven = false;
  std::string command;  // a game command to run instead of the game
  std::vector<std::string> commandArgs;
  std::vector<std::string> gameFlags;                 // the game's own flags that were given
  std::map<std::string, std::string> gameFlagValues;  // their values, for those that take one
};

/// Parses argv; throws std::invalid_argument with a message for the user.
Options parseOptions(int argc, const char* const* argv, const GameConfig& game = {});
/// The game command called `name` (with the dashes), or null.
const GameCommand* findCommand(const GameConfig& game, const std::string& name);
/// Whether the running program was given one of the game's own flags.
bool hasGameFlag(const std::string& name);
/// The value given with one of the game's own flags that take one; "" when not given.
std::string gameFlagValue(const std::string& name);
void setGameFlags(std::vector<std::string> flags, std::map<std::string, std::string> values = {});
std::string helpText(const GameConfig& game);

}  // namespace eng
