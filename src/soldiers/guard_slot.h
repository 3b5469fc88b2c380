#pragma once

#include "engine/engine.h"

class Archer;
class SpriteRenderer;
class UnitSlotSyncer;

/// How the two peers name a guard slot: by the networked object that owns it, and its number there.
struct GuardSlotNetInfo {
  int16_t ownerKind = 0;  ///< a CRPCType
  int32_t ownerNetId = -1;
  int16_t index = 0;
};

/// A post for one archer on a tower, a siege tower or the boat.
class GuardSlot : public Component {
 public:
  /// Whether the post is worth manning: near the border, and by night inside it.
  bool isValidGuardSlot() const;

  /// Reserves the post for an archer who is on his way, and again when he arrives.
  void AssignArcher(Ref<Archer> newArcher);
  /// The archer has taken up the post.
  void FinalizeSetup();
  /// Frees the post and offers it to the realm again.
  void ExitArcher();

  /// None while the owner is not networked.
  std::optional<GuardSlotNetInfo> GetGuardSlotNetInfo();
  void SendOccupyGuardSlot();
  void SetFakeUnitVisibility(bool visible);
  /// Tells the peer to show or hide this slot's figure.
  void SendFakeUnitVisibility(bool visible);

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDestroy() override;

  Event<Ref<Archer>> OnArcherEnter;
  Event<> OnArcherLeave;

  /// The post moves with its owner, so its archer is put on it every frame.
  bool canMove = false;
  /// Its archer cannot be snatched from the air.
  bool isShielded = false;
  /// It is manned only while it lies near the border.
  bool useOccupyTowerDistance = false;
  /// The building draws a figure of its own, and the archer inside is hidden.
  bool overrideGuardSlotUnit = false;

  Ref<Archer> archer;
  /// From the moment an archer is assigned.
  bool isArcherPresent = false;

 private:
  void OverrideGuardSlotUnit();

  Ref<UnitSlotSyncer> parentSyncerRef;
  Ref<SpriteRenderer> _fakeUnitSpriteRenderer;
  bool _isDoomed = false;
};
