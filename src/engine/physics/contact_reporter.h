#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

/// Compares the contacts of one step with those of the step before, and tells components what began, lasted and ended.
class ContactReporter {
 public:
  /// The bits of a collider's audience. A contact that lasts is told only to an audience that hears stays.
  enum : uint8_t { Triggers = 1, Collisions = 2, TriggerStays = 4, CollisionStays = 8 };

  /// The kinds of contact for which some component of the object has a hook.
  static uint8_t AudienceOn(const SceneObject& object);

  void AddOverlap(Collider& a, Collider& b);
  /// `normal` points from `a` to `b`.
  void AddCollision(Collider& a, Collider& b, Vector2 point, Vector2 normal);

  /// Reports in the order in which the colliders entered the world, and starts the next step's list.
  void Report();

 private:
  enum class Phase { Enter, Stay, Exit };

  struct Contact {
    uint64_t key;  ///< The serials of the two colliders, the older first, and whether the contact is solid.
    Ref<Collider> older;
    Ref<Collider> newer;
    bool isSolid;
    Vector2 point;
    Vector2 normal;  ///< From the older to the newer.
  };

  void Add(Collider& a, Collider& b, bool isSolid, Vector2 point, Vector2 normal);
  static void Tell(const Contact& contact, Phase phase);
  static void Tell(const Contact& contact, Phase phase, Ref<Collider> own, Ref<SceneObject> listener);
  static bool StillHolds(const Contact& contact);

  std::vector<Contact> _current;
  std::vector<Contact> _previous;
};
