/*
 * Drives a crown that has been knocked off, from slow-motion fall to landing, hover and flight
 * onto a head. Touching the ground starts `Hover`, while `MoveToHead` stops that task and starts
 * `FlyToHead`, so only one of them moves the crown at a time. `_hovering` ties them together: it
 * opens the trigger and keeps further ground contacts from starting a second hover. Every change
 * of time scale goes through `TweenTimescale`, except the reset in `OnDisable`. The realm holds
 * one dropped-crown slot per player, which `AssignDroppedCrown` fills and `Unassign` clears.
 */
#include "monarch/crown.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "monarch/player_camera.h"
#include "net/bad_message.h"
#include "net/crpc_header.h"
#include "net/network_big_boss.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "services/audio/audio_emitter.h"
#include "ui/menu/menu.h"
#include "units/droppables/droppable.h"
#include "units/effects.h"
#include "world/biome/biome_data.h"
#include "world/challenge/challenge_holder.h"
#include "world/world.h"

REFLECT(CrownSaveData) { FIELD(owningPlayer); }

REFLECT(Crown, Component) {
  FIELD(finalTimescale);
  FIELD(transitionDuration);
  FIELD(transition);
  FIELD(hoverHeight);
  FIELD(crownBounceAudio);
  FIELD(particles);
  FIELD(glow);
  FIELD(crownRend);
  FIELD(cursedSprite);
}

namespace {

// In real seconds, since `BlendTimescale` does not count game time.
constexpr float TimeRecovery = 0.2f;
constexpr float RestOnGround = 1.f;
// Both the length of the rise and the wait for it in `Hover`; the bob must not start before the
// tween has ended.
constexpr float RiseTime = 0.3f;
constexpr float UprightTime = 0.1f;
constexpr float GlowRiseTime = 0.1f;
constexpr float GlowFallTime = 0.2f;

}  // namespace

void Crown::OnCreate() {
  droppable = GetComponent<Droppable>();
  collider = GetComponent<Collider>();
  persistent = GetComponent<Persistent>();
  _rigidbody = GetComponent<Rigidbody>();
  _spriteFX = GetComponent<SpriteRendererFX>();
  _particles = GetComponentInChildren<ParticleSystem>();
}

// Sets the flag directly rather than through `setHeldByFoe`, so that enabling sends nothing to the
// other peer.
void Crown::OnEnable() {
  _heldByFoe = false;
  if (NetworkBigBoss::HasWorldAuth()) TweenTimescale(finalTimescale, transitionDuration);
  Game::OnLose.Subscribe(this, &Crown::OnLose);
  SetHovering(false);  // which shuts its collider
  _rigidbody->setKinematic(false);
  _particles->emitting = true;
}

void Crown::OnDisable() {
  Game::OnLose.Unsubscribe(this, &Crown::OnLose);
  _tweenerMove.Kill();
  _tweenerRotate.Kill();
  if (!Managers::Inst()) return;
  // A scale of exactly 0 is left as it is; only a value between 0 and 1 is put back.
  if (NetworkBigBoss::HasWorldAuth()) {
    // A crown that goes while it flies would otherwise leave the world in slow motion.
    if (Time::timeScale() > 0.f && Time::timeScale() < 1.f) Managers::Inst()->world->SetTimeScale(1.f);
    return;
  }
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  // Must be read before `Unassign`, which empties the slot compared here.
  const bool wasTheClients = dominion->droppedP2Crown == this;
  Unassign();
  // As when the host tells the client's view to follow its monarch again.
  if (wasTheClients && NetworkBigBoss::HasClientCaughtUp() && dominion->playerTwo) {
    AimPlayerCamera(1, dominion->playerTwo->object());
  }
}

void Crown::OnLose() { persistent->DontPersistInstance(); }

void Crown::SetHovering(bool hovering) {
  _hovering = hovering;
  droppable->ShutTrigger(!hovering);
}

void Crown::setHeldByFoe(bool held) {
  if (std::exchange(_heldByFoe, held) != held) _heldSetIndex.Send(held);
}

