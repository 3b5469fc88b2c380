#pragma once

#include "engine/engine.h"

class Animator;
class AudioEmitter;
class Mover;

/// One end of a short cut. A unit that walks in comes out at the other end, if that brings it nearer to where it is
/// going or a player is driving it. Each peer has its own portals, and the host moves the units.
class HeimdalPortal : public Component {
  REFLECTED

 public:
  void setOtherPortal(Ref<HeimdalPortal> other);
  void CloseInSeconds(float seconds);

  void OnCreate() override;
  void OnDisable() override { StopPortalAmbience(); }
  void OnDestroy() override;
  void OnTriggerEnter(Ref<Collider> other) override;

  /// Raised as it is destroyed.
  Event<Ref<HeimdalPortal>> OnPortalClosing;

 private:
  bool Admits(const Mover& unit) const;
  bool IsShortCutFor(const Mover& unit) const;
  void Teleport(Ref<SceneObject> unit);
  Task SpawnTeleportEffect(Ref<Animator> effect, Vector3 effectPosition, Ref<SceneObject> effectParent,
                           float delaySeconds);
  Task CloseAfterSeconds(float seconds);
  /// Shuts the gate to units that a player drives, for `_playerPassCooldown`.
  void StartPlayerPassCooldown();
  Task EnablePlayerPassageAfter(float waitTime);
  void PlayPortalAmbience();
  void StopPortalAmbience();
  void OnAnimCloseComplete() { Destroy(object()); }

  Ref<Animator> _teleportEntranceEffectPrefab;
  Ref<Animator> _teleportExitEffectPrefab;
  float _teleportOffset = 1.f;      ///< Monarchs and animals come out this far on, clear of the other end.
  float _playerPassCooldown = 1.f;  ///< Keeps a driven unit from being sent straight back.
  bool _canTeleportPlayer = false;
  bool _canTeleportWildlife = false;
  Ref<AudioEmitter> _portalStartSound;
  Ref<AudioEmitter> _portalLoopSound;
  Ref<AudioEmitter> _portalEndSound;

  Ref<Collider> _collider;  ///< Enabled while it has a partner.
  Ref<Animator> _animator;
  Ref<HeimdalPortal> _otherPortal;
  Ref<AudioEmitter> _portalLoopEmitter;
  TaskHandle _closeCoroutine;
  bool _passable = true;  ///< The gate for units that a player drives.
};
