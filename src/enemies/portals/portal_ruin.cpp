// A portal's fall, the cliff portal's rebuilding, and what the cave assault does to it.

#include "common/scene/managers.h"
#include "economy/wilds/payable_tree.h"
#include "enemies/portals/portal.h"
#include "enemies/waves/enemy_manager.h"
#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "net/bad_message.h"
#include "net/crpc_header.h"
#include "net/crpc_stamp.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "presentation/scenery/debris.h"
#include "presentation/scenery/debris_group.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "units/damageable.h"
#include "units/effects.h"

namespace {

/// Where the rubble lies, in the portal's own space.
constexpr Vector3 RubblePoint{-4.f, 0.f, 0.f};
/// A chunk is lifted to here before it is slammed into place.
constexpr Vector2 ChunkHoverPoint{-5.f, 3.f};
// Counted in seconds from the fall, so the ruin and its falling debris stay in view for a while.
constexpr float RuinLifetime = 10.f;
constexpr float FirstChunkDelay = 10.f;

void UpdateLandSummary() { CampaignSaveData::current()->currentReign.UpdateCurrentLandInfo(); }

}  // namespace

// A fatal blow is left to HandleOnDeath, so that a portal about to fall is not opened here first.
void Portal::HandleOnReceiveDamage() {
  if (_damageable->hitPoints() <= 0) return;
  Open(false);
  ShowDamage();
}

void Portal::ShowDamage() {
  // The casts prevent an integer division: with 75 of 100 points left, the groups are crumbled by
  // 0.25.
  const float lost = 1.f - float(_damageable->hitPoints()) / float(_damageable->initialHitPoints);
  for (const Ref<DebrisGroup>& group : debris) group->CrumblePercentage(lost);
}

void Portal::ShowRuin() {
  _animator->SetTrigger(APDestroy);
  for (const Ref<DebrisGroup>& group : debris) group->CrumblePercentage(1.f);
  // The cliff portal goes on blocking the player while it lies in ruins; MakePassable clears its
  // blocker.
  if (type != Type::Cliff) playerBlocker->SetActive(false);
}

void Portal::HandleOnDeath() {
  // The list is emptied before the loop starts, so the trees meet a portal that no longer holds
  // them, and the loop walks a list that nothing else can change.
  for (const Ref<PayableTree>& tree : std::exchange(closeTrees, {})) {
    if (tree) tree->UpdateSelectableStatus(this);
  }
  Crumble(-1);
  Managers::Inst()->enemies->PortalDestroyed(this);
}

// Brings the portal down in one of two ways. A cliff portal enters Rebuilding and keeps its
// object; the others become Crumbled, leave a rift and are destroyed. A second call on a crumbled
// portal does nothing.
void Portal::Crumble(int nextObjectNetId) {
  if (state == State::Crumbled) return;
  // The rift is placed content like the portal, and the host names the id it gave it.
  const CRPCType kind = parentHeaderRef ? parentHeaderRef->headerType : CRPCType::SemiStatic;
  // This is checked before anything changes, so a refused message leaves the portal as it was. The
  // cliff portal leaves no rift and so needs no id, and the host registers one of its own.
  if (!NetworkBigBoss::HasWorldAuth() && type != Type::Cliff &&
      (nextObjectNetId < 0 || NetworkPostbox::GetObjectFromID(nextObjectNetId, kind)))
    throw BadMessage(Format("the rift's net id {0} is not free", nextObjectNetId));
  ShakeCameraAt(TransformPoint(RubblePoint));
  PlayAt(beachSpecificDestructionSound, position());
  FadeLoop();
  ShowRuin();
  _spawnQueue.clear();

  if (type == Type::Cliff) {
    GetComponent<Persistent>()->DoPersistInstance();
    state = State::Rebuilding;
    // With rebuildDays at 2 and 10 seconds to the hour this is 2 * 24 * 10 = 480 seconds.
    _rebuildTimeRemaining = RebuildDuration();
    _nextChunkRebuildDelay = FirstChunkDelay;
    _chunksToRebuild = _allChunks;
    _damageable->invulnerable = true;
  } else {
    state = State::Crumbled;
    _damageable->invulnerable = true;
    LeaveRift(nextObjectNetId);
    // The object lingers for RuinLifetime, so the dominion has to drop the portal now and not when
    // the object goes.
    Managers::Inst()->dominion->RemovePortal(this);
    Destroy(object(), RuinLifetime);
  }
  UpdateLandSummary();
}

