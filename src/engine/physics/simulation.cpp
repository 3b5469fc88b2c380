#include "engine/physics/simulation.h"

#include <box2d/box2d.h>

#include <chrono>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace {

constexpr int VelocityIterations = 6;
constexpr int PositionIterations = 2;

/// Box2D wraps polygons in a skin and lets bodies sink halfway into it. Shrinking them by the rest makes things
/// stand exactly on the authored surface, which shows at 32 pixels a unit.
constexpr float SkinAllowance = b2_polygonRadius - b2_linearSlop;
/// Box2D cannot make a polygon that is thinner than this.
constexpr float SmallestExtent = 4.f * b2_linearSlop;

template <class T>
uintptr_t AsUserData(T& owner) {
  return reinterpret_cast<uintptr_t>(&owner);
}

bool IsFinite(Vector2 vector) { return std::isfinite(vector.x) && std::isfinite(vector.y); }

/// How far ahead a walk over the bodies asks for the next ones. Each body and its Box2D body lie apart, and the walks
/// over a crowd wait on memory more than they compute.
constexpr size_t BodiesAhead = 8;

bool HasBulk(const Outline& outline) {
  const Vector2 extent = outline.box.max - outline.box.min;
  return outline.count > 0 && extent.x >= SmallestExtent && extent.y >= SmallestExtent;
}

b2PolygonShape ToPolygon(const Outline& outline) {
  Vector2 center(0.f, 0.f);
  for (int i = 0; i < outline.count; ++i) center += outline.points[i] / float(outline.count);
  std::array<Vector2, Outline::MaxPoints> points = outline.points;
  for (Vector2& point : points) point += glm::sign(center - point) * SkinAllowance;

  b2PolygonShape polygon;
  polygon.Set(ToBox2D(points).data(), outline.count);
  return polygon;
}

}  // namespace

/// A body is fetched first, and its Box2D body once the body itself has arrived.
template <class Visit>
void Simulation::ForEachBody(Visit visit) {
  for (size_t index = 0; index < _rigidbodies.size(); ++index) {
    const size_t count = _rigidbodies.size();
    if (index + BodiesAhead < count) __builtin_prefetch(_rigidbodies[index + BodiesAhead]);
    if (index + BodiesAhead / 2 < count) __builtin_prefetch(_rigidbodies[index + BodiesAhead / 2]->_body);
    visit(*_rigidbodies[index]);
  }
}

Simulation& Simulation::Inst() {
  static Simulation* const simulation = new Simulation;  // Never destroyed: scenes may outlive any static.
  return *simulation;
}

Simulation::Simulation() : _world(ToBox2D(PhysicsSettings::DefaultGravity)) {
  const b2BodyDef fixed;
  _fixedBody = _world.CreateBody(&fixed);
  _world.SetContactFilter(this);
  _world.SetDestructionListener(this);
  // Nothing is fast enough to pass through the ground or a wall in a step, and the search doubles a crowd's cost.
  _world.SetContinuousPhysics(false);
  Configure(*Content::Load<PhysicsSettings>("Settings/Physics"));
}

void Simulation::Configure(const PhysicsSettings& settings) {
  std::array<uint32_t, ColliderIndex::LayerCount> matrix{};
  for (const PhysicsSettings::Row& row : settings.matrix) {
    for (const std::string& name : row.meets) {
      const int a = LayerMask::NameToLayer(row.layer);
      const int b = LayerMask::NameToLayer(name);
      matrix.at(a) |= 1u << b;
      matrix.at(b) |= 1u << a;
    }
  }
  _index.SetMatrix(matrix);
  _world.SetGravity(ToBox2D(settings.gravity));
}

Vector2 Simulation::gravity() const { return FromBox2D(_world.GetGravity()); }

Collider& Simulation::ColliderOf(b2Fixture& fixture) {
  return *reinterpret_cast<Collider*>(fixture.GetUserData().pointer);
}

