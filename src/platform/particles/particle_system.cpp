/*
 * Simulates and draws 2D particles. play() seeds the random source and rewinds the cycle clock;
 * from then on update() and simulate() both go through step(), which moves the living, emits what
 * the rate and bursts owe for the span, resolves collisions and last checks whether the effect is
 * over. particles_ is shared by the simulation and render(), and stays packed and in emission
 * order. In World space spawn() applies the object's transform once, while in Local space
 * collide() and render() apply it each time they run.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/image_loader.h"
#include "platform/scene/type_builder.h"
#include "platform/time/time.h"

ENG_ENUM_NAMES(eng::ParticleShape, {"Point", eng::ParticleShape::Point},
               {"Circle", eng::ParticleShape::Circle}, {"Cone", eng::ParticleShape::Cone},
               {"Box", eng::ParticleShape::Box}, {"Edge", eng::ParticleShape::Edge});
ENG_ENUM_NAMES(eng::ParticleSpace, {"Local", eng::ParticleSpace::Local},
               {"World", eng::ParticleSpace::World});
ENG_ENUM_NAMES(eng::ParticleStopAction, {"None", eng::ParticleStopAction::None},
               {"Disable", eng::ParticleStopAction::Disable},
               {"Destroy", eng::ParticleStopAction::Destroy});
ENG_ENUM_NAMES(eng::ParticleCollisionMode, {"Die", eng::ParticleCollisionMode::Die},
               {"Bounce", eng::ParticleCollisionMode::Bounce});

namespace eng {

ENG_COMPONENT(ParticleSystem, "ParticleSystem");

namespace {

constexpr float kGravity = 9.81f;
constexpr float kMaxStep = 1.0f / 20.0f;  // longer spans are split so gravity stays smooth
constexpr int kParticleCap = 100000;      // a typo in maxParticles must not eat the memory
constexpr int kDotSize = 64;

// The soft round dot drawn for particles without a sprite, made once per SDL renderer.
// A service so that it goes before the renderer that owns its texture.
class ParticleDot : public EngineService {
 public:
  explicit ParticleDot(Engine&) {}
  // Builds the dot on the first call for a renderer and returns the cached texture afterwards.
  // owner_ is set before the work starts, so a failed build is not tried again for the same
  // renderer; it yields null and render() then draws nothing.
  SDL_Texture* texture(Renderer& r) {
    if (r.sdl() != owner_) {
      // A texture of a renderer that has gone cannot be freed through it; let it go.
      (void)texture_.release();
      owner_ = r.sdl();
      SurfacePtr s(
          SDL_CreateRGBSurfaceWithFormat(0, kDotSize, kDotSize, 32, SDL_PIXELFORMAT_RGBA32));
      if (!s) return nullptr;
      for (int y = 0; y < kDotSize; ++y) {
        // Rows are stepped by pitch, in bytes, because SDL may pad them beyond the width.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kDotSize; ++x) {
          // Samples at pixel centres, mapped to -1..1: x = 0 gives about -0.984 and x = 63 gives
          // 0.984, so the dot is symmetric.
          float dx = (x + 0.5f) / kDotSize * 2 - 1, dy = (y + 0.5f) / kDotSize * 2 - 1;
          float d = std::sqrt(dx * dx + dy * dy);
          // Solid core, smooth shoulder, clear rim.
          float u = clamp01((d - 0.3f) / 0.7f);
          // Smoothstep turned upside down: d = 0.65 gives u = 0.5 and a = 0.5, anything within 0.3
          // is opaque, and the corners, where d exceeds 1, are fully clear.
          float a = 1 - u * u * (3 - 2 * u);
          // White, so that the particle's own colour decides the tint when the texture is
          // modulated.
          row[x] = SDL_MapRGBA(s->format, 255, 255, 255, static_cast<Uint8>(std::lround(a * 255)));
        }
      }
      texture_ = r.createTexture(s.get());
    }
    return texture_.get();
  }

 private:
  SDL_Renderer* owner_ = nullptr;
  TexturePtr texture_;
};

float determinant(const Affine2& m) {
  return m.a * m.d - m.b * m.c;
}
// One factor for a scale that may differ by axis: the square root of the area change, so 2 by 8
// counts as 4. The absolute value keeps a mirrored object from giving NaN.
float uniformScale(const Affine2& m) {
  return std::sqrt(std::fabs(determinant(m)));
}
// The angle, in degrees, of the transformed x axis.
float rotationOf(const Affine2& m) {
  return std::atan2(m.b, m.a) * kRadToDeg;
}

// Takes a direction from world to local space, so translation plays no part. A transform collapsed
// to zero area has no inverse and gives a zero vector instead of a division by zero.
Vec2 inverseVector(const Affine2& m, Vec2 v) {
  float det = determinant(m);
  if (std::fabs(det) < 1e-12f) return {};
  return {(m.d * v.x - m.c * v.y) / det, (-m.b * v.x + m.a * v.y) / det};
}

// Adding 0.5 rounds to nearest, so 0.5 becomes 128; the clamp comes first because converting an
// out-of-range float to Uint8 is undefined.
SDL_Color toSdl(Color c) {
  return {
      static_cast<Uint8>(clamp01(c.r) * 255 + 0.5f), static_cast<Uint8>(clamp01(c.g) * 255 + 0.5f),
      static_cast<Uint8>(clamp01(c.b) * 255 + 0.5f), static_cast<Uint8>(clamp01(c.a) * 255 + 0.5f)};
}

// FNV-1a: unlike std::hash, it gives the same value on every platform. The unsigned multiplication
// wraps by design.
uint32_t hashText(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
  return h;
}

}  // namespace

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
  t.field("duration", &ParticleSystem::duration)
      .field("looping", &ParticleSystem::looping)
      .field("startDelay", &ParticleSystem::startDelay)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("simulationSpace", &ParticleSystem::simulationSpace)
      .field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .field("stopAction", &ParticleSystem::stopAction)
      .field("seed", &ParticleSystem::seed)
      .field("rateOverTime", &ParticleSystem::rateOverTime)
      .field("bursts", &ParticleSystem::bursts)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("startRotation", &ParticleSystem::startRotation)
      .field("startColor", &ParticleSystem::startColor)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("shape", &ParticleSystem::shape)
      .field("shapeRadius", &ParticleSystem::shapeRadius)
      .field("emitFromEdge", &ParticleSystem::emitFromEdge)
      .field("coneAngle", &ParticleSystem::coneAngle)
      .field("boxSize", &ParticleSystem::boxSize)
      .field("edgeLength", &ParticleSystem::edgeLength)
      .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
      .field("sprite", &ParticleSystem::sprite)
      .field("sortingLayer", &ParticleSystem::sortingLayer)
      .field("sortingOrder", &ParticleSystem::sortingOrder)
      .field("collision", &ParticleSystem::collision)
      .field("collisionMode", &ParticleSystem::collisionMode)
      .field("collisionDampen", &ParticleSystem::collisionDampen)
      .field("collisionBounce", &ParticleSystem::collisionBounce)
      .field("collisionMask", &ParticleSystem::collisionMask);
  // A pointer to stop() would lose its default argument, so "stop" is bound to a wrapper without
  // parameters, with a second wrapper for the clearing variant.
  t.method("play", &ParticleSystem::play)
      .method("stop", &ParticleSystem::stopByMessage)
      .method("stopAndClear", &ParticleSystem::stopAndClearByMessage)
      .method("clear", &ParticleSystem::clear)
      .method("simulate", &ParticleSystem::simulate);
}

void ParticleSystem::awake() {
  // Clamped before the cast, as a negative maxParticles would turn into a huge size_t. spawn()
  // applies the same limits.
  particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, kParticleCap)));
}

void ParticleSystem::onEnable() {
  Renderer::get().add(this);
  // Forgets the old pose, so that an object moved while disabled does not spread its first
  // particles along the way from there.
  hasLastEmitter_ = false;
  // A system disabled in mid-run still has playing_ set and carries on where it was rather than
  // starting over.
  if (playOnAwake && !playing_) play();
}

void ParticleSystem::onDisable() {
  // Uses find() and a null check rather than get(), since the renderer may no longer exist at this
  // point.
  if (Renderer* r = Renderer::find()) r->remove(this);
}

void ParticleSystem::play() {
  // Does nothing while emitting. After stop(), with particles still out, it does restart the cycle
  // and leaves those particles alive.
  if (playing_ && emitting_) return;
  uint32_t s = static_cast<uint32_t>(seed);
  // Mixing in the frame number makes two plays of the same object differ, while the path separates
  // objects started on the same frame.
  if (seed == 0)
    s = hashText(gameObject()->path()) ^ static_cast<uint32_t>(Time::frameCount() * 2654435761u);
  random_.reseed(s);
  playing_ = true;
  emitting_ = true;
  stopActionDone_ = false;
  // The clock starts below zero for the delay: startDelay = 2 begins at -2, and emission starts
  // when it passes 0.
  cycleTime_ = -std::max(0.0f, startDelay);
  emitCarry_ = 0;
  hasLastEmitter_ = false;
}

void ParticleSystem::stop(ParticleStopBehavior behavior) {
  // playing_ stays set: the next step that finds no particles left calls finish(), which runs the
  // stop action.
  emitting_ = false;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::clear() {
  particles_.clear();
}

void ParticleSystem::update() {
  // Real time is capped here by maximumDeltaTime, so a long stall does not turn into one huge
  // step.
  float dt = useUnscaledTime
                 ? std::min(Time::unscaledDeltaTime(), Engine::get().time().maximumDeltaTime)
                 : Time::deltaTime();
  step(dt);
}

void ParticleSystem::simulate(float seconds) {
  // Written as a negation so that NaN lands here too. A zero step moves nothing, yet lets a
  // stopped and empty system finish.
  if (!(seconds > 0)) {
    step(0);
    return;
  }
  // Equal steps no longer than kMaxStep: 0.12 s gives ceil(2.4) = 3 steps of 0.04 s.
  int n = static_cast<int>(std::ceil(seconds / kMaxStep));
  float dt = seconds / static_cast<float>(n);
  for (int i = 0; i < n; ++i) step(dt);
}

Color ParticleSystem::currentColor(const Particle& p) const {
  if (colorOverLifetime.empty()) return p.color;
  // The ratio stays in 0..1 for live particles: spawn() keeps lifetime above zero, and step()
  // drops a particle once its age reaches it.
  Color k = colorOverLifetime.evaluate(p.age / p.lifetime);
  return {p.color.r * k.r, p.color.g * k.g, p.color.b * k.b, p.color.a * k.a};
}

float ParticleSystem::currentSize(const Particle& p) const {
  if (sizeOverLifetime.empty()) return p.size;
  return p.size * sizeOverLifetime.evaluate(p.age / p.lifetime);
}

void ParticleSystem::step(float dt) {
  // With dt = 0, as in a paused game, particles and clock stay untouched and only the check for
  // the end below runs.
  if (dt > 0 && (playing_ || !particles_.empty())) {
    const Affine2& world = transform().localToWorld();
    bool local = simulationSpace == ParticleSpace::Local;
    Vec2 g{0, -kGravity * gravityModifier};
    // Gravity has to pull down in the world however the object is turned, so it is converted into
    // the space the velocities are in.
    if (local) g = inverseVector(world, g);

    // Move the living and drop the dead, keeping their order (older ones draw below).
    size_t keep = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
      Particle& p = particles_[i];
      p.age += dt;
      if (p.age >= p.lifetime) continue;
      // Velocity changes before position; spawn() and the back-cast in collide() rely on the same
      // order.
      p.velocity += g * dt;
      p.position += p.velocity * dt;
      if (keep != i) particles_[keep] = p;
      ++keep;
    }
    particles_.resize(keep);

    // Emission follows the move, so new particles are not advanced twice; spawn() brings them up
    // to date by their age.
    if (emitting_) {
      Affine2 from = hasLastEmitter_ ? lastEmitter_ : world;
      float cycle = std::max(duration, 0.01f);
      float t0 = cycleTime_, t1 = cycleTime_ + dt;
      // One pass per cycle that the step touches; a step spans only a few.
      for (int guard = 0; guard < 64; ++guard) {
        if (t1 <= 0) break;  // still in the start delay
        // The part of the step inside this cycle. With duration 5, clock 4.9 and dt 0.2, the first
        // pass covers 4.9 to 5 and the second 0 to 0.1.
        float a = std::max(t0, 0.0f), b = std::min(t1, cycle);
        if (rateOverTime > 0 && b > a) {
          // Example: rate 10, carry 0.5 and a span of 0 to 0.1 owe 1.5 particles. One is emitted,
          // due at 0 + 0.5 / 10 = 0.05, and 0.5 is carried over. Because of the epsilon the carry
          // can end slightly below zero.
          float owed = emitCarry_ + rateOverTime * (b - a);
          // The epsilon keeps 60 frames of rate / 60 from summing to one short.
          int n = static_cast<int>(owed + 1e-4f);
          // The k-th of them came when the owed count reached k.
          float first = a + (1 - emitCarry_) / rateOverTime;
          emit(n, dt, t1 - first, 1 / rateOverTime, from, world);
          emitCarry_ = owed - static_cast<float>(n);
        }
        for (const Burst& burst : bursts) {
          // Half-open, so a burst on the border between two steps fires once. A burst at time 0
          // fires in the first span of each cycle, and one at or after the cycle's end does not
          // fire.
          if (burst.time >= a && burst.time < b)
            emit(burst.count, dt, t1 - burst.time, 0, from, world);
        }
        if (t1 < cycle) break;
        if (!looping) {
          emitting_ = false;
          t1 = cycle;
          break;
        }
        // The rest of the step belongs to the next cycle. t1 is rebased with it, so the ages
        // computed as t1 minus a time stay right.
        t0 = 0;
        t1 -= cycle;
      }
      cycleTime_ = t1;
    }
    lastEmitter_ = world;
    hasLastEmitter_ = true;
    // Comes after emission, so particles born in this step are tested as well. World particles
    // already have world positions, hence the identity.
    if (collision && !particles_.empty()) collide(dt, local ? world : Affine2{});
  }
  // Kept last because the stop action may disable or destroy the object. Steps left in a
  // simulate() loop then find nothing playing and no particles.
  if (playing_ && !emitting_ && particles_.empty()) finish();
}

// Emits `count` particles, the first `firstAge` seconds old at the end of the step and each
// next one `ageStep` younger. World emission places each one along the path the emitter
// took during the step.
void ParticleSystem::emit(int count, float dt, float firstAge, float ageStep, const Affine2& from,
                          const Affine2& to) {
  bool world = simulationSpace == ParticleSpace::World;
  for (int k = 0; k < count; ++k) {
    float age = std::max(0.0f, firstAge - ageStep * static_cast<float>(k));
    Affine2 at = to;
    if (world && dt > 0) {
      // Age 0 maps to the current pose and age dt to the previous one: an emitter that went from x
      // = 0 to x = 4 places a particle of age dt / 2 at x = 2. Rotation and scale are those of the
      // current pose.
      float f = clamp01(1 - age / dt);
      at.tx = lerp(from.tx, to.tx, f);
      at.ty = lerp(from.ty, to.ty, f);
    }
    spawn(age, at);
  }
}

void ParticleSystem::spawn(float age, const Affine2& emitter) {
  // Returns before any random draw, so reaching the limit also changes the sequence that later
  // particles get. Changing the order or number of draws below alters every seeded effect.
  if (static_cast<int>(particles_.size()) >= std::clamp(maxParticles, 0, kParticleCap)) return;
  ParticleRandom& r = random_;
  Vec2 pos, dir{0, 1};
  switch (shape) {
    case ParticleShape::Point: {
      float th = r.value() * 2 * kPi;
      dir = {std::cos(th), std::sin(th)};
      break;
    }
    case ParticleShape::Circle: {
      float th = r.value() * 2 * kPi;
      dir = {std::cos(th), std::sin(th)};
      // The square root spreads particles evenly over the area: half of the radius holds a quarter
      // of the disc, and a draw of 0.25 gives exactly half.
      float rr = emitFromEdge ? shapeRadius : shapeRadius * std::sqrt(r.value());
      pos = dir * rr;
      break;
    }
    case ParticleShape::Cone: {
      // Across the base from left to right, the direction leans from left to right.
      float u = r.range(-1, 1);
      // With coneAngle 25, u = 1 gives phi = -25 degrees and a direction of about (0.42, 0.91),
      // leaning right.
      float phi = -u * coneAngle * kDegToRad;
      pos = {u * shapeRadius, 0};
      dir = {-std::sin(phi), std::cos(phi)};
      break;
    }
    case ParticleShape::Box:
      // Braces evaluate from left to right, so x takes the first draw and y the second on every
      // compiler.
      pos = {(r.value() - 0.5f) * boxSize.x, (r.value() - 0.5f) * boxSize.y};
      break;
    case ParticleShape::Edge:
      pos = {(r.value() - 0.5f) * edgeLength, 0};
      break;
  }
  Particle p;
  // The minimum keeps the age / lifetime ratio from dividing by zero.
  p.lifetime = std::max(startLifetime.pick(r), 1e-4f);
  float speed = startSpeed.pick(r);
  p.size = startSize.pick(r);
  p.rotation = startRotation.pick(r);
  p.color = startColor.pick(r);
  // Tested only after all the picks, so a skipped particle uses up as many draws as one that
  // lives.
  if (age >= p.lifetime) return;  // born and gone within the step
  p.position = pos;
  p.velocity = dir * speed;
  Vec2 g{0, -kGravity * gravityModifier};
  // World particles take on position, direction, scale and rotation now and are independent of the
  // object afterwards.
  if (simulationSpace == ParticleSpace::World) {
    p.position = emitter.apply(pos);
    p.velocity = emitter.applyVector(p.velocity);
    p.size *= uniformScale(emitter);
    p.rotation += rotationOf(emitter);
  } else {
    g = inverseVector(emitter, g);
  }
  p.age = age;
  // One catch-up move over the particle's age, so those of one step are spaced out instead of
  // leaving in a clump.
  p.velocity += g * age;
  p.position += p.velocity * age;
  particles_.push_back(p);
}

// One point test per particle against the poses of the latest physics step. A bounce
// finds the surface by casting back along the particle's last move.
void ParticleSystem::collide(float dt, const Affine2& toWorld) {
  PhysicsWorld* physics = PhysicsWorld::find();
  if (!physics) return;  // nothing to hit
  bool identity = toWorld.a == 1 && toWorld.b == 0 && toWorld.c == 0 && toWorld.d == 1 &&
                  toWorld.tx == 0 && toWorld.ty == 0;
  // Skips the inversion for World space, where both directions are the identity.
  Affine2 toSim = identity ? toWorld : toWorld.inverse();
  size_t keep = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    Vec2 at = toWorld.apply(p.position);
    physics->collidersAt(at, 0, collisionMask, false, hits_);
    if (!hits_.empty()) {
      // Reported once per particle, however often it bounces, but to every collider found at that
      // first hit.
      if (!p.hitReported) {
        p.hitReported = true;
        for (Collider2D* c : hits_) Physics2D::sendParticleCollision(gameObject(), c);
      }
      if (collisionMode == ParticleCollisionMode::Die) continue;
      Vec2 v = toWorld.applyVector(p.velocity);
      // Undoes the last move to get its starting point. A newborn has only travelled for its age,
      // which may be shorter than dt.
      Vec2 from = at - v * std::min(dt, p.age);
      RaycastHit2D hit =
          physics->raycast(from, at - from, (at - from).length() + 1e-4f, collisionMask, false);
      float keepSpeed = 1 - clamp01(collisionDampen);
      if (hit) {
        // Split into the part along the surface and the part into it; send the latter back.
        Vec2 into = hit.normal * Vec2::dot(v, hit.normal);
        // Example: v = (3, -4) on a floor with normal (0, 1) has into = (0, -4). With bounce 0.5
        // and dampen 0.5 the result is (3, 2) * 0.5 = (1.5, 1).
        v = (v - into - into * collisionBounce) * keepSpeed;
        // Lifted slightly off the surface, so that the next point test does not find the particle
        // still touching it.
        at = hit.point + hit.normal * 1e-3f;
      } else {
        // Came from inside (born there, or the collider moved onto it): turn it round.
        v = v * (-collisionBounce * keepSpeed);
        at = from;
      }
      p.position = toSim.apply(at);
      p.velocity = toSim.applyVector(v);
    }
    if (keep != i) particles_[keep] = p;
    ++keep;
  }
  particles_.resize(keep);
}

void ParticleSystem::finish() {
  playing_ = false;
  if (stopActionDone_) return;
  stopActionDone_ = true;
  switch (stopAction) {
    case ParticleStopAction::None:
      break;
    case ParticleStopAction::Disable:
      gameObject()->setActive(false);
      break;
    case ParticleStopAction::Destroy:
      GameObject::destroy(gameObject());
      break;
  }
}

SortKey ParticleSystem::sortKey() const {
  return {sortingLayer.index(), sortingOrder, gameObject()->transform().position().z};
}

void ParticleSystem::render(RenderContext& ctx) {
  if (particles_.empty() || !ctx.camera) return;
  const Sprite* s = sprite.get();
  Affine2 toPixel = ctx.pixelFromWorld();
  bool local = simulationSpace == ParticleSpace::Local;
  Affine2 toWorld = local ? transform().localToWorld() : Affine2{};
  float spaceScale = local ? uniformScale(toWorld) : 1.0f;
  float spaceTurn = local ? rotationOf(toWorld) : 0.0f;
  // Height over width, since a particle's size is its width: a 64 by 32 sprite gives 0.5.
  float aspect = s && s->pixelSize.x > 0 ? s->pixelSize.y / s->pixelSize.x : 1.0f;

  size_t n = particles_.size();
  vertices_.resize(n * 4);
  // Quad i has the same indices whatever the count, so the list only grows and drawGeometry() is
  // given the length in use. Each quad is split into triangles 0-1-2 and 0-2-3.
  if (indices_.size() < n * 6) {
    size_t from = indices_.size() / 6;
    indices_.resize(n * 6);
    for (size_t i = from; i < n; ++i) {
      int b = static_cast<int>(i * 4);
      int* q = &indices_[i * 6];
      q[0] = b, q[1] = b + 1, q[2] = b + 2, q[3] = b, q[4] = b + 2, q[5] = b + 3;
    }
  }
  float largest = 0;
  for (size_t i = 0; i < n; ++i) {
    const Particle& p = particles_[i];
    float size = currentSize(p) * spaceScale;
    largest = std::max(largest, size);
    float hw = size * 0.5f, hh = hw * aspect;
    float th = (p.rotation + spaceTurn) * kDegToRad;
    float c = std::cos(th), sn = std::sin(th);
    Vec2 centre = toPixel.apply(toWorld.apply(p.position));
    Vec2 ax = toPixel.applyVector({c * hw, sn * hw});
    Vec2 ay = toPixel.applyVector({-sn * hh, c * hh});
    SDL_Color col = toSdl(currentColor(p));
    SDL_Vertex* v = &vertices_[i * 4];
    Vec2 corners[4] = {centre - ax - ay, centre + ax - ay, centre + ax + ay, centre - ax + ay};
    // Corners start at the lower left in world terms, where y points up; texture v points down, so
    // that corner takes v = 1.
    static const float kUv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
      v[k].position = {corners[k].x, corners[k].y};
      v[k].color = col;
      v[k].tex_coord = {kUv[k][0], kUv[k][1]};
    }
  }
  SDL_Texture* tex = nullptr;
  if (s) {
    // All particles share one texture, so its scale is chosen for the largest: width 2 at 100
    // pixels per unit with a 50 pixel sprite asks for 4.
    float pxPerSpritePx = largest * ctx.pixelsPerWorldUnit() / std::max(1.0f, s->pixelSize.x);
    tex = ctx.renderer.spriteTexture(*s, pxPerSpritePx, nullptr);
  } else {
    tex = Engine::get().service<ParticleDot>().texture(ctx.renderer);
  }
  if (!tex) return;
  if (ctx.renderer.isSoftware()) {
    // SDL's software renderer blits small pictures several times faster than it fills
    // triangles: one (modulated, rotated) blit per particle.
    for (size_t i = 0; i < n; ++i) {
      const SDL_Vertex* v = &vertices_[i * 4];
      // Centre, size and angle are read back from the quad's corners in pixels, so the camera's
      // transform is already included.
      float cx = (v[0].position.x + v[2].position.x) * 0.5f,
            cy = (v[0].position.y + v[2].position.y) * 0.5f;
      float w = std::hypot(v[1].position.x - v[0].position.x, v[1].position.y - v[0].position.y);
      float h = std::hypot(v[3].position.x - v[0].position.x, v[3].position.y - v[0].position.y);
      // Specks under half a pixel and fully transparent particles are skipped.
      if (w < 0.5f || h < 0.5f || v[0].color.a == 0) continue;
      double angle =
          std::atan2(v[1].position.y - v[0].position.y, v[1].position.x - v[0].position.x) *
          kRadToDeg;
      SDL_FRect dst{std::round(cx - w / 2), std::round(cy - h / 2), std::round(w), std::round(h)};
      // Angles under half a degree are passed as 0, so nearly upright particles are drawn without
      // rotation.
      ctx.copy(tex, nullptr, dst, v[0].color, std::fabs(angle) < 0.5 ? 0 : angle);
    }
    return;
  }
  ctx.drawGeometry(tex, vertices_.data(), static_cast<int>(n * 4), indices_.data(),
                   static_cast<int>(n * 6));
}

}  // namespace eng
