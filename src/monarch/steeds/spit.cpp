#include "monarch/steeds/spit.h"

#include "common/scene/pool.h"
#include "world/nature/beach.h"

ENUM_NAMES(Spit::Type, Fire, Barrier, Trap);
REFLECT(Spit, Component) { FIELD(type); }
REFLECT(SpitDisable, Component) {}

void Spit::DespawnImmediately() { Pool::DespawnOrDestroy(object()); }

void SpitDisable::OnEnable() { StartTask(DisableSpit()); }

Task SpitDisable::DisableSpit() {
  co_yield Task::FixedStep();
  static Ref<Beach> beachObject;
  if (!beachObject) beachObject = Scenes::FindComponent<Beach>();
  if (!beachObject || !beachObject->spitObject) co_return;

  // The waterline lies out to sea from the beach. One that stands on the beach itself tells no sea side, and would
  // otherwise take everything spat on the island's side of a western shore.
  const float waterline = beachObject->spitObject->x();
  if (waterline == beachObject->x()) co_return;
  if (waterline < beachObject->x() ? x() < waterline : x() > waterline) object()->SetActive(false);
}