void Simulation::Interpolate(float lag) {
  ForEachBody([&](Rigidbody& rigidbody) {
    if (!rigidbody.interpolate || rigidbody._lastStride == Vector2(0.f, 0.f)) return;
    UndoInterpolation(rigidbody);
    if (Vector2(rigidbody.position()) != rigidbody._steppedPosition) return;
    Carry(rigidbody, rigidbody._steppedPosition - rigidbody._lastStride * lag);
    rigidbody._shownPosition = rigidbody.position();
  });
  _carriedColliders.clear();  // They stay where the step left them.
}

/// Whether a body stands above this one. Those that do and are still to be met take their interpolation back at once.
/// Most bodies share a parent: `clearParent` is the last one found to have no body above it.
bool Simulation::FinishUndoOfBodiesAbove(Rigidbody& rigidbody, const SceneObject*& clearParent) {
  const Ref<SceneObject> parent = rigidbody.object()->parent();
  if (!parent || parent.get() == clearParent) return false;
  bool isBelowBody = false;
  for (Ref<SceneObject> above = parent; above; above = above->parent()) {
    if (!_bodiesOn.contains(above.get())) continue;
    isBelowBody = true;
    for (const Ref<Rigidbody>& outer : above->GetComponents<Rigidbody>()) {
      if (outer->_slot < 0) continue;
      outer->_heldBackInStep = _steps;
      FinishUndo(*outer);
    }
  }
  if (!isBelowBody) clearParent = parent.get();
  return isBelowBody;
}

/// Works out where the carry back would put the object, as the carry itself would, without moving it yet.
void Simulation::PutOffUndo(Rigidbody& rigidbody) {
  const std::optional<Vector2> shown = std::exchange(rigidbody._shownPosition, std::nullopt);
  if (shown != Vector2(rigidbody.position())) return;  // The game has put it somewhere else since.
  const Vector3 world(rigidbody._steppedPosition, rigidbody.z());
  const Ref<SceneObject> parent = rigidbody.object()->parent();
  const WorldTransform none;
  const Vector3 local = parent ? parent->InverseTransformPoint(world) : world;
  rigidbody._steppedPosition = Vector2((parent ? parent->worldTransform() : none).Apply(local));
  rigidbody._undoneLocalPosition = local;
}

void Simulation::FinishUndo(Rigidbody& rigidbody) {
  const std::optional<Vector3> local = std::exchange(rigidbody._undoneLocalPosition, std::nullopt);
  if (!local) return;
  _carrier = &rigidbody;
  rigidbody.setLocalPosition(*local);
  _carrier = nullptr;
}

void Simulation::FinishUndoAbove(Collider& collider) {
  for (Ref<SceneObject> above = collider.object(); above; above = above->parent()) {
    const Ref<Rigidbody> rigidbody = above->GetComponent<Rigidbody>();
    if (rigidbody && rigidbody->_undoneLocalPosition) FinishUndo(*rigidbody);
  }
}

/// Where the object stands, or will once its carry back is made.
Vector2 Simulation::PositionOf(const Rigidbody& rigidbody) const {
  return rigidbody._undoneLocalPosition ? rigidbody._steppedPosition : Vector2(rigidbody.position());
}

void Simulation::UndoInterpolation(Rigidbody& rigidbody) {
  const std::optional<Vector2> shown = std::exchange(rigidbody._shownPosition, std::nullopt);
  if (shown != Vector2(rigidbody.position())) return;  // The game has put it somewhere else since.
  Carry(rigidbody, rigidbody._steppedPosition);
  rigidbody._steppedPosition = rigidbody.position();
}

