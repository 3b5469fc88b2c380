/*
 * Runs a stand that sells one shield and shows by its banner what became of it. Payment, loading,
 * network state and the fate of shield and knight all go through setStatus, which updates the
 * banner, stores the status and passes it on. Entering Available makes the host spawn the shield,
 * tied back to the stand through shieldShop. The status travels by the stand's own call or, once a
 * tower mediates, by the OnStatusChanged event.
 */
#include "economy/shops/payable_shield.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "economy/banner.h"
#include "engine/animation/tween.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "net/byte_buffer.h"
#include "net/crpc_stamp.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "saves/persistent.h"
#include "soldiers/tower_knight.h"
#include "ui/heraldry/coat_of_arms.h"
#include "units/droppables/droppable_shield.h"
#include "world/biome/biome_holder.h"
#include "world/biome/biome_specific_assets.h"

ENUM_NAMES(ShieldStandStatus, Empty, Available, Taken, Broken);

REFLECT(PayableShieldData) { FIELD(status); }

REFLECT(PayableShield, Payable) {
  FIELD(shieldPrefab);
  FIELD(shieldPosition);
  FIELD(banner);
  FIELD(bannerStartScale);
  FIELD(syncSelf);
  FIELD(castleConstructing);
  FIELD(side);
}

namespace {

constexpr float BannerRiseSeconds = 0.6f;
const Color ShieldBlink = Color::white.WithAlpha(0.6f);
constexpr int FirstFixedNetId = 900;
constexpr int RelinkFrames = 3;
// A shield this near the place where the stand lays it still lies on the stand.
constexpr float ShieldPlaceReach = 0.05f;

// Slow at both ends and steep in the middle: 0.25 gives about 0.03, 0.5 gives 0.5 and 0.75 gives
// about 0.97.
float InOutQuart(float t) {
  if (t < 0.5f) return 8.f * t * t * t * t;
  const float rest = 1.f - t;
  return 1.f - 8.f * rest * rest * rest * rest;
}

Ref<BiomeSpecificAssets> BiomeAssets() {
  const Ref<BiomeHolder> biomes = BiomeHolder::Inst();
  return biomes ? biomes->curBiomeAssets : nullptr;
}

}  // namespace

void PayableShield::OnCreate() {
  Payable::OnCreate();
  Ref<SceneObject> cloth = banner ? banner->object() : nullptr;
  for (const Ref<SceneObject>& child : object()->children())
    if (!cloth && child->name() == "Banner") cloth = child;
  // The cloth is the assigned banner, else the first child named "Banner", else the stand itself.
  // Either component may be missing on it, so later code checks both for null.
  if (!cloth) cloth = object();
  _bannerRenderer = cloth->GetComponent<SpriteRenderer>();
  _bannerSpriteFX = cloth->GetComponent<SpriteRendererFX>();
  setStatus(Status::Empty);
}

void PayableShield::OnStart() {
  Payable::OnStart();
  side = x() < Managers::Inst()->dominion->campfirePosition ? Side::Left : Side::Right;
  if (!banner) return;
  const Color primary = CampaignSaveData::current()->coatOfArms().primaryColor;
  const bool darkArms = 0.299f * primary.r + 0.587f * primary.g + 0.114f * primary.b < 0.5f;
  // Stands on opposite sides get opposite values: with light arms the left one is solid and the
  // right one is not, and dark arms swap the two.
  banner->solid = (side == Side::Left) != darkArms;
  banner->inverted = Random::Value() < 0.5f;
  banner->AssignColorAndPattern();
}

void PayableShield::OnEnable() {
  Payable::OnEnable();
  Managers::Inst()->dominion->AddPayableShield(this);
}

void PayableShield::OnDisable() {
  Payable::OnDisable();
  // The managers may already be gone when the stand is disabled, so they are checked here, unlike
  // in OnEnable.
  if (const Ref<Managers> managers = Managers::Inst()) managers->dominion->RemovePayableShield(this);
}

Color PayableShield::colorA() const { return _bannerSpriteFX ? _bannerSpriteFX->recolorA() : Color::white; }
Color PayableShield::colorB() const { return _bannerSpriteFX ? _bannerSpriteFX->recolorB() : Color::white; }

void PayableShield::setStatus(Status status) {
  // DeserializeFromData casts a number straight from the buffer, so the range is tested before the
  // banner or the stored status changes.
  if (static_cast<int>(status) < 0 || status > Status::Broken) throw BadMessage("unknown stand status");
  ShowBannerFor(status);
  const Status previous = std::exchange(_status, status);
  // A mediated stand raises the event on every set, even of the same status. A stand that syncs
  // itself sends only real changes, and only from the peer with world authority, so applying a
  // received status is not echoed.
  if (!syncSelf) {
    OnStatusChanged(status);
  } else if (status != previous && NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp()) {
    _stateCall.Send(int16_t(status));
  }
}

void PayableShield::ShowBannerFor(Status status) {
  if (!_bannerRenderer) return;
  const Ref<BiomeSpecificAssets> assets = BiomeAssets();
  switch (status) {
    case Status::Empty:
    case Status::Available:
      _bannerRenderer->setEnabled(false);
      if (status == Status::Available) MakeShieldAvailable();
      break;
    case Status::Taken: {
      _bannerRenderer->setEnabled(true);
      if (assets) _bannerRenderer->sprite = assets->biomeBanner;
      const Ref<SceneObject> cloth = _bannerRenderer->object();
      cloth->setLocalScale(bannerStartScale);
      const Vector3 start = bannerStartScale;
      // Only the height grows, from the start scale to 1; with a start of 0 the cloth is half up
      // after 0.3 seconds. The lambda outlives this call, so it holds copies of the cloth and the
      // scale.
      Tween::Progress(this, BannerRiseSeconds, [cloth, start](float t) {
        cloth->setLocalScale({start.x, start.y + (1.f - start.y) * InOutQuart(t), start.z});
      }).SetEase(Ease::Linear);
      break;
    }
    case Status::Broken:
      _bannerRenderer->setEnabled(true);
      if (assets) _bannerRenderer->sprite = assets->biomeBannerTorn;
      break;
  }
}

