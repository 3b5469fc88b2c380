/*
 * Pairs each rise in a profession's head count with one fall, and each entry on the target list
 * with its removal, by remembering what Enlist registered.
 */
#include "citizens/habits/enlistment.h"

#include "common/scene/managers.h"
#include "common/units/target_cacher.h"
#include "platform/stats/stats.h"
#include "units/damageable.h"

void Enlistment::Enlist(Ref<SceneObject> citizen, Stat headCount, Appeal appeal) {
  _headCount = headCount;
  _appeal = appeal;
  // Kept so that Discharge removes the very component that was registered.
  _target = citizen->GetComponent<Damageable>();

  const Managers& managers = *Managers::Inst();
  managers.stats->Increment(headCount);
  if (appeal == Appeal::Priority) managers.targetCache->RegisterPriorityTarget(_target);
  if (appeal == Appeal::Low) managers.targetCache->RegisterLowPriorityTarget(_target);
}

void Enlistment::Discharge() {
  // Emptying the field first makes a second Discharge do nothing, so the count cannot fall twice.
  // The entry is also forgotten when the managers have gone.
  const std::optional<Stat> headCount = std::exchange(_headCount, std::nullopt);
  if (!headCount || !Managers::InstExists()) return;

  const Managers& managers = *Managers::Inst();
  managers.stats->Decrement(*headCount);
  if (_appeal == Appeal::Priority) managers.targetCache->DeregisterPriorityTarget(_target);
  if (_appeal == Appeal::Low) managers.targetCache->DeregisterLowPriorityTarget(_target);
}