void Simulation::Step(float seconds) {
  // A moving body would be carried back to where the last step left it and then on to where this one puts it. The
  // first carry waits: the step either carries the body on, or the carry back is made after it.
  // Where one body moves another, the carries back are made at once and in order, as each moves the bodies below it.
  ++_steps;
  const SceneObject* clearParent = nullptr;
  ForEachBody([&](Rigidbody& rigidbody) {
    const bool isBelowBody = FinishUndoOfBodiesAbove(rigidbody, clearParent);
    if (!rigidbody._shownPosition) return;
    if (isBelowBody || rigidbody._heldBackInStep == _steps) {
      UndoInterpolation(rigidbody);
    } else {
      PutOffUndo(rigidbody);
    }
  });
  _carriedColliders.clear();
  // A stale collider or fixture is traced from where its object stands.
  for (size_t index = 0; index < _staleColliders.size(); ++index) {
    if (const Ref<Collider> collider = _staleColliders[index]) FinishUndoAbove(*collider);
  }
  for (size_t index = 0; index < _staleFixtures.size(); ++index) {
    if (const Ref<Collider> collider = _staleFixtures[index]) FinishUndoAbove(*collider);
  }
  Index();
  ForEachBody([&](Rigidbody& rigidbody) { Push(rigidbody); });
  for (Ref<Collider> collider : _staleFixtures) {
    if (collider) UpdateFixture(*collider);
  }
  _staleFixtures.clear();
  ForEachBody([&](Rigidbody& rigidbody) { PushMotion(rigidbody); });
  for (Joint* joint : _joints) Push(*joint);

  const auto start = std::chrono::steady_clock::now();
  _world.Step(seconds, VelocityIterations, PositionIterations);
  _solverSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  PullBodies();
  Index();
  CollectContacts();
  _reporter.Report();
}

// Membership

void Simulation::Add(Rigidbody& rigidbody) {
  if (rigidbody._slot >= 0) return;
  rigidbody._slot = int(_rigidbodies.size());
  _rigidbodies.push_back(&rigidbody);
  ++_bodiesOn[rigidbody.object().get()];
  MarkCollidersStale(rigidbody);
}

void Simulation::Remove(Rigidbody& rigidbody) {
  if (rigidbody._slot < 0) return;
  _rigidbodies.back()->_slot = rigidbody._slot;
  _rigidbodies[rigidbody._slot] = _rigidbodies.back();
  _rigidbodies.pop_back();
  FinishUndo(rigidbody);
  if (const auto on = _bodiesOn.find(rigidbody.object().get()); on != _bodiesOn.end() && --on->second == 0) {
    _bodiesOn.erase(on);
  }
  rigidbody._slot = -1;
  rigidbody._lastStride = {0.f, 0.f};
  rigidbody._shownPosition.reset();
  if (rigidbody._body) _world.DestroyBody(std::exchange(rigidbody._body, nullptr));
  MarkCollidersStale(rigidbody);
}

void Simulation::Add(Joint& joint) { _joints.push_back(&joint); }

void Simulation::Remove(Joint& joint) {
  std::erase(_joints, &joint);
  if (joint._joint) _world.DestroyJoint(std::exchange(joint._joint, nullptr));
}

void Simulation::Remove(Collider& collider) {
  DestroyFixture(collider);
  _index.Remove(collider);
}

void Simulation::MarkStale(Collider& collider) {
  // A collider that is only carried along by its own body keeps its fixture.
  if (_carrier && collider._layer >= 0 && collider._rigidbody == _carrier) {
    _carriedColliders.push_back(&collider);
  } else if (!std::exchange(collider._isStale, true)) {
    _staleColliders.emplace_back(&collider);
  }
}

void Simulation::MarkCollidersStale(Rigidbody& rigidbody) {
  if (!rigidbody.activeInHierarchy()) return;
  for (Ref<Collider> collider : rigidbody.GetComponentsInChildren<Collider>()) MarkStale(*collider);
}

const ColliderIndex& Simulation::Index() {
  for (Ref<Collider> collider : _staleColliders) {
    if (collider) Refresh(*collider);
  }
  _staleColliders.clear();
  return _index;
}

