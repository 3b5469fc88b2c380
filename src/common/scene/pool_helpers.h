#pragma once

#include "engine/animation/state_hook.h"
#include "engine/engine.h"

/// Spawns its template into the game layer, at its own scale.
class PoolSpawner : public Component {
 public:
  Ref<SceneObject> Spawn() { return Spawn(position()); }
  Ref<SceneObject> Spawn(Vector3 place);

  Ref<SceneObject> prefab;
};

/// Hands an object that was placed with the island over to a pool. A client drops its own copy and gets the host's.
class PoolStamper : public Component {
 public:
  /// Each is the name of a pool's template.
  enum class Pool { Beggar = 0, Grass = 1, Ghost = 2 };

  static void RegisterWithPool(Pool target, Ref<SceneObject> obj);
  void OnStart() override;

  Pool targetPool = Pool::Beggar;
};

/// Lets a clip's event return the object to its pool.
class AnimPoolHelper : public Component {
 public:
  void ReturnToPool();

  bool onlyDespawnOnHost = true;
};

/// The same, for objects that either peer may be moving.
class DespawnOnAnimEvent : public Component {
 public:
  void OnAnimDespawn();

  bool onlyAuthObject = false;  ///< Only on the peer that sends the object's position.
  bool onlyHostObject = false;
};

/// Destroys the animator's object when the state has played once.
class DestroyOnExit : public StateHook {
 public:
  void OnStateEnter(Ref<Animator> animator, const AnimatorStateInfo& state) override;
};
