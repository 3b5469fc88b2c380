/*
 * Lists the names of the hint enums and the fields of GhostHintData for reflection, and swaps a
 * hint's stored payable link for that of the present biome when it is asked for.
 */
#include "wildlife/guide/ghost_hint_data.h"

#include "economy/payable.h"
#include "engine/render/sprite.h"
#include "platform/stats/stats.h"
#include "world/biome/biome_data.h"

// None is -1 and no action has the value 3, so a value is not a position in this list: Pay stands
// at index 3 but has the value 2.
ENUM_NAMES(GlyphAction, None, Move, Throw, Pay, Run, SkipIntro, PayAlt, TriggerRulerAbility);
ENUM_NAMES(GhostMovementStyle, Default, StayAtTrigger);
ENUM_NAMES(GhostHintData::Criteria, StatsOnly, Grazing);
ENUM_NAMES(GhostHintData::PlayerFollow, ClosestPlayer, PlayerOneOnly, PlayerTwoOnly);
ENUM_NAMES(GhostHintData::PaymentBehaviour, Unrestricted, RestrictToDroppingProximity, RestrictToPayingObject,
           TotalRestriction);
ENUM_NAMES(GhostHintData::BeckonBehaviour, WorldSpace, LockedToGhost, None);
ENUM_NAMES(GhostHintData::HintTextBehaviour, OnObject, OnGhost, None);
ENUM_NAMES(GhostHintData::MovementBehaviour, Default, HangAroundPlayer, Chase);

REFLECT(GhostHintData, Asset) {
  FIELD(isValid);
  FIELD(priority);
  FIELD(displayInChallenges);
  FIELD(autoLoad);
  FIELD(PlayerNotPresentHintlocIdHint);
  FIELD(PlayerPresentHintlocIdHint);
  FIELD(PlayerBeckonHintlocIdHint);
  FIELD(glyphAction);
  FIELD(offsetFromGhost);
  FIELD(minimumDisplayTime);
  FIELD(shouldPoint);
  FIELD(beckonBehaviour);
  FIELD(hintTextBehaviour);
  FIELD(carryingSprite);
  FIELD(carryignSpriteColor);
  FIELD(unlockCriteria);
  FIELD(statRequirements);
  FIELD(coinsTopUp);
  FIELD(playerFollow);
  FIELD(paymentBehaviour);
  FIELD(ghostMovementStyle);
  FIELD(movementBehaviour);
  FIELD(clockSpeedModifier);
  FIELD(waitForPlayer);
  FIELD(payableTag);
  FIELD(_payableLink);
  FIELD(statToIncrement);
  FIELD(info);
}

// The swap is looked up anew at each call and not cached here. A hint without a link gives null
// even if it has a payableTag, so callers test the result, as IsPlayerAtHint does.
Ref<Payable> GhostHintData::PayableLink() const {
  return _payableLink ? BiomeData::GetPrefabSwap(_payableLink) : nullptr;
}
