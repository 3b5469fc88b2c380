/*
 * Removes the wall's object once its hint data is absent, a challenge is running or the hint's
 * stat requirements fail. The peer with world authority makes that decision, and OnDestroy sends
 * it on through the destroy call.
 */
#include "wildlife/guide/tutorial_wall.h"

#include "common/scene/managers.h"
#include "net/crpc_header.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "platform/stats/stats.h"
#include "wildlife/guide/ghost_hint_data.h"
#include "world/challenge/challenge_data.h"

REFLECT(TutorialWall, Component) { FIELD(hintData); }

bool TutorialWall::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  // A second registration under a header that is still current is refused, leaving the first in
  // place.
  if (parentHeaderRef && parentHeaderRef->isCurrent()) {
    Log::Error(this, "Attempted to re-register already registered RPC component!");
    return false;
  }
  return IRPCable::BeginRegisteringRPCs(headerRef);
}

void TutorialWall::OnStart() {
  if (!NetworkBigBoss::HasWorldAuth()) return setEnabled(false);
  NetworkPostbox::RegisterObject(object(), CRPCType::Dynamic);
}

void TutorialWall::OnUpdate() {
  const bool stands = hintData && !ChallengeData::Current() &&
                      Achievement::CheckAll(hintData->statRequirements, *Managers::Inst()->stats);
  if (stands) return;
  Destroy(object());
}
