// The other monarch's crown: one who still wears a crown can have a new one forged for the one who lost it.
#include "economy/payable_player.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/crown.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "realm/dominion.h"
#include "units/droppables/droppable.h"

REFLECT(PayablePlayer, Payable) {}

// The player is looked up on the same object, so this is the monarch who wears the crown and not
// the one who pays.
void PayablePlayer::OnCreate() {
  Payable::OnCreate();
  selfPlayerRef = GetComponent<Player>();
}

bool PayablePlayer::CanPay(Ref<Player> player) {
  // A monarch cannot pay for a crown of their own.
  if (!activeInHierarchy() || !selfPlayerRef || player == selfPlayerRef) return false;
  return Payable::CanPay(player) && !selfPlayerRef->IsTransformed() && !selfPlayerRef->hasCrown;
}

void PayablePlayer::Pay() {
  // Only the host forges. On a client the payment reaches this point and spawns nothing.
  if (!NetworkBigBoss::HasWorldAuth() || !selfPlayerRef) return;
  const Ref<Managers> managers = Managers::Inst();
  const Ref<Dominion> dominion = managers ? managers->dominion : nullptr;
  const int owner = selfPlayerRef->playerId;
  if (dominion) {
    const Ref<Crown> lost = dominion->GetDroppedCrown(owner);
    // The lost crown is cleared away so that it does not lie about beside the new one. One that
    // has already been picked up is left alone.
    if (lost && !(lost->droppable && lost->droppable->pickedUp())) Pool::DespawnOrDestroyImmediate(lost->object());
  }
  if (!selfPlayerRef->crownPrefab) {
    Log::Error("{0} has no crown to forge", selfPlayerRef->name());
    return;
  }
  const Ref<SpriteRenderer> head = selfPlayerRef->crownSprite();
  // Without a crown sprite the new crown appears at the payable's own position.
  const Ref<Droppable> forged = Pool::Spawn(selfPlayerRef->crownPrefab, head ? head->position() : position());
  if (!forged) return;
  forged->SetFake(true);
  if (const Ref<Crown> crown = forged->GetComponent<Crown>()) {
    // The owner is entered first, so the crown already belongs to this monarch when collecting it
    // is attempted.
    crown->AssignDroppedCrown(owner);
    selfPlayerRef->AttemptCrownCollect(crown);
  }
  if (managers && managers->stats) managers->stats->Increment(Stat::ForgedCrowns);
}
