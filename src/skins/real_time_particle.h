#pragma once
// Keeps the particle system on its object moving in real time while game time is stopped
// (a dialog holds the time scale at 0); while game time runs the system runs by itself.

#include "platform/particles/particle_system.h"
#include "platform/scene/component.h"

namespace douse {

class RealTimeParticle : public eng::Component {
 public:
  float _timeAtLastFrame = 0;  // real seconds since start-up at the last frame
  eng::Ref<eng::ParticleSystem> _particleSystem;
  float _deltaTime = 0;  // real seconds between the last two frames

  void awake() override;
  void update() override;
  static void reflect(eng::TypeBuilder<RealTimeParticle>& t);
};

}  // namespace douse
