// Losing the crown and winning it back. Whether a lost crown ends the reign is for its thief to say.

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/crown.h"
#include "monarch/player.h"
#include "monarch/player_camera.h"
#include "monarch/rider.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "units/damageable.h"
#include "units/droppables/droppable.h"
#include "units/effects.h"
#include "world/biome/biome_data.h"
#include "world/biome/biome_holder.h"
#include "world/challenge/challenge_data.h"

namespace {

constexpr float ControllerSwapDelay = 0.5f;

// A missing crown doesn't lie free either, so callers needn't test for null first.
bool LiesFree(Ref<Crown> crown) { return crown && !crown->heldByFoe(); }

/// Points the second player's view, on this device or the client's, at a crown or else back at their monarch.
void AimSecondView(Ref<Crown> crown) {
  // A connected client moves its own camera, so it is sent a message; in local co-op the second
  // camera is on this device and is aimed directly. With neither, nothing happens.
  const Ref<Managers> managers = Managers::Inst();
  if (NetworkBigBoss::HasClientCaughtUp()) {
    if (crown) managers->director->SendCameraTargetOverride(crown->object(), CRPCType::Dynamic);
    if (!crown) managers->director->SendClearCameraTargetOverride();
  } else if (Managers::COOP_ENABLED) {
    AimPlayerCamera(1, crown ? crown->object() : managers->dominion->playerTwo->object());
  }
}

}  // namespace

void Player::ShowCrowned(bool crowned) {
  // Set first, because UpdateVulnerability reads hasCrown for this monarch and, through
  // OtherMonarch, for the partner.
  hasCrown = crowned;
  ToggleCrownOverridePlayer(crowned);
  if (_crownSprite) _crownSprite->setEnabled(crowned);
  UpdateVulnerability();
  // A crownless partner is open to harm only while this crown is worn.
  if (const Ref<Player> other = OtherMonarch(); other && !other->hasCrown) other->UpdateVulnerability();
}

/// With no crown left on either head there is nothing more to take.
void Player::UpdateVulnerability() {
  const Ref<Player> other = OtherMonarch();
  // With two active monarchs, the first to lose a crown can still be hurt while the other wears
  // one. When the second crown goes too, ShowCrowned refreshes both and both become invulnerable.
  damageable->invulnerable = !hasCrown && !(Managers::IsP2Active() && other && other->hasCrown);
}

void Player::LoseCrown(Vector2 force, bool destroyImmediately, bool knockedByPlayer) {
  PlayAt(lostCrownSound, position(), hasLocalAuthority);
  ShowCrowned(false);
  // Both peers play the sound and take off the crown, but the one with world authority alone tells
  // the other and spawns the dropped crown.
  if (!NetworkBigBoss::HasWorldAuth()) return;
  SendCrowned();
  // The loss has been sent by now, so a crown destroyed at once still shows as lost on the other
  // peer; it just leaves nothing to pick up.
  if (destroyImmediately) return;

  const Ref<Crown> crown = KnockOffCrown(force);
  CancelTransaction();
  crown->crownType = _activeRider->activeCrown->type;

  // The second monarch's camera is on this device only in local co-op; a remote one is reached by
  // the message further down. A crown knocked off by the other player moves no camera.
  if (!knockedByPlayer && (playerId == 0 || Managers::COOP_ENABLED)) {
    const Ref<MainCamera> camera = CameraMarshaller::Inst()->GetCameraForPlayerID(playerId);
    // The camera is set on the monarch's x before the shake, and gets the crown as its target only
    // afterwards.
    camera->SetTarget(x(), true);
    camera->Shake(Vector2(position()));
    camera->SetTarget(crown->object(), false, false);
  }
  crown->AssignDroppedCrown(playerId);
  if (!knockedByPlayer && playerId == 1 && NetworkBigBoss::HasClientCaughtUp()) {
    Managers::Inst()->director->SendCameraTargetOverride(crown->object(), CRPCType::Dynamic);
  }
}

/// Where the drop puts it: at the worn crown's offset turned by the monarch's facing, just in front of him.
Ref<Crown> Player::KnockOffCrown(Vector2 force) {
  const Vector2 offset(_crownSprite->position() - position());
  // The z is brought slightly forward but kept from going below zero: 1 becomes 0.99, while 0.005
  // becomes 0.
  const Vector3 from(x() + offset.x * localScale().x, y() + offset.y, std::max(0.f, position().z - 0.01f));
  const Ref<Droppable> droppable = Pool::Spawn(crownPrefab, from);
  droppable->Drop(object(), force, offset, PickUpPolicy::Nobody);

  const Ref<Crown> crown = droppable->GetComponent<Crown>();
  // The look comes from the current biome; the type of the worn crown is copied separately by
  // LoseCrown.
  crown->crownRend->sprite = BiomeData::Current()->defaultCrown;
  return crown;
}

void Player::ResetCrownStatus() {
  ShowCrowned(true);
  AimPlayerCamera(playerId, object(), true);
}

