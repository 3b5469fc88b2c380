/*
 * Steers a hole along the island in the monarch's stead, then either brings the monarch to it or
 * gives up. Given player authority, Initialize takes over input and camera; it also starts the
 * clock, after which ReceiveInput moves the body while OnUpdate counts down. DoTeleport and
 * AbortTeleport are the two endings, and both finish in FadeOutAndDestroy, which sets
 * isBeingDestroyed so that neither is started again from here. Until that fade the exit holds one
 * of the dominion's two slots, teleExitP1 or teleExitP2.
 */
#include "economy/teleporters/teleporter_exit.h"

#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/pool_helpers.h"
#include "economy/payable_manager.h"
#include "economy/teleporters/payable_teleporter.h"
#include "economy/teleporters/teleporter_rift.h"
#include "enemies/portals/portal.h"
#include "engine/input/input_player.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/static_calls.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "services/audio/audio_emitter.h"
#include "services/input/input_action_ids.h"
#include "units/effects.h"

REFLECT(TeleporterExit, Component) {
  FIELD(moveSpeed);
  FIELD(acceleration);
  FIELD(timeout);
  FIELD(timeoutFlashAlpha);
  FIELD(runRingsLocally);
  FIELD(exitSound);
  FIELD(whooshSound);
  FIELD(rings);
  FIELD(maskGroup);
  FIELD(hole);
  FIELD(left);
  FIELD(right);
  FIELD(top);
  FIELD(bottom);
  FIELD(flashSprite);
  FIELD(flash);
  FIELD(sparksSpawner);
}

namespace {

constexpr float SnapDistance = 5.f;
constexpr float IdleDamping = 0.8f;
constexpr float ClearRange = 1.f;
constexpr int PayableBufferSize = 5;
constexpr float WhooshFade = 0.8f;
constexpr float MaskOutScale = 2.f, MaskOutSeconds = 1.5f;
constexpr float SideFadeSeconds = 0.4f;
constexpr float RingFadeSeconds = 0.8f, RingFadeStagger = 0.4f;
// Covers the longest fade for three rings: the third starts at 2 * 0.4 = 0.8 s and takes 0.8 s
// more. More rings or a longer stagger need a longer delay, or the object goes while they are
// still visible.
constexpr float DestroyDelay = 1.6f;
constexpr float MaskInSeconds = 0.5f;

Dominion& Realm() { return *Managers::Inst()->dominion; }

// A null renderer gives an empty tween, so optional sprites can be passed unchecked. The owner is
// the key by which OnDestroy kills the tweens that are still running.
Tween FadeRenderer(Ref<Object> owner, Ref<SpriteRenderer> renderer, float to, float seconds) {
  if (!renderer) return {};
  return Tween::To(owner, renderer->alpha(), to, seconds, [renderer](float alpha) { renderer->setAlpha(alpha); });
}

}  // namespace

// Runs before Initialize, so runRingsLocally still has its configured value here. The mask starts
// at twice its own scale and shrinks to it.
void TeleporterExit::OnCreate() {
  _rigidbody = GetComponent<Rigidbody>();
  if (runRingsLocally && maskGroup) {
    const Vector3 ownScale = maskGroup->localScale();
    maskGroup->setLocalScale(ownScale * 2.f);
    Tween::Scale(maskGroup, ownScale, MaskInSeconds);
  }
}

void TeleporterExit::Initialize(Ref<Player> player, Ref<PayableTeleporter> entrance, bool hasPlayerAuth) {
  // Must be read before the next line, which reuses the flag to hold the player's authority.
  const bool fadesIn = runRingsLocally;
  runRingsLocally = hasPlayerAuth;
  _player = player;
  _entrance = entrance;
  // The exit floats at the monarch's height and depth.
  setPosition({x(), player->y(), player->z()});
  SetPlayer(player, hasPlayerAuth);
  _timeRemaining = timeout;
  if (whooshSound) _whooshEmitter = PlayAt(whooshSound, position());
  // Player id 1 takes the P2 slot, and any other id the P1 slot.
  Dominion& realm = Realm();
  (player->playerId == 1 ? realm.teleExitP2 : realm.teleExitP1) = this;
  ShowOnPlayersCamera();
  if (fadesIn) FadeRingsIn();
}

// Id 1 is not enough: on a peer without world authority the same player uses the main input and
// the first view's layer.
bool TeleporterExit::IsSecondaryPlayer() const {
  return _player && _player->playerId == 1 && NetworkBigBoss::HasWorldAuth();
}

