/*
 * Shifts its object towards the first monarch on each update, by at most `radius`.
 */
#include "monarch/player_following_object.h"

#include "common/scene/managers.h"
#include "monarch/player.h"
#include "realm/dominion.h"

REFLECT(PlayerFollowingObject, Component) { FIELD(radius); }

void PlayerFollowingObject::OnUpdate() {
  const Ref<Player> player = Managers::Inst()->dominion->playerOne;
  if (!player) return;
  // At scale 1 and radius 2, a monarch at (3, 4) from the parent gives (1.2, 1.6).
  const Vector2 towards = (player->position() - parent()->position()) * worldScale();
  setLocalPosition(Vector3(Mathf::ClampMagnitude(towards, radius), 0.f));
}
