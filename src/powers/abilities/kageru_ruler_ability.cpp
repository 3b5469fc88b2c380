/*
 * Buffs the archers, pikemen, knights and catapults near the ruler for a set time, and can end
 * those buffs early. OnEmpower and DeactivateRulerAbility share one walk over the realm,
 * ForEachUnit, which hands a callback each unit with its x and the strength for its kind. A
 * further kind of unit therefore has to be added there alone to be both buffed and released.
 */
#include "powers/abilities/kageru_ruler_ability.h"

#include "buildings/siege/catapult.h"
#include "common/scene/managers.h"
#include "realm/dominion.h"
#include "soldiers/archer.h"
#include "soldiers/knight.h"
#include "soldiers/pikeman.h"

REFLECT(KageruRulerAbility, RulerAbility) {
  FIELD(RangeOfAbility);
  FIELD(Duration);
  FIELD(_archerAttackSpeedReductionInSeconds);
  FIELD(_pikemanAttackSpeedReductionInSeconds);
  FIELD(_knightAttackSpeedReductionInSeconds);
  FIELD(_catapultCrankRateIncrease);
  METHOD(OnEmpower);
}

void KageruRulerAbility::ForEachUnit(FunctionRef<void(IRulerAreaEffectBuff&, float, float)> visit) const {
  if (!Managers::InstExists() || !Managers::Inst()->dominion) return;
  const Ref<Dominion> realm = Managers::Inst()->dominion;
  // Copies, since a buff may change the rosters.
  for (const Ref<Archer> archer : std::vector(realm->Archers().begin(), realm->Archers().end())) {
    if (archer) visit(*archer, archer->x(), _archerAttackSpeedReductionInSeconds);
  }
  for (const Ref<Pikeman> pikeman : std::vector(realm->Pikemen().begin(), realm->Pikemen().end())) {
    if (pikeman) visit(*pikeman, pikeman->x(), _pikemanAttackSpeedReductionInSeconds);
  }
  for (const Ref<Knight> knight : std::vector(realm->knights().begin(), realm->knights().end())) {
    if (knight) visit(*knight, knight->x(), _knightAttackSpeedReductionInSeconds);
  }
  for (const Ref<Catapult>& catapult : realm->catapults) {
    if (catapult) visit(*catapult, catapult->x(), _catapultCrankRateIncrease);
  }
}

void KageruRulerAbility::OnEmpower() {
  ForEachUnit([this](IRulerAreaEffectBuff& unit, float unitX, float strength) {
    // Distance is measured along x only and the edge counts: with a range of 5 and the ruler at x
    // 10, units from 5 to 15 are buffed.
    if (std::abs(unitX - x()) <= RangeOfAbility) unit.ActivateBuff(Duration, strength);
  });
}

void KageruRulerAbility::DeactivateRulerAbility() {
  // Range is not asked here, since a buffed unit may have walked away from the ruler in the
  // meantime.
  ForEachUnit([](IRulerAreaEffectBuff& unit, float, float) {
    if (unit.IsBuffed()) unit.ForceDeactivate();
  });
}
