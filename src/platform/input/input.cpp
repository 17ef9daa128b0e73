/*
 * Queues injected pointer and back events and turns them into per-frame state once a frame, in the
 * engine's input phase. The first call to Input creates the service that holds the state and adds
 * the hook, so an engine must be running by then.
 */
#include "platform/input/input.h"

#include "platform/engine.h"

namespace eng {

void InputState::beginFrame() {
  // The press, release and back flags last one frame, while the position and pointerHeld carry
  // over.
  pointerDown = false;
  pointerUp = false;
  backDown = false;
  for (const Event& e : queued) {
    switch (e.kind) {
      case EventKind::PointerDown:
        pointerDown = true;
        pointerHeld = true;
        pointerPosition = e.position;
        break;
      case EventKind::PointerMove:
        pointerPosition = e.position;
        break;
      case EventKind::PointerUp:
        // A release without a press before it is not reported, though it still moves the pointer.
        if (pointerHeld) pointerUp = true;
        pointerHeld = false;
        pointerPosition = e.position;
        break;
      case EventKind::Back:
        backDown = true;
        break;
    }
  }
  queued.clear();
}

namespace {
// The engine's input: events queued since the last frame take effect in the input phase,
// after the begin-frame hooks that script input.
struct InputService : EngineService {
  explicit InputService(Engine& engine) {
    engine.addHook(Engine::Phase::Input, [this] { state.beginFrame(); });
  }
  InputState state;
};

InputState& in() {
  return Engine::get().service<InputService>().state;
}
}  // namespace

bool Input::pointerDown() {
  return in().pointerDown;
}
bool Input::pointerHeld() {
  // A tap pressed and released in one frame has already cleared pointerHeld; pointerDown keeps it
  // held for that frame.
  return in().pointerHeld || in().pointerDown;
}
bool Input::pointerUp() {
  return in().pointerUp;
}
Vec2 Input::pointerPosition() {
  return in().pointerPosition;
}
bool Input::backDown() {
  return in().backDown;
}

void Input::injectPointerDown(Vec2 p) {
  in().queued.push_back({InputState::EventKind::PointerDown, p});
}
void Input::injectPointerMove(Vec2 p) {
  in().queued.push_back({InputState::EventKind::PointerMove, p});
}
void Input::injectPointerUp(Vec2 p) {
  in().queued.push_back({InputState::EventKind::PointerUp, p});
}
void Input::injectBack() {
  in().queued.push_back({InputState::EventKind::Back, {}});
}

}  // namespace eng
