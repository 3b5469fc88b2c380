/*
 * Finds the colliders of one physics layer inside the region, climbs from each to the component
 * that owns it, and despawns that owner's object. This runs at the start or whenever ClearNow is
 * called.
 */
#include "world/level/clear_space_on_start.h"

#include "buildings/farms/farmland.h"
#include "common/scene/pool.h"
#include "economy/wilds/payable_bush.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "net/network_big_boss.h"
#include "world/nature/gaps.h"
#include "world/nature/grass.h"

REFLECT(ClearSpaceOnStart, Component) {
  FIELD(clearOnStart);
  FIELD(clearGrass);
  FIELD(clearFarms);
}

namespace {

template <class Owner>
void RemoveAll(const Rect& area, std::string_view layer, Ref<SceneObject> keep) {
  std::array<Ref<Collider>, 128> found;
  const int count = Physics::OverlapArea(area.min(), area.max(), LayerMask::Of(layer), found);
  for (const Ref<Collider>& collider : std::span(found).first(count)) {
    const Ref<Owner> owner = collider ? collider->GetComponentInParent<Owner>() : nullptr;
    // An owner that contains this very object is spared, or the clearing would remove the one who
    // asked for it.
    if (owner && !keep->IsChildOf(owner->object())) Pool::DespawnOrDestroy(owner->object());
  }
}

}  // namespace

void ClearSpaceOnStart::OnStart() {
  if (clearOnStart) ClearNow();
}

void ClearSpaceOnStart::ClearNow() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  // The region comes from the GAPS component, which has to sit on the same object.
  const Rect area = GetComponent<GAPS>()->GetRegion();
  RemoveAll<PayableBush>(area, "Default", object());
  if (clearGrass) RemoveAll<Grass>(area, "NotGrassable", object());
  if (clearFarms) RemoveAll<Farmland>(area, "NotFarmable", object());
}
