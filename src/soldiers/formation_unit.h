#pragma once

#include "engine/engine.h"

class Formation;
enum class Side;

enum class FormationType { Bomb, PassiveShieldWall, ActiveShieldWall };

/// The kinds of slot in a formation's row. Gap and Player stay empty, and mark where the row is anchored.
enum class FormationUnitType {
  Archer,
  Knight,
  Squire,
  Pikemen,
  Bomb,
  Gap,
  Player,
  Catapult,
  Ninja,
  Worker,
  AnyShieldedUnit,
  Total
};

/// A component that can stand in a formation. It walks to its slot by itself.
class IFormationUnit {
 public:
  virtual ~IFormationUnit() = default;

  virtual std::span<const FormationUnitType> GetFormationUnitTypes() const = 0;
  virtual bool CanJoinFormation(FormationType type, Side side) const = 0;
  /// Registers with the formation and remembers it. False when there is no slot for it.
  virtual bool TryRecruit(Ref<Formation> formation) = 0;
  virtual Ref<Formation> GetFormation() const = 0;
  virtual void OnLeaveFormation() = 0;
  /// The formation is going down with its units: by default the unit is despawned.
  virtual void FormationDestroy();

  /// The front unit rallies the others before a rush.
  virtual void OnFormationInspire() {}
  virtual void OnFormationRush() {}
  /// Also called when the unit leaves.
  virtual void OnFormationRushEnd() {}

  /// The object that the unit is a component of.
  Ref<SceneObject> unitObject() const { return dynamic_cast<const Component&>(*this).object(); }
};