void Simulation::Refresh(Collider& collider) {
  collider._isStale = false;
  const Ref<Rigidbody> rigidbody = collider.isActiveAndEnabled() ? collider.attachedRigidbody() : nullptr;
  if (!collider.isActiveAndEnabled() || (rigidbody && rigidbody->_slot < 0)) {
    Remove(collider);
    return;
  }

  if (collider._layer != collider.layer() || collider._rigidbody != rigidbody) {
    DestroyFixture(collider);
    collider._rigidbody = rigidbody;
    collider._audience = ContactReporter::AudienceOn(*collider.object()) |
                         (rigidbody ? ContactReporter::AudienceOn(*rigidbody->object()) : 0);
  }
  _index.File(collider);
  if ((!collider._isTrigger || collider._fixture) && !std::exchange(collider._fixtureIsStale, true)) {
    _staleFixtures.emplace_back(&collider);
  }
}

// Scene to Box2D

void Simulation::Push(Rigidbody& rigidbody) {
  const Vector2 position = PositionOf(rigidbody);
  const float rotation = rigidbody.rotation();
  const b2BodyType type = rigidbody._isKinematic ? b2_kinematicBody : b2_dynamicBody;

  if (!rigidbody._body) {
    b2BodyDef definition;
    definition.type = type;
    definition.position = ToBox2D(position);
    definition.angle = Mathf::Deg2Rad * rotation;
    rigidbody._body = _world.CreateBody(&definition);
    rigidbody._massIsStale = true;
  } else if (position != rigidbody._steppedPosition || rotation != rigidbody._steppedRotation) {
    rigidbody._body->SetTransform(ToBox2D(position), Mathf::Deg2Rad * rotation);
    rigidbody._body->SetAwake(true);
  }
  rigidbody._steppedPosition = position;
  rigidbody._steppedRotation = rotation;

  b2Body& body = *rigidbody._body;
  if (body.GetType() != type || body.IsFixedRotation() != rigidbody.freezeRotation) {
    body.SetType(type);
    body.SetFixedRotation(rigidbody.freezeRotation);
    rigidbody._massIsStale = true;
  }
  const float gravityScale = rigidbody.freezePositionY ? 0.f : rigidbody.gravityScale;
  if (body.GetGravityScale() != gravityScale) {
    body.SetGravityScale(gravityScale);
    body.SetAwake(true);
  }
  body.SetLinearDamping(rigidbody.drag);
  body.SetAngularDamping(rigidbody.angularDrag);
}

void Simulation::UpdateFixture(Collider& collider) {
  collider._fixtureIsStale = false;
  if (collider._layer >= 0) _index.Retrace(collider);
  if (collider._layer < 0 || collider._isTrigger || !HasBulk(collider._outline)) {
    DestroyFixture(collider);
    return;
  }

  const Ref<Rigidbody> rigidbody = collider._rigidbody;
  const Outline outline = rigidbody ? collider._outline.RelativeTo(rigidbody->_steppedPosition,
                                                                   Mathf::Deg2Rad * rigidbody->_steppedRotation)
                                    : collider._outline;
  if (collider._fixture && outline.Resembles(collider._fixtureOutline)) return;
  DestroyFixture(collider);

  b2CircleShape circle;
  b2PolygonShape polygon;
  b2FixtureDef definition;
  if (outline.IsCircle()) {
    circle.m_p = ToBox2D(outline.points[0]);
    circle.m_radius = outline.radius;
    definition.shape = &circle;
  } else {
    polygon = ToPolygon(outline);
    definition.shape = &polygon;
  }
  definition.density = 1.f;
  definition.userData.pointer = AsUserData(collider);
  // The filter reads the layer here rather than from the collider, which Box2D asks of every pair in its broad phase.
  // A collider that changes layer is given a new fixture.
  definition.filter.groupIndex = static_cast<int16_t>(collider._layer);

  if (rigidbody) {
    rigidbody->_massIsStale = true;
    rigidbody->_body->SetAwake(true);
  } else {
    const b2BodyDef fixed;
    collider._ownBody = _world.CreateBody(&fixed);
  }
  collider._fixture = (rigidbody ? rigidbody->_body : collider._ownBody)->CreateFixture(&definition);
  collider._fixtureOutline = outline;
  UpdateMaterial(collider);
}