void Portal::LeaveRift(int nextObjectNetId) {
  const Ref<SceneObject> rift = Instantiate(teleporterRiftPrefab, position(), 0.f, parent());
  rift->setLocalScale(localScale());

  const CRPCType kind = parentHeaderRef ? parentHeaderRef->headerType : CRPCType::SemiStatic;
  // The host draws a new id for the rift, while a client must register it under the id that the
  // host sent, or the two would not mean the same object.
  const CRPCHeaderRef header = NetworkBigBoss::HasWorldAuth()
                                   ? NetworkPostbox::RegisterObject(rift, kind)
                                   : NetworkPostbox::RegisterObject(rift, nextObjectNetId, kind);
  if (!header) return;
  if (const Ref<CRPCStamp> stamp = rift->GetComponent<CRPCStamp>()) stamp->Setup(header);
  // The peer gets this id as the nextObjectNetId of its own Crumble.
  _crumbleCall.Send(header->netID);
}

// Rebuilding

float Portal::RebuildDuration() const { return rebuildDays * 24.f * Managers::Inst()->director->secondsPerInGameHour; }

// Both clocks run on while a chunk is in the air. Chunks go back one at a time, and the portal
// stands again once none is left and the rebuilding time has run out.
void Portal::UpdateRebuild() {
  _rebuildTimeRemaining -= Time::deltaTime();
  _nextChunkRebuildDelay -= Time::deltaTime();
  // A bomb on its way makes it hurry, but it does not stand again before the assault is over.
  if (AssaultState() != CaveState::None && AssaultState() != CaveState::RestoreSavedState) {
    // Zero lets the next chunk start at once but fails the strict `< 0.f` test below, so the
    // portal cannot be finished during the assault. The first frame after it takes the clock below
    // zero.
    _rebuildTimeRemaining = _nextChunkRebuildDelay = 0.f;
  }
  if (_rebuildingChunk) return;

  if (!_chunksToRebuild.empty() && _nextChunkRebuildDelay <= 0.f) {
    const auto chosen = _chunksToRebuild.begin() + Random::Range(0, int(_chunksToRebuild.size()));
    // Copied out before the erase, which invalidates the iterator.
    const Ref<Debris> chunk = *chosen;
    _chunksToRebuild.erase(chosen);
    StartTask(RebuildSequence(chunk, chunkRebuildTime));
    // Spreads the rest evenly over the time left: with 470 seconds and 4 chunks to go, the next
    // starts in 117.5. The last one starts as the time runs out.
    if (!_chunksToRebuild.empty()) _nextChunkRebuildDelay = _rebuildTimeRemaining / float(_chunksToRebuild.size());
  } else if (_chunksToRebuild.empty() && _rebuildTimeRemaining < 0.f) {
    _damageable->Reset();
    state = State::Closed;
    PlayAt(rebuildCompleteSound, position());
    Open(false);
    spawnBehaviour->Start({.resetIfStarted = true});
  }
}

