#pragma once
// The pool that saves the man: the first of his parts to enter wins the level (unless the
// bomb went off first), splashing by how fast he came, and he floats here after. It bobs
// gently, and arrows that fall in splash.

#include "platform/physics/physics_listener.h"
#include "platform/scene/component.h"
#include "platform/scene/template_ref.h"

namespace douse {

class LevelRoot;

class Water : public eng::Component, public eng::PhysicsListener {
 public:
  eng::TemplateRef particleTemplate;  // the splash
  float delay = 0;                    // before the bobbing starts
  eng::Ref<LevelRoot> level;          // set when the level's scene is built
  static constexpr float kBob = 0.2f;
  static constexpr float kBobSeconds = 0.8f;
  /// The speed of a fall in that makes a splash of the template's own size.
  static constexpr float kSplashSpeed = 6;
  /// The splash's scale for a fall in at `speed`: a drop makes a small one, a plunge a big one.
  static float splashScale(float speed);

  void onFail();
  bool failed() const { return failed_; }
  bool finished() const { return finish_; }

  void start() override;
  void onEnable() override;
  void onTriggerEnter2D(eng::Collider2D* other) override;
  static void reflect(eng::TypeBuilder<Water>& t);

 private:
  bool failed_ = false;
  bool finish_ = false;
};

}  // namespace douse