void PayableShield::MakeShieldAvailable() {
  // Only the peer with world authority spawns the shield; on the other one Available merely hides
  // the banner.
  if (!NetworkBigBoss::HasWorldAuth() || !shieldPrefab) return;
  const Vector3 at = shieldPosition ? shieldPosition->position() : position();
  const Ref<DroppableShield> shield = Pool::Spawn(shieldPrefab, at, 0.f, parent());
  // MoveShieldPosition later recognises the stand's own shield by this link.
  shield->shieldShop = this;
  shield->dropper = object();
  // A loaded stand that offers a shield puts out a new one, so the one on offer stays out of the save.
  if (const Ref<Persistent> saved = shield->GetComponent<Persistent>()) saved->DontPersistInstance();
  // A kinematic body is not moved by gravity or forces, so the shield stays where it was laid.
  if (const Ref<Rigidbody> body = shield->GetComponent<Rigidbody>()) body->setKinematic(true);
  if (const Ref<SpriteRendererFX> look = shield->GetComponent<SpriteRendererFX>()) {
    look->setRecolorA(colorA());
    look->setRecolorB(colorB());
    look->BlinkOverlay(ShieldBlink);
  }
  // A client that has not caught up is sent nothing here; the colours are also part of the
  // serialized state.
  if (NetworkBigBoss::HasClientCaughtUp()) _colourCall.Send(colorA(), colorB());
}

void PayableShield::SetColors(Color first, Color second) {
  if (!_bannerSpriteFX) return;
  _bannerSpriteFX->setRecolorA(first);
  _bannerSpriteFX->setRecolorB(second);
}

void PayableShield::OnShieldDestroyed() {
  // Once the shield is taken, its destruction must not change the status, or a Taken or Broken
  // stand would lose its banner.
  if (_status == Status::Available) setStatus(Status::Empty);
}

// A stand loaded with a shield on offer puts it out as the island is rebuilt, where its template lays it, and only then
// does the keep that adopts the stand move that place beside itself: left behind, the shield lay under the ground,
// where no peasant ever reached it, and the stand, which still offered it, could not be paid again.
void PayableShield::MoveShieldPosition(Vector3 place) {
  if (!shieldPosition) return;
  // Read before the place moves, because the waiting shield is still at the old position and is
  // found by its distance from it.
  const Vector3 before = shieldPosition->position();
  shieldPosition->setPosition(place);
  for (const Ref<DroppableShield>& shield : Scenes::FindComponents<DroppableShield>()) {
    // Depth is left out of the distance. A shield of this stand that lies 0.3 away has left its
    // place and is not moved along.
    const bool isOnTheStand = shield->shieldShop == this && !shield->pickedUp() &&
                              glm::distance(Vector2(shield->position()), Vector2(before)) < ShieldPlaceReach;
    if (isOnTheStand) shield->setPosition(place);
  }
}

void PayableShield::SetSyncMediator(Ref<TowerKnight> tower) {
  syncMediator = tower;
  // From here on setStatus raises OnStatusChanged instead of sending the stand's own state call.
  syncSelf = false;
  if (tower) tower->PassthroughMediatedSyncs(Ref<IRPCable>(this));
}

bool PayableShield::CanPay(Ref<Player> player) {
  // Available and Taken refuse payment, so a stand cannot be paid while its shield waits or its
  // knight lives.
  return Payable::CanPay(player) && !castleConstructing && (_status == Status::Empty || _status == Status::Broken);
}

void PayableShield::Pay() {
  setStatus(Status::Available);
  CountForPayer(Stat::P1_PaidForShield, Stat::P2_PaidForShield);
}

SavedRecord PayableShield::RetrieveData() { return PayableShieldData{_status}; }

void PayableShield::ApplyData(const SavedRecord& record) {
  // Going through setStatus restores the effects too: a saved Available puts out a new shield on
  // the host, and a saved Taken raises the banner again.
  setStatus(record.As<PayableShieldData>().status);
  StartTask(RelinkToTower());
}

Task PayableShield::RelinkToTower() {
  for (int frame = 0; frame < RelinkFrames; ++frame) co_yield Task::NextFrame();
  const Ref<CRPCStamp> stamp = GetComponent<CRPCStamp>();
  // Only a stand whose id is below 900 goes on to look for a tower; one with id 900 or more, or
  // without a stamp, stays as it is.
  if (!stamp || stamp->NetIDCacheHack >= FirstFixedNetId) co_return;
  Ref<TowerKnight> nearest;
  for (const Ref<TowerKnight>& tower : Scenes::FindComponents<TowerKnight>()) {
    // Compares horizontal distance only; of two towers equally far away, the first one found is
    // kept.
    if (!nearest || std::abs(tower->x() - x()) < std::abs(nearest->x() - x())) nearest = tower;
  }
  if (nearest) nearest->ReassignSubShieldRef(this);
}

// Status, first colour, second colour: DeserializeFromData reads them in this same order, so both
// must change together.
void PayableShield::GetSerializationData() { ByteBuffer::Write(int16_t(_status), colorA(), colorB()); }

void PayableShield::DeserializeFromData() {
  Payable::DeserializeFromData();
  int16_t status = 0;
  Color first, second;
  ByteBuffer::ReadInto(status, first, second);
  // An unknown status throws here, before the colours are applied.
  setStatus(static_cast<Status>(status));
  SetColors(first, second);
}
