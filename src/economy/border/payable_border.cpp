/*
 * Runs a payable banner that is available while a knight who can charge is close enough. The
 * machine with world authority searches for such a knight on every update and sends the verdict to
 * the client only when it changes; a client that catches up later gets it through the catch-up
 * event. Setup has to come before network use, since the side picks the net id. Move handles the
 * fade-out, the rise at the new place and the unfurling of the cloth.
 */
#include "economy/border/payable_border.h"

#include "common/scene/managers.h"
#include "economy/border/payable_shield_wall_activator.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "services/audio/audio_emitter.h"
#include "soldiers/knight.h"
#include "units/effects.h"

REFLECT(PayableBorder, Payable) {
  FIELD(distanceFromWall);
  FIELD(minCampfireDistance);
  FIELD(knightRange);
  FIELD(banner);
  FIELD(borderBuildSound);
}

namespace {

constexpr int LeftNetId = 934, RightNetId = 935;
constexpr float FadeOutSeconds = 0.3f;
constexpr float SunkenHeight = -2.f;
constexpr float RiseSeconds = 0.7f;
constexpr float ClothDelay = 0.5f, ClothSeconds = 0.6f;
constexpr float FadeInSeconds = 0.1f;

float OutQuart(float t) { return 1.f - (1.f - t) * (1.f - t) * (1.f - t) * (1.f - t); }
// The halves meet at t = 0.5, where 8 * 0.0625 and 1 - 8 * 0.0625 both give 0.5, so the motion has
// no jump.
float InOutQuart(float t) {
  if (t < 0.5f) return 8.f * t * t * t * t;
  const float rest = 1.f - t;
  return 1.f - 8.f * rest * rest * rest * rest;
}

}  // namespace

int PayableBorder::fixedNetId() const { return _side == Side::Left ? LeftNetId : RightNetId; }

void PayableBorder::OnCreate() {
  Payable::OnCreate();
  for (const Ref<SpriteRendererFX>& sprite : _spriteFXs) sprite->setAlpha(0.f);
  // The sprites are already invisible, so the first move can skip the fade-out and its wait.
  _firstLocation = true;
}

void PayableBorder::Setup(Side side) {
  // Stored before the registration because fixedNetId reads it; OnDestroy needs the same side to
  // remove the same id.
  _side = side;
  NetworkPostbox::RegisterObject(object(), fixedNetId(), CRPCType::Dynamic);
  if (const Ref<PayableShieldWallActivator> activator = GetComponentInChildren<PayableShieldWallActivator>(true))
    activator->Setup(side);
}

void PayableBorder::OnEnable() {
  Payable::OnEnable();
  if (NetworkBigBoss::HasWorldAuth())
    NetworkBigBoss::_postCatchupEvent.Subscribe(this, &PayableBorder::SendPayableOverride);
}

void PayableBorder::OnDisable() {
  Payable::OnDisable();
  NetworkBigBoss::_postCatchupEvent.Unsubscribe(this, &PayableBorder::SendPayableOverride);
}

void PayableBorder::OnDestroy() {
  NetworkPostbox::DeregisterObject(object(), fixedNetId(), CRPCType::Dynamic);
  _popup.Kill();
}

void PayableBorder::OnUpdate() {
  if (NetworkBigBoss::HasWorldAuth()) setPayableOverride(bool(FindBestKnight()));
}

void PayableBorder::setPayableOverride(bool payable) {
  if (payable == _payableOverride) return;
  _payableOverride = payable;
  if (NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp()) SendPayableOverride();
}

Ref<Knight> PayableBorder::FindBestKnight() const {
  Ref<Knight> best;
  for (const Ref<Knight>& knight : Managers::Inst()->dominion->knights()) {
    if (!knight->CanCharge() || std::abs(knight->x() - x()) > knightRange) continue;
    // The >= lets a later knight win a tie: with 3, 5 and 5 archers the third is chosen.
    if (!best || knight->numArchers() >= best->numArchers()) best = knight;
  }
  return best;
}

bool PayableBorder::CanPay(Ref<Player> player) {
  if (!Payable::CanPay(player)) return false;
  // A client accepts a yes from the host even if its own knights stand elsewhere; on a no it still
  // looks for itself.
  if (!NetworkBigBoss::HasWorldAuth() && _payableOverride) return true;
  return bool(FindBestKnight());
}

void PayableBorder::Pay() {
  // The knight is looked up afresh, because CanPay keeps no result.
  if (const Ref<Knight> knight = FindBestKnight()) knight->DoCharge();
  CountForPayer(Stat::P1_PaidForChargeAttack, Stat::P2_PaidForChargeAttack);
}

void PayableBorder::Move(float newPosition) {
  if (x() != newPosition) StartTask(MoveInternal(newPosition));
}

Task PayableBorder::MoveInternal(float newPosition) {
  if (!_firstLocation) {
    for (const Ref<SpriteRendererFX>& sprite : _spriteFXs) sprite->FadeTo(FadeOutSeconds, 0.f);
    co_yield Task::Seconds(FadeOutSeconds);
  }
  _firstLocation = false;
  setPosition({newPosition, SunkenHeight, z()});
  setLocalScale({newPosition > Managers::Inst()->dominion->campfirePosition ? 1.f : -1.f, 1.f, 1.f});
  // A rise still under way must stop first, or two tweens would both set the height.
  _popup.Kill();
  const float sunken = y();
  _popup = Tween::Progress(this, RiseSeconds, [this, sunken](float t) {
             // From -2 the height is already -0.125 at half time, as OutQuart(0.5) is 0.9375, and
             // it reaches 0 at the end.
             setPosition({x(), sunken * (1.f - OutQuart(t)), z()});
           }).SetEase(Ease::Linear);
  UnfurlCloth();
  for (const Ref<SpriteRendererFX>& sprite : _spriteFXs) sprite->FadeTo(FadeInSeconds, 1.f);
  if (borderBuildSound) PlayAt(borderBuildSound, position());
}

void PayableBorder::UnfurlCloth() {
  if (!banner) return;
  _sequence.Kill();
  const Vector3 ownScale = banner->localScale();
  banner->setLocalScale({ownScale.x, 0.f, ownScale.z});
  // The cloth stays flat for 0.5 seconds and opens over the next 0.6, so it finishes about 0.4
  // seconds after the 0.7 second rise.
  _sequence = Tween::Sequence(this)
                  .AppendInterval(ClothDelay)
                  .Append(Tween::Progress(this, ClothSeconds, [cloth = banner, ownScale](float t) {
                            cloth->setLocalScale({ownScale.x, ownScale.y * InOutQuart(t), ownScale.z});
                          }).SetEase(Ease::Linear));
}

void PayableBorder::GetSerializationData() { ByteBuffer::Write(_payableOverride); }

void PayableBorder::DeserializeFromData() {
  Payable::DeserializeFromData();
  bool payable = false;
  ByteBuffer::ReadInto(payable);
  // The setter sends nothing without world authority, so a client does not echo what it has just
  // read.
  setPayableOverride(payable);
}