void Simulation::UpdateMaterial(Collider& collider) {
  if (!collider._fixture) return;
  const Ref<PhysicsMaterial> material = collider._material;
  collider._fixture->SetFriction(material ? material->friction : PhysicsMaterial::DefaultFriction);
  collider._fixture->SetRestitution(material ? material->bounciness : 0.f);
  for (b2ContactEdge* edge = collider._fixture->GetBody()->GetContactList(); edge; edge = edge->next) {
    edge->contact->ResetFriction();
    edge->contact->ResetRestitution();
  }
}

void Simulation::DestroyFixture(Collider& collider) {
  b2Fixture* fixture = std::exchange(collider._fixture, nullptr);
  if (collider._ownBody) {
    _world.DestroyBody(std::exchange(collider._ownBody, nullptr));
  } else if (fixture) {
    fixture->GetBody()->DestroyFixture(fixture);
    if (collider._rigidbody) collider._rigidbody->_massIsStale = true;
  }
}

/// The colliders give the body its centre and the spread of its mass, but not the mass itself.
void Simulation::UpdateMass(Rigidbody& rigidbody) {
  b2Body& body = *rigidbody._body;
  body.ResetMassData();
  const b2Vec2 naturalCenter = body.GetLocalCenter();
  const float spread = body.GetMass() > 0.f ? body.GetInertia() / body.GetMass() - naturalCenter.LengthSquared() : 0.f;

  b2MassData data;
  data.mass = rigidbody.mass;
  data.center = rigidbody._centerOfMass ? ToBox2D(*rigidbody._centerOfMass) : naturalCenter;
  data.I = data.mass * ((spread > b2_epsilon ? spread : 1.f) + data.center.LengthSquared());
  body.SetMassData(&data);
  rigidbody._massIsStale = false;
}

void Simulation::PushMotion(Rigidbody& rigidbody) {
  b2Body& body = *rigidbody._body;
  if (!rigidbody._isKinematic && (rigidbody._massIsStale || body.GetMass() != rigidbody.mass)) UpdateMass(rigidbody);

  // One such value would spread to everything the body touches.
  if (!IsFinite(rigidbody._velocity + rigidbody._force) || !std::isfinite(rigidbody._angularVelocity)) {
    Log::Warning("The motion of '{0}' is not a number; stopping it", rigidbody.name());
    rigidbody.Halt();
    rigidbody._force = {0.f, 0.f};
  }
  if (rigidbody.freezePositionY) {
    rigidbody._velocity.y = 0.f;
    rigidbody._force.y = 0.f;
  }
  body.SetLinearVelocity(ToBox2D(rigidbody._velocity));
  body.SetAngularVelocity(rigidbody.freezeRotation ? 0.f : Mathf::Deg2Rad * rigidbody._angularVelocity);

  const Vector2 none(0.f, 0.f);
  if (rigidbody._force != none) body.ApplyForceToCenter(ToBox2D(std::exchange(rigidbody._force, none)), true);
  if (rigidbody._torque != 0.f) body.ApplyTorque(std::exchange(rigidbody._torque, 0.f), true);
  if (rigidbody._angularImpulse != 0.f) body.ApplyAngularImpulse(std::exchange(rigidbody._angularImpulse, 0.f), true);
}

void Simulation::Push(Joint& joint) {
  if (!joint._joint) {
    b2Body* body = Joint::BodyOf(joint.GetComponent<Rigidbody>());
    if (body) joint._joint = joint.Connect(_world, *body, *_fixedBody);
  }
  if (joint._joint) joint.BeforeStep(*joint._joint);
}

// Box2D to scene