void Crown::RecvHeldByFoe(bool held) { setHeldByFoe(held); }

void Crown::AssignDroppedCrown(int playerId) {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  (playerId == 0 ? dominion->droppedP1Crown : dominion->droppedP2Crown) = this;
  owningPlayer = playerId == 0 ? dominion->playerOne : dominion->playerTwo;
  // Needs the owner set just before: without one it returns early and the crown keeps its old
  // look.
  SetCrownSprite();
  _spriteUpdateIndex.Send(playerId);
}

void Crown::RecvAssignDroppedCrown(int playerId) {
  // `AssignDroppedCrown` takes any id but 0 for the second player, so an id of 2 would land in
  // that player's slot if it were let through.
  if (playerId != 0 && playerId != 1) throw BadMessage(Format("There is no player {0} to drop a crown", playerId));
  AssignDroppedCrown(playerId);
}

// Compares each slot with this crown first, so that a slot which another crown has taken since is
// kept.
void Crown::Unassign() {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  if (dominion->droppedP1Crown == this) dominion->droppedP1Crown = nullptr;
  if (dominion->droppedP2Crown == this) dominion->droppedP2Crown = nullptr;
}

void Crown::SetCrownSprite() {
  if (!owningPlayer) return;
  const Ref<Sprite> regular = BiomeData::Current()->defaultCrown;
  const Ref<Sprite> sprite = owningPlayer->CrownType() == CrownType::Cursed ? cursedSprite : regular;
  if (sprite) crownRend->sprite = sprite;

  const Ref<ChallengeHolder> challenges = ChallengeHolder::Inst();
  const Ref<Material> material =
      owningPlayer->playerId == 0 ? challenges->crownMaterialP1 : challenges->crownMaterialP2;
  if (material) crownRend->sharedMaterial = material;
  _spriteFX->RefreshSharedMaterial();
}

void Crown::OnCollisionEnter(const Collision& collision) {
  PlayAt(crownBounceAudio, position());
  OnCollisionStay(collision);
}

void Crown::OnCollisionStay(const Collision& collision) {
  // Also run while contact lasts, so a crown that stops hovering while it already touches the
  // ground starts again without a new impact.
  if (!_hovering && collision.object->CompareTag(Tags::Ground)) _hoverCoroutine = StartTask(Hover());
}

// Ends when the crown is picked up or its body stops being kinematic; `MoveToHead` can also stop
// it at any wait.
Task Crown::Hover() {
  TweenTimescale(1.f, TimeRecovery);
  SetHovering(true);
  setHeldByFoe(false);
  collider->setEnabled(true);
  _particles->emitting = true;
  co_yield Task::Seconds(RestOnGround);

  // Until here physics still moves the body, so it can settle. From now on the tweens and the bob
  // set its place, and gravity must not pull against them.
  _rigidbody->setKinematic(true);
  _rigidbody->Halt();
  _tweenerMove = Tween::MoveY(object(), hoverHeight.min, RiseTime);
  _tweenerRotate = Tween::Rotate(object(), 0.f, UprightTime);
  co_yield Task::Seconds(RiseTime);

  // It starts at the bottom of its bob, where the rise has left it.
  for (float t = -Mathf::PI / 2.f; !droppable->pickedUp() && _rigidbody->isKinematic(); t += Time::deltaTime()) {
    // With the default range of 1.3 to 1.5, t = -PI/2 gives a share of 0 and height 1.3, t = 0
    // gives 1.4 and t = PI/2 gives 1.5.
    setY(Mathf::Lerp(hoverHeight.min, hoverHeight.max, (std::sin(t) + 1.f) / 2.f));
    // Alpha swings between 0.1 and 0.5, at 1.7 times the pace of the bob.
    glow->setAlpha(0.3f + 0.2f * std::sin(1.7f * t));
    co_yield Task::NextFrame();
  }
  particles->emitting = false;
  // One that nobody took was let fall, as when its mirror hands the body back to physics: it hovers again where it
  // lands.
  if (!droppable->pickedUp()) SetHovering(false);
}