Task Portal::RebuildSequence(Ref<Debris> chunk, float duration) {
  _rebuildingChunk = true;
  const Vector3 soundPoint = TransformPoint(RubblePoint);
  const Ref<Rigidbody> body = chunk->GetComponent<Rigidbody>();
  const Ref<TargetJoint> grip = chunk->GetComponent<TargetJoint>();
  Ref<AudioEmitter> whirl = PlayAt(spinnerSound, soundPoint);
  PlayAt(chunkLiftSound, soundPoint);
  spinner->SetActive(true);

  const Vector2 start = body->worldCenterOfMass();
  // The sideways offset follows the portal's facing, but the height is a world height. A mirrored
  // portal at x = 20 lifts its chunks to x = 25.
  const Vector2 goal(x() + ChunkHoverPoint.x * localScale().x, ChunkHoverPoint.y);
  // The grip sits a little above the centre of mass, so that the chunk hangs from it instead of
  // tipping over.
  grip->anchor = body->centerOfMass() * Vector2(chunk->localScale()) + Vector2(0.f, 0.2f);
  grip->setEnabled(true);
  for (float elapsed = 0.f; elapsed < duration; elapsed += Time::deltaTime()) {
    // The target starts halfway to the goal, so the joint pulls firmly from the first frame: 0.5
    // at the start, 0.75 at half the duration.
    grip->target = Mathf::Lerp(start, goal, 0.5f + 0.5f * elapsed / duration);
    spinner->setPosition(Vector3(body->worldCenterOfMass(), -0.001f));
    co_yield Task::NextFrame();
  }

  grip->setEnabled(false);
  // Physics has to let go before the tween moves the chunk, or the two would fight over its
  // position.
  body->setKinematic(true);
  body->setSimulated(false);
  spinner->SetActive(false);
  FadeAndForget(whirl, 0.8f);
  spinner->SetParent(object());
  PlayAt(chunkMoveSound, soundPoint);
  chunk->setLocalRotation(0.f);
  Tween::LocalMove(chunk->object(), chunk->originalPosition, 0.5f).SetEase(Ease::InBack);
  co_yield Task::Seconds(0.4f);

  PlayAt(chunkPlaceSound, soundPoint);
  ShakeCameraAt(soundPoint);
  // The two waits make 0.6 seconds, just longer than the 0.5 second tween, so ResetPosition does
  // not cut into the movement.
  co_yield Task::Seconds(0.2f);
  chunk->ResetPosition();
  // Until this is cleared, UpdateRebuild neither starts another chunk nor finishes the portal.
  _rebuildingChunk = false;
}

/// The look of a ruin that was saved part of the way through its rebuilding.
void Portal::SetCrumbleState() {
  GetComponent<Persistent>()->DoPersistInstance();
  ShowRuin();
  if (NetworkBigBoss::HasWorldAuth()) _animSync->Send(APDestroy);

  // With 120 of 480 seconds left this is 0.75, so 7 of 10 chunks are in place. Only their number
  // is worked out, not which ones had been put back. A duration of zero counts as nothing rebuilt.
  const float rebuilt = RebuildDuration() > 0.f ? Mathf::Clamp01(1.f - _rebuildTimeRemaining / RebuildDuration()) : 0.f;
  const int inPlace = Mathf::FloorToInt(rebuilt * float(_allChunks.size()));
  for (const Ref<Debris>& chunk : std::span(_allChunks).first(inPlace)) {
    chunk->ResetPosition();
    if (const Ref<Collider> collider = chunk->GetComponent<Collider>()) collider->setEnabled(false);
  }
  _chunksToRebuild.assign(_allChunks.begin() + inPlace, _allChunks.end());
  // The chunks still missing share the remaining time, as in UpdateRebuild: 120 seconds for 3
  // chunks gives 40 each.
  if (!_chunksToRebuild.empty()) _nextChunkRebuildDelay = _rebuildTimeRemaining / float(_chunksToRebuild.size());
  UpdateLandSummary();
}

// The cave assault

void Portal::MakePassable() {
  Log::Info("[CAVE] Setting portal passable");
  if (state == State::Rebuilding) _damageable->Reset();  // Or it would stand again dead, and never fall.
  state = State::Passable;
  _damageable->invulnerable = true;
  _animator->SetTrigger("Passable");
  horseRearTriggerObject->SetActive(false);
  playerBlocker->SetActive(false);
}

void Portal::MakeImpassable(bool isDestroyed) {
  Log::Info("[CAVE] Setting portal impassable");
  horseRearTriggerObject->SetActive(!isDestroyed);
  playerBlocker->SetActive(true);
  // A ruin that was never made passable simply goes on rebuilding, and stays invulnerable while it
  // does.
  if (state == State::Rebuilding && !isDestroyed) return;

  _damageable->invulnerable = false;
  if (isDestroyed) {
    SetDestroyed();
    FadeLoop();
    ShowRuin();
  } else if (state != State::Destroyed) {
    // A portal destroyed earlier does not get here, so the end of an assault cannot bring it back.
    state = State::Closed;
    Open(false);
  }
}

// Unlike Crumbled, this leaves no rift and does not remove the object: the ruin stays, with its
// portal colliders off.
void Portal::SetDestroyed() {
  state = State::Destroyed;
  for (const Ref<Collider>& collider : portalColliders) collider->setEnabled(false);
  if (playerBlocker) playerBlocker->SetActive(true);
  UpdateLandSummary();
}
