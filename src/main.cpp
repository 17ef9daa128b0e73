// Douse: the game binary.

#include "game/game.h"
#include "platform/app/app.h"
#ifndef __EMSCRIPTEN__
#include "game/text_check.h"
#include "game/verifier.h"
#endif

// Describes the game to the engine in one config object, then hands over control; the engine's
// result becomes the exit code. The developer commands sit behind the same condition as the
// headers that declare their functions, so a web build compiles without either, and a new command
// of that kind needs both guards.
int main(int argc, char** argv) {
  eng::GameConfig game;
  game.binary = "douse";
  game.title = "Douse";
  game.icon = "Icons/douse.svg";
  game.firstScene = "PrivacyPolicy";
  // Each entry holds the flag, its help text and a placeholder for its value; the placeholder is
  // empty for switches such as --offline that take none.
  game.flags = {
      {"--offline", "start without downloading the remote configuration", ""},
      {"--no-ad-video", "the ad platform reports that no rewarded video is ready", ""},
      {"--config-url", "fetch the remote configuration from URL, not from the bucket", "URL"},
      {"--language",
       "show the game in NAME (English, Hindi, German, ...), as if picked in the settings", "NAME"},
      {"--seed", "the seed of --verify-levels' random taps (default 1) and of the game's chances",
       "S"},
      {"--runs", "how many random-tap runs --verify-levels plays per level (default 40)", "R"}};
#ifndef __EMSCRIPTEN__
  // Developers' commands; a web page plays the game only.
  game.commands = {{"--verify-levels", "[NAME ...]",
                    "play every level (or those named) headless and judge it: idle, by its "
                    "hint from the HUD, late, by random taps",
                    douse::verifyLevelsCommand},
                   {"--check-texts", "",
                    "lay out every localized text of every language in the box that shows it "
                    "and list each that does not fit",
                    douse::checkTextsCommand}};
#endif
  game.onStart = douse::startGame;
  return eng::App::main(argc, argv, game);
}
