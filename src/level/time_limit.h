#pragma once
// The three star bands of a level, in seconds. Each is 5 s longer at run time than set on
// the scene object: a level set up with 10, 10, 10 runs for 45 s.

#include "platform/scene/component.h"

namespace douse {

class TimeLimit : public eng::Component {
 public:
  float Time1 = 10;  // the 1-star band: the last part of the fuse
  float Time2 = 10;  // the 2-star band
  float Time3 = 10;  // the 3-star band: the first part

  static constexpr float kBandIncrease = 5;
  float total() const { return Time1 + Time2 + Time3; }

  void awake() override;
  static void reflect(eng::TypeBuilder<TimeLimit>& t);

 private:
  bool increased_ = false;
};

}  // namespace douse
