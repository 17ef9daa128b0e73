#include "game/game.h"

#include "platform/app/script_probes.h"
#include "platform/engine.h"
#include "platform/render/sprite.h"
#include "ui/dialog_controller.h"

namespace douse {

void startGame() {
  // Back to front. UI canvases in front of the camera sort among these by their order.
  eng::SortingLayers::set({"Background", "Default", "Level", "Man", "Effects", "UI"});
  // Scripts ask which dialog is on top by its kind's name.
  eng::Engine::get().service<eng::ScriptProbes>().topDialog = [] {
    DialogController* dc = DialogController::instance.get();
    Dialog* d = dc ? dc->current.get() : nullptr;
    return d && !d->isClosing() ? std::string(dialogTypeName(d->dialogType)) : std::string();
  };
}

}  // namespace douse
