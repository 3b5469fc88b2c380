#pragma once

#include "common/units/ranges.h"
#include "common/units/side.h"
#include "routine/handles.h"
#include "soldiers/formation_unit.h"

class AudioEmitter;
class Mover;

/// A row of typed slots that recruits soldiers and moves as one: the bomb's escort, the shield wall that forms in a
/// breach and falls back, or the one that the monarch sends rushing out.
///
/// Slot 0 lies at the formation's own x and the rest further out. Empty slots take no room, so the units close up.
class Formation : public Component {
 public:
  using FormationType = ::FormationType;
  using UnitTypes = FormationUnitType;
  using IFormationUnit = ::IFormationUnit;

  /// Until this is called, the row faces the side that player one is on.
  void SetSide(Side newSide);
  Side GetSide() const;
  void StartRecruiting();
  FormationType GetFormationType() const { return formationType; }
  bool IsShieldWall() const { return formationType != FormationType::Bomb; }
  /// The row never holds anything up for the sake of its stragglers.
  bool IsWaitingForUnits() const { return false; }

  // Slots
  /// Gives the unit the outermost free slot that it fits. False when there is none.
  bool RegisterUnit(Ref<IFormationUnit> unit);
  void UnregisterUnit(Ref<IFormationUnit> unit);
  void Swap(Ref<IFormationUnit> oldUnit, Ref<IFormationUnit> newUnit);
  bool IsInFormation(Ref<IFormationUnit> unit) const { return SlotOf(unit).has_value(); }
  bool HasUnits() const { return !presentUnits().empty(); }
  /// Whether all the units, or any, stand within `minDistance` of their slots.
  bool UnitsInFormation(float minDistance, bool includeAll) const;

  // Places
  /// In the world; 0 for a unit that has no slot.
  float GetXPosForUnit(Ref<IFormationUnit> unit) const;
  /// Relative to the formation. With `ignoreInactive` the empty slots take room too.
  float GetXPosForIndex(int index, bool ignoreInactive = false) const;
  float GetXPosForUniqueType(UnitTypes type) const;
  float GapForUnit(UnitTypes type) const { return UnitSpacing.at(ToBits(type)); }
  float GetGuardPosition() const { return x() - shieldWallGuardPositionOffset * Sign(side); }
  void SetTargetPosition(float targetX) { shieldWallTargetPos = targetX; }

  /// One frame's steering of a unit towards its slot, where it turns to face outwards.
  void GuideToSlot(Ref<IFormationUnit> unit, Mover& mover, float ownSpeed) const;
  void TeleportAllToFormationPosition();
  /// Removes every unit from the world.
  void DestroyAll();
  void DebugDrawLineSequence(Vector2 offset, std::span<const Vector2> points) const;

  void OnCreate() override;
  void OnStart() override;
  void OnDisable() override;

  FormationType formationType = FormationType::Bomb;
  std::vector<UnitTypes> unitTypes;
  /// The room that a slot takes, by its kind.
  std::array<float, ToBits(UnitTypes::Total)> UnitSpacing{};
  float startOffset = 0.f;
  float maxRecruitDistance = 0.f;  ///< 0 for any distance.

  // What the row asks of its units, where above 0.
  float overrideMoveSpeed = -1.f;
  float overrideShootCooldown = 0.5f;
  float knightSlashRange = 0.f;

  // The bomb's escort
  bool followPlayer = false;
  bool followBomb = false;
  FloatRange xRange{-Mathf::Infinity, Mathf::Infinity};

  // Shield walls
  float shieldWallVelocity = 0.f;
  float retreatVelocity = 0.f;
  float shieldWallBehindWallEndOffset = 0.f;  ///< How far inside the wall it disbands.
  float shieldWallGuardPositionOffset = 0.f;
  float formationPushBackPerHit = 0.f;
  float pauseBeforeRush = 0.f;
  float invulnerableTime = 0.f;  ///< Seconds from the start of the rush.
  Ref<AudioEmitter> passiveWallFormSound;
  Ref<AudioEmitter> activeWallFormSound;
  Ref<AudioEmitter> rushSound;
  Ref<AudioEmitter> disbandSound;

  Side side = Side::Left;
  float shieldWallTargetPos = 0.f;

 private:
  /// What the escort keeps one of its slots on.
  struct Anchor {
    Ref<SceneObject> object;
    UnitTypes slot = UnitTypes::Gap;
  };

  static int HitPointsOf(const IFormationUnit& unit);
  std::optional<int> SlotOf(Ref<IFormationUnit> unit) const;
  std::vector<Ref<IFormationUnit>> presentUnits() const;

  Routine::Steps RecruitRoutine();
  void Recruit();
  bool RecruitFor(UnitTypes kind);
  void GatherCandidates(UnitTypes kind);

  // Moving (formation_movement.cpp)
  Task RefreshBombPosition();
  Anchor GetCurrentFollowTransform() const;
  Task UpdatePassiveShieldWall();
  Task UpdateActiveShieldWall();
  Task Rush();
  Task Withdraw();
  Task Reshuffle();
  void DoInspire();
  void MoveTowardsTarget(float speed);
  float DistanceOutTo(float targetX) const { return (targetX - x()) * Sign(side); }
  float PlaceBehindWall() const;
  void OnBordersChanged();
  void OnBecameSafe();
  void OnUnitDamaged();

  bool lockSide = false;
  std::vector<Ref<IFormationUnit>> units;  ///< By slot.
  std::vector<Ref<IFormationUnit>> recruitableUnits;
  ISkein<> recruitRoutine;
};