void Simulation::PullBodies() {
  ForEachBody([&](Rigidbody& rigidbody) { Pull(rigidbody); });
  // A free body under another one, such as a wheel, may just have been dragged along by its parent.
  ForEachBody([&](Rigidbody& rigidbody) {
    if (!rigidbody._isKinematic && Vector2(rigidbody.object()->position()) != rigidbody._steppedPosition) {
      Place(rigidbody);
    }
  });
  for (Collider* collider : _carriedColliders) _index.Retrace(*collider);
  _carriedColliders.clear();
}

void Simulation::Pull(Rigidbody& rigidbody) {
  b2Body& body = *rigidbody._body;
  if (rigidbody.freezePositionY && body.GetPosition().y != ToBox2D(rigidbody._steppedPosition).y) {
    // What it met pushed it up or down: it goes back to its height, and keeps only its motion along x.
    body.SetTransform({body.GetPosition().x, ToBox2D(rigidbody._steppedPosition).y}, body.GetAngle());
    body.SetLinearVelocity({body.GetLinearVelocity().x, 0.f});
  }
  rigidbody._velocity = FromBox2D(body.GetLinearVelocity());
  rigidbody._angularVelocity = Mathf::Rad2Deg * body.GetAngularVelocity();

  // A body at rest is left alone, so that a kinematic one rides on its parent.
  const bool isMoving = rigidbody._velocity != Vector2(0.f, 0.f) || rigidbody._angularVelocity != 0.f;
  const Vector2 stride = FromBox2D(body.GetPosition()) - rigidbody._steppedPosition;
  const bool hasMoved = isMoving || (!rigidbody._isKinematic && body.IsAwake() && stride != Vector2(0.f, 0.f));
  rigidbody._lastStride = hasMoved ? stride : Vector2(0.f, 0.f);
  if (hasMoved) {
    Place(rigidbody);
  } else {
    FinishUndo(rigidbody);
  }
}

void Simulation::Place(Rigidbody& rigidbody) {
  const b2Body& body = *rigidbody._body;
  Carry(rigidbody, FromBox2D(body.GetPosition()),
        rigidbody.freezeRotation ? std::nullopt : std::optional(Mathf::Rad2Deg * body.GetAngle()));
  rigidbody._steppedPosition = rigidbody.position();
  rigidbody._steppedRotation = rigidbody.rotation();
}

void Simulation::Carry(Rigidbody& rigidbody, Vector2 position, std::optional<float> rotation) {
  rigidbody._undoneLocalPosition.reset();  // Wherever it stood, it now stands here.
  _carrier = &rigidbody;
  rigidbody.setPosition(Vector3(position, rigidbody.z()));
  if (rotation) rigidbody.setRotation(*rotation);
  _carrier = nullptr;
}

void Simulation::CollectContacts() {
  for (b2Contact* contact = _world.GetContactList(); contact; contact = contact->GetNext()) {
    if (!contact->IsTouching()) continue;
    Collider& a = ColliderOf(*contact->GetFixtureA());
    Collider& b = ColliderOf(*contact->GetFixtureB());
    if (((a._audience | b._audience) & ContactReporter::Collisions) == 0) continue;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    _reporter.AddCollision(a, b, FromBox2D(manifold.points[0]), FromBox2D(manifold.normal));
  }

  _overlaps.clear();
  _index.FindTriggerOverlaps(_overlaps);
  for (const auto& [a, b] : _overlaps) _reporter.AddOverlap(*a, *b);
}

// Box2D's callbacks

bool Simulation::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  return _index.LayersMeet(a->GetFilterData().groupIndex, b->GetFilterData().groupIndex);
}

void Simulation::SayGoodbye(b2Joint* gone) {
  for (Joint* joint : _joints) {
    if (joint->_joint == gone) joint->_joint = nullptr;
  }
}

void Simulation::SayGoodbye(b2Fixture* gone) { ColliderOf(*gone)._fixture = nullptr; }