TaskHandle Crown::MoveToHead(Ref<SceneObject> target, Vector3 headPosition, bool destroyAfter) {
  TweenTimescale(1.f, TimeRecovery);
  StopTask(_hoverCoroutine);
  SetHovering(false);   // So that it hovers again if a thief drops it, and cannot be touched before.
  _tweenerMove.Kill();  // the hover's rise
  _particles->emitting = false;
  // `FlyToHead` takes the end of this state as a sign that the crown was let go, so it must be set
  // before the flight starts.
  droppable->SetFake(true);
  _tweenerRotate.Kill();
  _tweenerRotate = Tween::Rotate(object(), 0.f, UprightTime);
  return StartTask(FlyToHead(target, headPosition, destroyAfter));
}

Task Crown::FlyToHead(Ref<SceneObject> target, Vector3 headPosition, bool destroyAfter) {
  const Vector3 start = position();
  for (float elapsed = 0.f; elapsed < MoveToHeadTime; elapsed += Time::deltaTime()) {
    // The end point is read anew each frame, so the crown follows a moving head.
    setPosition(Mathf::Lerp(start, target->position() + headPosition, elapsed / MoveToHeadTime));
    co_yield Task::NextFrame();
    // Checked after the wait, as the target may vanish during it; the next step and the code after
    // the loop both use it.
    if (!droppable->IsFake() || !target) co_return;  // The thief has let go already.
  }

  // The last step of the loop falls short of the full share, so the crown is put exactly in place
  // here.
  setPosition(target->position() + headPosition);
  // Then parented with its world scale kept: it does not turn with a head that faces left.
  setLocalScale(target->localScale());
  _spriteFX->BlinkOverlay(Color::white.WithAlpha(0.6f));
  object()->SetParent(target);
  glow->FadeTo(GlowRiseTime, 1.f);
  co_yield Task::Seconds(GlowRiseTime);

  glow->FadeOut(GlowFallTime);
  co_yield Task::Seconds(GlowFallTime);
  if (destroyAfter && NetworkBigBoss::HasWorldAuth()) Pool::DespawnOrDestroy(object());
}

void Crown::TweenTimescale(float endValue, float duration) {
  // Two blends at once would overwrite each other's scale. The new one starts from whatever scale
  // the old one had reached.
  StopTask(_tweenTimescaleCoroutine);
  _tweenTimescaleCoroutine = StartTask(BlendTimescale(endValue, duration));
}

Task Crown::BlendTimescale(float endValue, float duration) {
  const auto apply = [](float scale) { Managers::Inst()->world->SetTimeScale(scale, !NetworkBigBoss::HasWorldAuth()); };
  const float start = Time::timeScale();
  // While the menu is open it stands still, and goes on from there once it closes.
  for (float elapsed = 0.f; elapsed < duration; co_yield Task::NextFrame()) {
    // `continue` still runs the loop's `co_yield`, so this waits a frame without adding to
    // `elapsed`.
    if (Menu::IsMenuShown()) continue;
    apply(Mathf::LerpUnclamped(start, endValue, transition.Evaluate(elapsed / duration)));
    // Game time would itself be stretched by the scale that is being changed.
    elapsed += Time::realDeltaTime();
  }
  // Lands on the exact value whatever the curve ends on. With a duration of 0 the loop is skipped,
  // so nothing is divided by zero and the scale changes at once.
  apply(endValue);
}

bool Crown::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  if (parentHeaderRef && parentHeaderRef->isCurrent()) {
    Log::Error(this, "Attempted to re-register an already registered RPC component '{0}'!", "Crown");
    return false;
  }
  return IRPCable::BeginRegisteringRPCs(headerRef);
}

SavedRecord Crown::RetrieveData() { return CrownSaveData{owningPlayer}; }

// Restores the owner only; the sprite and the realm's slot are set by `AssignDroppedCrown`.
void Crown::ApplyData(const SavedRecord& record) {
  owningPlayer = record.As<CrownSaveData>().owningPlayer.GetComponent<Player>();
}
