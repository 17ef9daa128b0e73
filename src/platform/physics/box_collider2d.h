#pragma once
// A rectangle of `size` centred on the offset.

#include "platform/physics/collider2d.h"

namespace eng {

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void setSize(Vec2 size);
  static void reflect(TypeBuilder<BoxCollider2D>& t);

 protected:
  void buildShapes(ShapeSink& sink) const override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace eng
