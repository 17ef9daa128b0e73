// Douse: the game binary.

#include "platform/app/app.h"

int main(int argc, char** argv) {
  eng::GameConfig game;
  game.binary = "douse";
  game.title = "Douse";
  game.firstScene = "PrivacyPolicy";
  return eng::App::main(argc, argv, game);
}
