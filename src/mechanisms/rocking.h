#pragma once
// A spawner that drops waves of rocks for ever; each rock goes 3 s after it appears.

#include "platform/scene/component.h"
#include "platform/scene/template_ref.h"

namespace douse {

class Rocking : public eng::Component {
 public:
  eng::TemplateRef rock;
  int waveCount = 3;   // rocks per wave
  float interval = 1;  // seconds between waves

  static constexpr float kRockGap = 0.3f;       // seconds between the rocks of a wave
  static constexpr float kRockLifetime = 3.0f;  // seconds a rock lives

  eng::Routine rockFall();

  void start() override;
  static void reflect(eng::TypeBuilder<Rocking>& t);
};

}  // namespace douse