void TeleporterExit::SendInputTo(Ref<IControllable> receiver) const {
  const Ref<Game> game = Managers::Inst()->game;
  if (IsSecondaryPlayer()) {
    game->SendSecondaryInputTo(receiver);
  } else {
    game->SendInputTo(receiver);
  }
}

// Without authority the player is only remembered; input and camera stay where they are.
void TeleporterExit::SetPlayer(Ref<Player> player, bool hasPlayerAuth) {
  _player = player;
  if (!hasPlayerAuth) return;
  SendInputTo(Ref<IControllable>(this));
  SetCam(player);
}

void TeleporterExit::SetCam(Ref<Player> player) {
  // A peer without world authority uses camera 0, whatever the player's id. The id is kept because
  // DoTeleport and OnDestroy must hand back the same camera.
  camID = NetworkBigBoss::HasWorldAuth() ? player->playerId : 0;
  if (const Ref<MainCamera> cam = CameraMarshaller::Inst()->GetCamera(camID))
    cam->SetTarget(object(), std::abs(cam->x() - x()) > SnapDistance, false, true);
}

void TeleporterExit::ShowOnPlayersCamera() const {
  const bool secondView = IsSecondaryPlayer();
  const int layer = LayerMask::NameToLayer(secondView ? Layers::ParallaxB : Layers::ParallaxA);
  for (size_t i = 0; i < rings.size() && i < 3; ++i) rings[i]->setLayer(layer);
  for (const Ref<SpriteRenderer>& sprite : {hole, left, right, top, bottom, flashSprite})
    if (sprite) sprite->setLayer(layer);
}

void TeleporterExit::OnUpdate() {
  const float dt = Time::deltaTime();
  for (size_t i = 0; i < rings.size(); ++i) {
    const Ref<SpriteRenderer> ringSprite = rings[i];
    // Each ring turns faster than the one before: 15 a second for the first, 25 for the second, 35
    // for the third.
    ringSprite->object()->setLocalRotation(ringSprite->localRotation() - (15.f + 10.f * float(i)) * dt);
  }
  _timeRemaining -= dt;
  // With 2 seconds left the curve is read at -2. This stands before the isBeingDestroyed check so
  // that the flash goes on during the fade-out.
  if (flash) flash->setAlpha(timeoutFlashAlpha.Evaluate(-_timeRemaining));
  if (isBeingDestroyed) return;
  // Losing the monarch, or having them switched off, ends the exit just as running out of time
  // does.
  if (_timeRemaining <= 0.f || !_player || !_player->activeInHierarchy()) AbortTeleport();
}

void TeleporterExit::ReceiveInput(InputPlayer& input) {
  const float h = Mathf::Round(input.GetAxisRaw(InputActionIds::Horizontal));
  const bool pay = input.GetButtonDown(InputActionIds::Pay);
  Vector2 velocity = _rigidbody->velocity();
  if (h != 0.f) {
    const float target = moveSpeed * h;
    // With the default values, speed grows by 1 a second towards 10, so full speed takes ten
    // seconds of holding the direction.
    velocity.x = Mathf::MoveTowards(velocity.x, target, acceleration * Time::deltaTime());
  } else {
    // Each call without a direction keeps four fifths of the velocity: 10 becomes 8, then 6.4.
    velocity *= IdleDamping;
  }
  _rigidbody->setVelocity(velocity);
  if (pay && !isBeingDestroyed) {
    DoTeleport();
    // Moves the flash curve to its end at once. If DoTeleport returned early for want of a player,
    // the next OnUpdate aborts.
    _timeRemaining = 0.f;
  }
}

// Damping happens only in ReceiveInput, so a body that no longer gets input has to be stopped
// here.
void TeleporterExit::ReleaseInput() { _rigidbody->setVelocity(Vector2(0.f)); }

void TeleporterExit::DoTeleport() {
  if (isBeingDestroyed || !_player) return;
  _player->setPosition(position());
  SendInputTo(Ref<IControllable>(_player));
  _player->TeleportFlash();
  if (const Ref<MainCamera> cam = CameraMarshaller::Inst()->GetCamera(camID))
    cam->SetTarget(_player->object(), false, true, true);
  // gotRift is set by the new rift and cleared when that rift is disabled, which keeps an entrance
  // to one rift at a time.
  if (_entrance && !_entrance->gotRift && IsPlaceClearForRift()) LeaveRift();
  PlayAt(exitSound, position());
  if (_whooshEmitter) std::exchange(_whooshEmitter, nullptr)->FadeOut(WhooshFade);
  if (sparksSpawner) sparksSpawner->Spawn();
  FadeOutAndDestroy();
}

