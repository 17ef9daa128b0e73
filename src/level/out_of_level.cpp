#include "level/out_of_level.h"

namespace douse {

OutOfLevel::Side OutOfLevel::sideOf(const eng::Rect& view, const eng::Rect& body) {
  if (body.xMax() < view.x) return Side::Left;
  if (body.x > view.xMax()) return Side::Right;
  if (body.yMax() < view.y) return Side::Below;
  if (body.y > view.yMax()) return Side::Above;
  return Side::Inside;
}

bool OutOfLevel::update(const eng::Rect& view, const eng::Rect& body, eng::Vec2 velocity,
                        float gravityY, float dt) {
  if (gone_) return true;
  const Side side = sideOf(view, body);
  bool forGood = false;
  switch (side) {
    case Side::Inside:
      break;
    case Side::Below:
      forGood = velocity.y < kComingBack;
      break;
    case Side::Left:
      forGood = velocity.x < kComingBack;
      break;
    case Side::Right:
      forGood = velocity.x > -kComingBack;
      break;
    case Side::Above: {
      // Gravity alone would have taken this much upward speed by now; if he lost less
      // than half of it, something carries him, and he is not coming down.
      if (aboveFor_ == 0) aboveEnterVy_ = velocity.y;
      aboveFor_ += dt;
      const float lostToGravity = -gravityY * aboveFor_;
      forGood = aboveFor_ >= kConfirmSeconds && aboveEnterVy_ - velocity.y < 0.5f * lostToGravity &&
                velocity.y > -kComingBack;
      break;
    }
  }
  if (side != Side::Above) aboveFor_ = 0;
  if (side == Side::Above) {
    // Above the top the time out is what tells a carried man from a thrown one.
    if (forGood) gone_ = true;
    outFor_ = 0;
    return gone_;
  }
  outFor_ = forGood ? outFor_ + dt : 0;
  if (outFor_ >= kConfirmSeconds) gone_ = true;
  return gone_;
}

}  // namespace douse
