#pragma once

#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <unordered_map>
#include <vector>

#include "engine/physics/collider_index.h"
#include "engine/physics/contact_reporter.h"

class Joint;
class PhysicsSettings;

/// Keeps a Box2D world in step with the scene's bodies, solid colliders and joints. Private to this folder.
///
/// Components only note what has changed. Box2D hears of it at the start of the next step, and the index at the next
/// step or query, so a collider that is moved, mirrored and resized in one frame is rebuilt once.
class Simulation : private b2ContactFilter, private b2DestructionListener {
 public:
  static Simulation& Inst();

  Vector2 gravity() const;

  void Step(float seconds);
  double solverSeconds() const { return _solverSeconds; }

  /// Sets the interpolated bodies back to where they were `lag` (0 to 1) of a step ago, until the next step.
  void Interpolate(float lag);

  /// The index, brought up to date.
  const ColliderIndex& Index();

  void Add(Rigidbody& rigidbody);
  void Remove(Rigidbody& rigidbody);
  void Add(Joint& joint);
  void Remove(Joint& joint);
  void Remove(Collider& collider);
  void MarkStale(Collider& collider);
  void UpdateMaterial(Collider& collider);

  static Collider& ColliderOf(b2Fixture& fixture);

 private:
  Simulation();
  void Configure(const PhysicsSettings& settings);

  void MarkCollidersStale(Rigidbody& rigidbody);
  void Refresh(Collider& collider);

  /// Visits the bodies in order, asking memory for the coming ones meanwhile.
  template <class Visit>
  void ForEachBody(Visit visit);

  // Scene to Box2D.
  void UndoInterpolation(Rigidbody& rigidbody);
  bool FinishUndoOfBodiesAbove(Rigidbody& rigidbody, const SceneObject*& clearParent);
  void PutOffUndo(Rigidbody& rigidbody);
  void FinishUndo(Rigidbody& rigidbody);
  void FinishUndoAbove(Collider& collider);
  Vector2 PositionOf(const Rigidbody& rigidbody) const;
  void Push(Rigidbody& rigidbody);
  void UpdateFixture(Collider& collider);
  void DestroyFixture(Collider& collider);
  void UpdateMass(Rigidbody& rigidbody);
  void PushMotion(Rigidbody& rigidbody);
  void Push(Joint& joint);

  // Box2D to scene.
  void PullBodies();
  void Pull(Rigidbody& rigidbody);
  void Place(Rigidbody& rigidbody);
  void Carry(Rigidbody& rigidbody, Vector2 position, std::optional<float> rotation = std::nullopt);
  void CollectContacts();

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture* fixture) override;

  b2World _world;
  b2Body* _fixedBody;
  ColliderIndex _index;
  ContactReporter _reporter;

  std::vector<Rigidbody*> _rigidbodies;
  std::unordered_map<const SceneObject*, int> _bodiesOn;  ///< How many of them each object carries.
  uint32_t _steps = 0;
  std::vector<Joint*> _joints;
  std::vector<Ref<Collider>> _staleColliders;
  std::vector<Ref<Collider>> _staleFixtures;
  std::vector<Collider*> _carriedColliders;
  std::vector<std::pair<Collider*, Collider*>> _overlaps;

  Rigidbody* _carrier = nullptr;  ///< The body whose object is being moved to where Box2D put it.
  double _solverSeconds = 0.0;
};