bool TeleporterExit::IsPlaceClearForRift() const {
  // Stays at the maximum when there are no portals, so the distance test then passes.
  float nearestPortal = Mathf::MaxValue;
  for (const Ref<Portal>& portal : Realm().AllPortals())
    nearestPortal = std::min(nearestPortal, std::abs(portal->x() - x()));
  std::array<Ref<Payable>, PayableBufferSize> buffer;
  const auto found = Managers::Inst()->payables->RetrievePayables(x(), ClearRange, buffer, true);
  // The monarch and the steed that he rides have landed here too, and are in nobody's way.
  const Ref<Steed> ridden = _player ? _player->steed() : nullptr;
  // An empty result counts as clear. Objects are compared, not components, since the payable is a
  // different component from the steed or player.
  const bool clear = std::ranges::all_of(found, [&](const Ref<Payable>& payable) {
    return (ridden && payable->object() == ridden->object()) || (_player && payable->object() == _player->object());
  });
  // A portal 4.9 away forbids the rift; one at exactly 5 does not.
  return clear && nearestPortal >= MinDistanceFromClosestActivePortal;
}

void TeleporterExit::LeaveRift() const {
  // Place registers the rift under a fresh net id, so it has to come before the send below, which
  // passes that id on for the other peer to use.
  const Ref<TeleporterRift> rift = TeleporterRift::Place(position(), _entrance, -1);
  if (NetworkBigBoss::IsOnline() && NetworkBigBoss::HasClientCaughtUp()) {
    StaticCalls::PlaceRift.Send(position(), NetworkPostbox::GetNetID(_entrance->object(), CRPCType::SemiStatic),
                                NetworkPostbox::GetNetID(rift->object(), CRPCType::SemiStatic));
  }
}

// The monarch is not moved. The camera stays on the exit while it fades, and OnDestroy returns it.
void TeleporterExit::AbortTeleport() {
  if (_player) {
    _player->TeleportFlash();
    SendInputTo(Ref<IControllable>(_player));
  }
  FadeOutAndDestroy();
}

// The second half of the fade-in that the creation began: each ring in turn.
void TeleporterExit::FadeRingsIn() {
  for (size_t i = 0; i < rings.size(); ++i) {
    const Ref<SpriteRenderer> ringSprite = rings[i];
    // The ring's own alpha must be read before it is set to zero, as it is the value to fade back
    // to.
    const float ownAlpha = ringSprite->alpha();
    ringSprite->setAlpha(0.f);
    // The first ring starts after 0.4 s, the second after 0.8 s and the third after 1.2 s.
    FadeRenderer(this, ringSprite, ownAlpha, RingFadeSeconds).SetDelay(float(i + 1) * RingFadeStagger);
  }
}

void TeleporterExit::FadeOutAndDestroy() {
  if (isBeingDestroyed) return;
  isBeingDestroyed = true;
  if (maskGroup) Tween::Scale(maskGroup, Vector3(MaskOutScale), MaskOutSeconds);
  for (const Ref<SpriteRenderer>& sprite : {hole, left, right, top, bottom})
    FadeRenderer(this, sprite, 0.f, SideFadeSeconds);
  for (size_t i = 0; i < rings.size(); ++i)
    FadeRenderer(this, rings[i], 0.f, RingFadeSeconds).SetDelay(float(i) * RingFadeStagger);
  Destroy(object(), DestroyDelay);
  Dominion& realm = Realm();
  // The slot is released as the fade starts, not when the object goes. The comparison protects a
  // newer exit that may already have taken it.
  if (realm.teleExitP1 == Ref(this)) realm.teleExitP1 = nullptr;
  if (realm.teleExitP2 == Ref(this)) realm.teleExitP2 = nullptr;
}

void TeleporterExit::OnDestroy() {
  // Stops the fades that are still pending for this owner before it goes.
  Tween::KillAll(this);
  // Repeats the release for an exit that is destroyed without having faded. Managers may already
  // be gone by then.
  if (const Ref<Managers> managers = Managers::Inst()) {
    Dominion& realm = *managers->dominion;
    if (realm.teleExitP1 == Ref(this)) realm.teleExitP1 = nullptr;
    if (realm.teleExitP2 == Ref(this)) realm.teleExitP2 = nullptr;
  }
  if (!_player || !CameraMarshaller::Inst()) return;
  // After a teleport the camera already follows the monarch, so only a camera that still targets
  // this exit is handed back.
  if (const Ref<MainCamera> cam = CameraMarshaller::Inst()->GetCamera(camID); cam && cam->IsTarget(object()))
    cam->SetTarget(_player->object(), false, true, true);
}
