#pragma once

#include "common/units/ranges.h"
#include "net/rpcable.h"
#include "saves/persistent.h"

class AudioEmitter;
class Character;
class DroppableTool;
class Formation;
enum class DamageSource;

struct NpcShieldUserSaveData {
  bool hasShield = false;
  int16_t shieldHp = 0;
};

/// Lets an archer or worker carry a shield, which takes hits in his place, mends in quiet times and admits him to
/// shield walls.
class NpcShieldUser : public Component, public Persistent::IBehaviour, public IRPCable, public INetSpawnable {
 public:
  bool HasShield() const { return hasShield; }
  int GetShieldHp() const { return hasShield ? shieldHp : 0; }
  bool CanPickupShield() const { return canPickupShield && !hasShield; }

  /// Takes the tool out of the world and onto his arm, if it is a shield and he has none.
  bool TryPickUpShield(Ref<DroppableTool> tool);
  /// Hit points below 1 give a fresh shield.
  void SetShieldEnabled(bool enabled, int overrideDefaultHp = 0);
  void SetShieldHideStatus(bool hidden);
  /// The formation that he must leave when the shield breaks.
  void SetFormation(Ref<Formation> formation) { currentFormation = formation; }

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnRemoteSpawn() override { SetShieldEnabled(false); }

  void OnCreate() override;
  void OnDisable() override { SetShieldEnabled(false); }

  Event<bool> OnShieldEnabled;

  Ref<SceneObject> shield;  ///< What is shown on his arm.
  bool canPickupShield = false;
  int maxShieldHp = 3;
  float shieldHpRegenCooldown = 10.f;  ///< Seconds without a hit for each point regained.
  FloatRange overrideBumpForce;        ///< How far hits throw him meanwhile; left alone when its top is 0.
  Ref<AudioEmitter> pickupShieldSound;

 private:
  void RaiseShield(int hitPoints);
  void LoseShield();
  void AbsorbDamage(int& damage, Ref<SceneObject> damager, DamageSource source);
  void StartShieldRegen();
  Task Regenerate();
  void RecvShieldEnabled(bool enabled) { SetShieldEnabled(enabled); }

  Ref<Character> character;
  Ref<Formation> currentFormation;
  bool hasShield = false;
  int shieldHp = 0;
  float nextShieldHpRegenTime = 0.f;
  TaskHandle shieldRegenRoutine;

  HostCall<bool> _shieldEnabled{this, &NpcShieldUser::RecvShieldEnabled};
};
