#pragma once
// A circle; its radius grows with the larger of the object's x and y scale.

#include "platform/physics/collider2d.h"

namespace eng {

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  static void reflect(TypeBuilder<CircleCollider2D>& t);

 protected:
  void buildShapes(ShapeSink& sink) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace eng
