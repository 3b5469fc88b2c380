#pragma once

#include "economy/payable.h"
#include "monarch/player_types.h"
#include "saves/persistent.h"

class Animator;
class Archer;

/// A guest ruler in a cage. The first payment sends an archer to shoot it open; the second makes the monarch that ruler
/// and unlocks him for the campaign.
class UnlockNewRulerStatue : public Payable, public Persistent::IBehaviour {
 public:
  enum class Status { Locked, WaitingForArcher, Free, Unlocked };

  Status status() const { return _status; }
  /// Sends the nearest archer who is free, if there is one.
  void AssignNewArcher();

  bool CanPay(Ref<Player> player) override;
  void Pay() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnUpdate() override;

  int unlockPrice = 12;
  int purchasePrice = 3;

  // The land on which the cage holds each ruler, and his figure
  int KageruLevelIndex = 0;
  int OsricLevelIndex = 0;
  int VarkonLevelIndex = 0;
  Ref<SceneObject> kageruCaged;
  Ref<SceneObject> osricCaged;
  Ref<SceneObject> varkonCaged;

  Ref<Animator> cageAnimator;
  Ref<Animator> cageBackgroundAnimator;
  Ref<SceneObject> archerMarker;
  Ref<SceneObject> swapRulerEffect;
  Ref<SceneObject> swapRulerEffectPlayer;

  RulerModel rulerToUnlock = RulerModel::None;

 private:
  void SetRuler(int levelIndex);
  void SetStatus(Status status, bool forceAnimationEnd);
  void SetAppearance(bool forceAnimationEnd);
  void UpdatePrice();
  void CrownNewRuler();
  void DismissArcher();
  void OnDeath();

  Status _status = Status::Locked;
  Ref<SceneObject> rulerObject;
  Ref<Animator> _rulerAnimator;
  Ref<Archer> assignedArcher;
};

struct RulerUnlockStatueData {
  UnlockNewRulerStatue::Status status = UnlockNewRulerStatue::Status::Locked;
};
