#pragma once
// Base of the 2D colliders. A collider belongs to the Rigidbody2D on its own object, else to
// the nearest one above it, else to an implicit static body of its object. Its shape uses
// the object's world scale and is rebuilt when that changes (or, on a child of its body's
// object, when it moves relative to the body). An object may carry several colliders.
// Disabling the component removes its fixtures; enabling it puts them back.
//
// Fields in scene files: isTrigger, offset, density, sharedMaterial, plus each shape's own.

#include <cstdint>
#include <vector>

#include "platform/physics/physics_types.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_builder.h"

class b2Fixture;

namespace eng {

struct BodyLink;
class PhysicsWorld;
class PhysicsListener;
class ShapeSink;

class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);
  /// Centre of the shape in the object's local coordinates (scaled with the object).
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset);
  /// kg/m²; decides the body's mass when it uses auto mass.
  float density() const { return density_; }
  void setDensity(float density);

  const MaterialOverride& sharedMaterial() const { return sharedMaterial_; }
  void setSharedMaterial(const PhysicsMaterial2D& m);
  void resetSharedMaterial();
  /// The material in effect: this collider's, else its body's, else the world default.
  PhysicsMaterial2D material() const;
  float friction() const { return material().friction; }
  float bounciness() const { return material().bounciness; }

  /// The body this collider is part of; null when it sits on an implicit static body or has
  /// no fixtures (disabled, inactive).
  Rigidbody2D* attachedRigidbody() const;
  /// Whether its fixtures exist now.
  bool isAttached() const { return link_ != nullptr; }

  /// Whether the world point lies inside the shape (edges and chains contain no point).
  bool overlapPoint(Vec2 worldPoint) const;
  /// World bounds of the fixtures (empty when unattached).
  Rect bounds() const;
  /// Whether this collider and `other` touch (or overlap, for triggers) after the last step.
  bool isTouching(const Collider2D* other) const;

  /// Increasing with each collider made: the order of query results.
  uint32_t serial() const { return serial_; }
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  static void reflect(TypeBuilder<Collider2D>& t);

 protected:
  /// Writes the shape into `sink` (see physics_internal.h).
  virtual void buildShapes(ShapeSink& sink) const = 0;
  /// Rebuilds the fixtures after a shape field changed at run time.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  friend class PhysicsCallbacks;
  friend class ContactTracker;
  friend class Rigidbody2D;
  struct Listener {
    Component* component;
    PhysicsListener* listener;
  };
  /// The listeners on its object, then on its body's object when that is another one.
  /// Cached until a listener is made or freed or the collider moves to another body.
  const std::vector<Listener>& listeners() const;
  bool hasListeners() const { return !listeners().empty(); }
  /// Pushes the material in effect to the fixtures and their current contacts.
  void applyMaterial();

  bool isTrigger_ = false;
  Vec2 offset_;
  float density_ = 1.0f;
  MaterialOverride sharedMaterial_;

  uint32_t serial_;
  BodyLink* link_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  GameObject* attachParent_ = nullptr;  // the object's parent when it was attached
  Vec3 builtScale_;                     // world scale the shape was built with
  Affine2 builtToBody_;                 // for colliders on a child of the body's object
  mutable uint64_t listenerGeneration_ = 0;
  mutable const BodyLink* listenerLink_ = nullptr;
  mutable std::vector<Listener> listeners_;
};

}  // namespace eng
