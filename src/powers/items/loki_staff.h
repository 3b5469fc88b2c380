#pragma once

#include "common/units/scanner.h"
#include "monarch/controllable.h"
#include "net/rpcable.h"
#include "powers/items/item_of_power.h"
#include "powers/monarch_disguise.h"

class AudioEmitter;

/// Loki's staff, which turns the monarch for a while into a copy of the nearest creature. The hidden monarch is dragged
/// along with the copy, and so comes back where it last stood.
class LokiStaff : public ItemOfPower, public IRPCable, public IUnitController {
  REFLECTED

 public:
  enum class Form { Ruler, Character };

  Form currentForm() const { return _disguise.isWorn() ? Form::Character : Form::Ruler; }
  /// Whether its effect is playing, at whose height the change comes.
  bool isEffectPlaying() const { return _transformEffect && _transformEffect->activeSelf(); }
  /// The change itself.
  void OnLokiTransform();

  void TriggerItemAbility() override;
  bool CanActivate() const override;
  void DeactivateAbility() override;
  void CancelAbility() override;
  int GetRpcId(int playerId) const override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;

  void SetCurrentTargetUnit(Ref<SceneObject> unit) override { CurrentUnit = unit; }
  void ReleaseControl() override { CancelAbility(); }
  void ReplaceControlledUnit(Ref<SceneObject> unit) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

  Ref<SceneObject> CurrentUnit;

 private:
  void SelectTarget();
  void SetTransformTargetOutline(bool selected);
  Ref<SceneObject> SpawnCopy();
  void TakeControlOfUnit(Ref<SceneObject> unit);
  Task TransformBackAfterSeconds(float seconds);
  void RevertToRuler();
  void DiscardUnit();
  void PointCameraAt(Ref<SceneObject> target) const;
  void ResetCamera();
  void SendTransformTarget();
  void RecvTransform();
  void RecvTransformTarget(int netId);

  float _transformationDuration = 0.f;
  Ref<SceneObject> _awarenessSource;  ///< Where it looks for a creature from.
  float _awarenessRange = 0.f;
  float _awarenessHeight = 0.f;
  float _selectionUpdateInterval = 1.f;
  Color _selectedUnitOutline;
  Ref<SceneObject> _transformEffect;
  /// The template that is copied when no creature is near: a default at first, later that of the last one copied.
  Ref<SceneObject> _lastValidTarget;
  Ref<SceneObject> _originalTransformTargetPrefab;  ///< That default, which is never outlined.
  Ref<AudioEmitter> _abilitySound;
  Ref<AudioEmitter> _deactivateSound;

  Scanner _unitScanner;
  Ref<SceneObject> _transformTarget;
  float _nextUpdateTime = 0.f;
  MonarchDisguise _disguise;
  TaskHandle _transformBackRoutine;

  HostCall<> _transform{this, &LokiStaff::RecvTransform};
  HostCall<> _revert{this, &LokiStaff::RevertToRuler};
  HostCall<> _camReset{this, &LokiStaff::ResetCamera};
  HostCall<int> _transformTargetCall{this, &LokiStaff::RecvTransformTarget};
};

/// On the staff's effect: passes its clip's events on to the staff.
class LokiAnimHelper : public Component {
 public:
  void OnTransformEffect();
  void OnTransformEffectEnd() { object()->SetActive(false); }
};

/// An area that ends the disguise of any monarch who walks into it.
class LokiDetransformationTrigger : public Component {
 public:
  void OnTriggerEnter(Ref<Collider> other) override;
};