void Player::OnTriggerStay(Ref<Collider> other) {
  // The peer with world authority decides on pickups; the other learns of them through
  // RecvCrowned.
  if (hasCrown || _tunnel || !NetworkBigBoss::HasWorldAuth()) return;
  const Ref<Crown> crown = Managers::Inst()->dominion->GetNearestDroppedCrown(x());
  // Contact counts for the nearest dropped crown alone, so touching another one that lies farther
  // off does nothing.
  if (crown && other == crown->collider && crown->droppable->CanBePickedUp(object())) AttemptCrownCollect(crown);
}

void Player::AttemptCrownCollect(Ref<Crown> crown) {
  // Contact is reported again and again while it lasts. The exchange lets the first report through
  // and stops the rest until PickupCrown or RecvCrowned clears the flag.
  if (!std::exchange(_isPickingUpCrown, true)) StartTask(PickupCrown(crown, true));
}

Task Player::PickupCrown(Ref<Crown> crown, bool updateOwner) {
  // Unassign comes before HandOverOtherCrown, which takes whatever still lies in this monarch's
  // own slot as the crown to leave to the partner.
  crown->Unassign();
  HandOverOtherCrown(updateOwner);
  PlayAt(pickupCrownSound, position());
  // The task waits here until the crown reaches the head, so hasCrown stays false and the monarch
  // counts as crownless during the flight.
  co_yield crown->MoveToHead(_crownSprite->object(), Vector3(0.f), true);

  ShowCrowned(true);
  _isPickingUpCrown = false;
  // Must follow ShowCrowned, as the message carries the current hasCrown.
  SendCrowned();
  if (!hasLocalAuthority) co_return;
  CameraMarshaller::Inst()->RefreshCamTarget(playerId);
  Managers::Inst()->stats->Increment(Stat::CrownsRetrieved);
}

/// A monarch who takes the other's crown leaves their own to the other.
void Player::HandOverOtherCrown(bool updateOwner) {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  // These are references to the dominion's own slots, so the exchange below changes the dominion.
  // If the first monarch takes the second's crown while his own lies free, his moves to the P2
  // slot and the P1 slot becomes null.
  Ref<Crown>& mine = playerId == 0 ? dominion->droppedP1Crown : dominion->droppedP2Crown;
  Ref<Crown>& theirs = playerId == 0 ? dominion->droppedP2Crown : dominion->droppedP1Crown;
  const Ref<Player> other = OtherMonarch();

  const bool handsOver = LiesFree(mine);
  if (handsOver) {
    theirs = std::exchange(mine, nullptr);
    if (updateOwner) theirs->owningPlayer = other;
  }

  if (playerId == 1) {
    if (NetworkBigBoss::HasClientCaughtUp()) AimSecondView(nullptr);
    // If no crown lies free for the first monarch, his camera goes back to him instead of staying
    // on one that is gone.
    if (!LiesFree(theirs)) AimPlayerCamera(0, other->object());
  } else if (handsOver) {
    AimSecondView(theirs);
  } else if (other && !other->hasCrown && !LiesFree(theirs)) {
    if (NetworkBigBoss::HasClientCaughtUp()) return Managers::Inst()->director->SendClearCameraTargetOverride();
    AimPlayerCamera(1, other->object());
  }
}

void Player::ToggleCrownOverridePlayer(bool receivingCrown) {
  const Ref<ChallengeData> challenge = ChallengeData::Current();
  if (!_steed || !challenge || !challenge->crownlessPlayerOverrideController) return;
  // With no saved controller the rider was never swapped, so there is nothing to restore.
  if (receivingCrown && !originalPlayerAnimator) return;

  if (_steed->hierarchyAnimator) {
    const CoatOfArms& arms = CampaignSaveData::current()->coatOfArms();
    // A hooded monarch in Eastmarch shows emblem and primary colours; otherwise the pair is
    // primary colour and skin.
    const bool wearsEmblem = _model == Model::Hooded && BiomeHolder::Inst()->BiomeIndex() == int(Biomes::Eastmarch);
    _steed->crownlessRecolourable->setRecolorA(wearsEmblem ? arms.emblemColor : arms.primaryColor);
    _steed->crownlessRecolourable->setRecolorB(wearsEmblem ? Color(arms.primaryColor) : _skinColor);
    _steed->hierarchyAnimator->SetBool("IsCrownless", !receivingCrown);
  }
  if (activeInHierarchy()) StartTask(SwapRiderController(receivingCrown, challenge->crownlessPlayerOverrideController));
}

Task Player::SwapRiderController(bool receivingCrown, Ref<AnimatorController> crownless) {
  co_yield Task::Seconds(ControllerSwapDelay);
  // Read after the wait, so a change of rider in the meantime is respected.
  const Ref<Animator> animator = _activeRider->animator;
  // Saved once: saving again on a later loss could take the crownless controller for the original.
  if (!originalPlayerAnimator) originalPlayerAnimator = animator->controller();
  animator->SetController(receivingCrown ? originalPlayerAnimator : crownless);
}
