#pragma once

#include "common/units/ranges.h"
#include "common/units/scanner.h"
#include "powers/spectres/hels_ghost.h"
#include "routine/handles.h"

class Arrow;
class AudioEmitter;

/// A spectral archer. He files behind his leader, or the monarch when he has none, and stops to shoot.
class WarriorGhost : public HelsGhost {
  REFLECTED

 public:
  enum class State { Stand = 1, FollowKnight = 2, Held = 4, Grabbed = 8, Inert = 16, FollowPlayer = 32 };

  void SetKnight(Ref<WarriorGhostLeader> vanguard);
  /// With `swap` another leader follows at once.
  void RemoveFromKnight(bool swap);
  bool isAvailable() const;
  void Hold();

  void AddToFormation(Ref<WarriorGhostLeader>& spawnedLeader) override;
  void KillUnit() override;
  void SetAnimation(int animCode) override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  /// The record of a realm archer.
  std::string_view CatchupTypeName() const override { return "Archer"; }
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  struct Behaviour;

  State SelectState() const;
  bool _isWearingBannerColor = false;
  bool ShouldFollowKnight() const { return _warriorGhostLeader && !_shootingTarget && isAlive(); }
  bool ShouldFollowPlayer() const { return !_warriorGhostLeader && !_shootingTarget && isAlive(); }
  void FileBehind(Ref<SceneObject> leader);
  bool ShouldShootEnemy();
  Routine::Steps Shoot();
  void FireArrow(int direction, bool perfectShot);
  void HandleOnGrabbed();
  void HandleOnDeath();
  /// His look does not depend on having a leader.
  void ReceiveGuardState();
  void RecvAbsFace(bool facesRight);
  void SendGuardState(bool attached) const;

  FloatRange _distanceFromKnight;  ///< For each place in the file.
  Ref<Arrow> _arrowPrefab;
  float _shootRange = 8.f;
  float _maxForce = 0.f;
  float _maxError = 0.f;
  int _minAttempts = 0;
  int _maxAttempts = 0;
  float _shootPrepTime = 0.f;
  float _shootIntervalTime = 0.f;
  float _shootCooldownTime = 0.f;
  float _shootCooldownWithKnightTime = 0.f;
  float _perfectArrowProbability = 0.5f;
  float _dropInWaterProbability = 0.f;
  Ref<AudioEmitter> _shootSound;
  Ref<AudioEmitter> _buffedShootSound;

  Scanner _enemyScanner;
  ISkein<> behaviour;
  ISkein<> shoot;
  Ref<WarriorGhostLeader> _warriorGhostLeader;
  Ref<SceneObject> _shootingTarget;
  float _cooldown = 0.f;

  HostCall<RawArguments> _guardState{this, &WarriorGhost::ReceiveGuardState};
  HostCall<bool> _absFace{this, &WarriorGhost::RecvAbsFace};
};
