#pragma once
// Easing curves: pure functions that map the progress of a tween (0..1) to how far along its
// value is. Every curve starts at 0 and ends at 1; Back and Elastic overshoot in between.

namespace eng {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,  // the default of every new tween (sequences and shakes excepted)
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// The eased progress at `t`. `t` is clamped to 0..1, so the ends are exactly 0 and 1.
float ease(Ease e, float t);

}  // namespace eng
