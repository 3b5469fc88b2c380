#pragma once

#include "citizens/habits/unit_animator.h"
#include "net/authority_req.h"
#include "net/sync/animation_sync.h"

class Character;
class Damageable;
class HelsHead;
class Mover;
class Player;
class WarriorGhostLeader;

/// A warrior that Hel's head has summoned, and that lasts only so long. The head may be gone before he is.
class HelsGhost : public Component, public IAuthorityReq, public IAnimReceiver, public IRPCable {
  REFLECTED

 public:
  virtual void StartDeathCountdown();
  /// A leader enters himself as the band's; an archer joins the one who has.
  virtual void AddToFormation(Ref<WarriorGhostLeader>& spawnedLeader) = 0;
  virtual void KillUnit() = 0;
  bool isAlive() const;

  /// Finds the unit's parts. Each kind then follows the authority once it is set up itself.
  void OnCreate() override;
  void OnDisable() override;

  Ref<Player> Summoner;
  Ref<HelsHead> head;
  int Duration = 0;

 protected:
  /// He takes one of his looks and stands still while he appears.
  void Appear(float seconds);

  float _runSpeed = 1.2f;
  bool _harmless = false;

  Ref<Character> _character;
  Ref<Mover> _mover;
  Ref<Damageable> _damageable;
  UnitAnimator _animator;

 private:
  Task DespawnAfterSeconds();
  /// At the end of his dying clip.
  void Despawn();

  std::vector<Ref<AnimatorController>> _animators;
};
