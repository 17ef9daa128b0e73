#include "mechanisms/move.h"

#include "platform/physics/rigidbody2d.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(Move, "Move");

void Move::reflect(eng::TypeBuilder<Move>& t) {
  t.field("pos", &Move::pos).field("speed", &Move::speed).field("isCircle", &Move::isCircle);
  t.method("move", &Move::move);
}

void Move::start() {
  eng::Rigidbody2D* body = gameObject()->getComponent<eng::Rigidbody2D>();
  if (!body) body = gameObject()->addComponent<eng::Rigidbody2D>();
  body->setBodyType(eng::RigidbodyType2D::Kinematic);
  rb = body;
  move();
}

void Move::move() {
  if (pos.size() < 2) return;
  temp = pos;
  // Retracing: p0 .. pn, then pn-1 down to p1; the wrap back to p0 closes the loop.
  if (!isCircle)
    for (size_t i = pos.size() - 2; i >= 1; --i) temp.push_back(pos[i]);
  transform().setPosition(temp[0]);
  if (eng::Rigidbody2D* body = rb.get()) body->setPosition(temp[0].xy());
  indexStart = 0;
  indexEnd = 1;
  startRoutine(realMove());
}

eng::Routine Move::realMove() {
  const int n = static_cast<int>(temp.size());
  int turnsWithoutMoving = 0;
  for (;;) {
    eng::Rigidbody2D* body = rb.get();
    if (!body || n < 2) co_return;
    eng::Vec2 from = temp[indexStart].xy();
    eng::Vec2 to = temp[indexEnd].xy();
    // The segment's own direction, not the way from where the part happens to be.
    body->setVelocity((to - from).normalized() * speed);
    bool moved = false;
    for (;;) {
      body = rb.get();
      if (!body) co_return;
      eng::Vec2 ahead = to - body->position();
      if (ahead.length() < kArrived) break;
      // More than 90 degrees between the motion and the way to the point: it went past.
      if (eng::Vec2::dot(body->velocity(), ahead) < 0) break;
      co_await eng::nextFrame();
      moved = true;
    }
    // It turns wherever it is: no snapping onto the point.
    indexStart = (indexStart + 1) % n;
    indexEnd = (indexEnd + 1) % n;
    // A path whose points all lie within reach of each other would turn for ever in one
    // frame; let a frame pass once every segment has ended at once.
    if (moved) {
      turnsWithoutMoving = 0;
    } else if (++turnsWithoutMoving >= n) {
      turnsWithoutMoving = 0;
      co_await eng::nextFrame();
    }
  }
}

}  // namespace douse
