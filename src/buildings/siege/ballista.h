#pragma once

#include "citizens/jobs/workable.h"
#include "common/units/ranges.h"
#include "common/units/scanner.h"
#include "net/rpcable.h"

class Bolt;
class Damageable;
class Sprite;
class SpriteRenderer;

/// A bolt thrower on a tower. One worker winds it; it then turns to the toughest enemy ahead and shoots by itself.
class Ballista : public Workable, public IRPCable {
  REFLECTED

 public:
  /// A shot goes from Ready straight back to Reloading: Firing is never entered.
  enum class State { Reloading = 0, Firing = 1, Ready = 2 };

  State state() const { return _state; }

  bool JobAvailable() const override;
  int GetJobPriority() const override;
  bool GetCanFlee() const override { return false; }
  bool IsFixedJobPosition() const override { return true; }
  AdjustZ GetAdjustZ() const override { return AdjustZ::Behind; }
  float GetWorkHeight() const override { return _workHeight; }
  float GetJobOffset(Ref<Worker>) const override { return -0.5f; }
  WorkAnimation GetWorkAnimation() const override;
  bool OnJobFinish(Ref<Worker> worker) override;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  float minRange = 1.2f;
  float shootRange = 10.f;
  float shootForce = 20.f;
  float maxLead = 5.f;
  FloatRange angleRange{-15.f, 15.f};
  float pitchSpeed = 0.f;               ///< Degrees a second.
  int reloadWork = 20;                  ///< Work steps for each shot.
  bool useOccupyTowerDistance = false;  ///< It is manned only while it stands near the border.

  Ref<Bolt> boltPrefab;
  Ref<SceneObject> body, boltPosition;
  Ref<SpriteRenderer> bodySprite;
  std::vector<Ref<Sprite>> reloadFrames;  ///< From slack to drawn.
  Ref<AudioEmitter> windingUpSound, fireSound;

 private:
  void ShowReloadFrame();
  void LoadBolt();
  bool CanStillHit(Ref<Damageable> target) const;
  Ref<Damageable> FindToughestTarget();
  void Track(Ref<Damageable> target);
  void Fire();

  void RecvReloadState(int work);
  void RecvAngle(float degrees);
  void SetAngle(float degrees);

  HostCall<int> _reloadStateCall{this, &Ballista::RecvReloadState};
  HostCall<float> _angleCall{this, &Ballista::RecvAngle};

  float _workHeight = 2.0625f;

  Scanner _enemyScanner;
  State _state = State::Reloading;
  int _currentWork = 0;
  Ref<Bolt> _bolt;
  Ref<Damageable> _target;
  float _currentAngle = 0.f;
  float _targetAngle = 0.f;
  float _lastSentAngle = 0.f;
  Ref<AudioEmitter> _windingUpEmitter;
};
