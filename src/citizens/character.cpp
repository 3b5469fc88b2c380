/*
 * Handles what befalls a citizen of any trade: hits, grabs, the loss of coins and tool, and the
 * state that is saved or sent to the peer. A hit first passes OnPreDamageInspired, which can
 * reduce it to nothing, and then HandleOnReceiveDamage, which takes belongings and decides whether
 * the citizen falls. A fall or a grab can replace the object with another from the pool, so later
 * steps must use the citizen that is returned and not this one. OnEnable clears what a former life
 * left behind.
 */
#include "citizens/character.h"

#include "buildings/castle/castle.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/sounds.h"
#include "citizens/peasant.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "common/units/mover.h"
#include "enemies/units/troll.h"
#include "engine/physics/rigidbody.h"
#include "net/network_big_boss.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "soldiers/archer.h"
#include "soldiers/knight.h"
#include "soldiers/pikeman.h"
#include "units/damageable.h"
#include "units/droppables/coin.h"
#include "units/droppables/degradable_tool.h"
#include "units/wallet/wallet.h"
#include "world/challenge/challenge_data.h"
#include "world/world.h"

REFLECT(Character, Component) {
  FIELD(bumpForce);
  FIELD(autoDemote);
  FIELD(skipDemote);
  FIELD(dropCoinsBeforeDemote);
  FIELD(demoteAtCoins);
  FIELD(coinDropProbability);
  FIELD(dropItem);
  FIELD(dropForce);
  FIELD(dropOffset);
  FIELD(grabbable);
  FIELD(transformSparklesPrefab);
  FIELD(spawnSound);
  FIELD(footstepSound);
  FIELD(runningFootstepSound);
  FIELD(gatherAtCastlePostLoss);
  FIELD(gainStartingCoinsPostLoss);
  FIELD(_useOutfitGradient);
  FIELD(_outfitGradient);
  METHOD(PlayFootstepSound);
  METHOD(PlayRunningFootstepSound);
}

REFLECT(CharacterData) {
  FIELD(isGrabbed);
  FIELD(inert);
}

namespace {

constexpr Color kInspiredGlow{1.f, 1.f, 1.f, 0.5f};
// Of the coins that are knocked out of a purse, this share falls into the river.
constexpr float kLostCoinChance = 0.5f;
// An attacker slower than this throws its victim the way it faces rather than the way it moves.
constexpr float kChargingSpeed = 0.2f;
constexpr float kNewTrollBumpFactor = 0.75f;
// How far from the castle the survivors of a lost reign gather.
constexpr float kGatheringRange = 8.5f;

// The sideways part is at most as large as the upward one, so a throw leans no more than 45
// degrees from the vertical.
Vector2 UpToRandomSide() { return {Random::Range(-1.f, 1.f), 1.f}; }

bool IsZombieMode() { return ChallengeData::Current() && ChallengeData::Current()->zombieMode; }

}  // namespace

void Character::OnCreate() {
  _damageable = GetComponent<Damageable>();
  _mover = GetComponent<Mover>();
  _rigidbody = GetComponent<Rigidbody>();
  wallet = GetComponent<Wallet>();
  spriteFX = GetComponent<SpriteRendererFX>();
  _originalLayer = layer();
  originalBumpForce = bumpForce;
  _originallyGrabbable = grabbable;
}

void Character::OnEnable() {
  // Without authority the component switches itself off before it subscribes to damage or joins
  // the realm, so hits are settled on one side only.
  if (!NetworkBigBoss::HasWorldAuth()) return setEnabled(false);

  _grabbed.setValue(false);
  inert = overriden = false;
  grabbable = _originallyGrabbable;
  // Earlier than any game time, so IsInspired is false from the start.
  _inspiredUntil = -1.f;
  _rigidbody->setKinematic(false);
  _mover->Stop();
  _mover->UnPause();
  _damageable->OnReceiveDamage.Subscribe(this, &Character::HandleOnReceiveDamage);
  _damageable->OnPreReceiveDamage.Subscribe(this, &Character::OnPreDamageInspired);

  // Knights and squires wear the realm's colours instead.
  const Ref<Knight> knight = GetComponent<Knight>();
  if (!knight || knight->useSkinColorForRecolorB) PickSkinColor();
  if (!CompareTag(Tags::Knight) && !CompareTag(Tags::Squire)) PickOutfitColor(tag());
  Bearings::Realm().AddCharacter(this);
}

void Character::OnDisable() {
  // A frozen citizen would otherwise return to the pool on the layer that Freeze gave it, and
  // OnEnable does not set the layer.
  setLayer(_originalLayer);
  _damageable->OnReceiveDamage.UnsubscribeAll(this);
  _damageable->OnPreReceiveDamage.UnsubscribeAll(this);
  if (Bearings::HasRealm()) Bearings::Realm().RemoveCharacter(this);
}

bool Character::IsTouchingGround() const { return _rigidbody->IsTouching(Tags::Ground); }
void Character::PlayFootstepSound() { Sounds::PlayAt(footstepSound, *this); }
void Character::PlayRunningFootstepSound() { Sounds::PlayAt(runningFootstepSound, *this); }

// Being carried off

Ref<Character> Character::Grab() {
  _grabbed.setValue(true);
  OnGrabbed();
  // Anyone but a peasant loses his things, is demoted, and the new citizen is grabbed in turn. A
  // berserker takes two rounds, by way of a worker. This object is despawned by then, so the
  // caller must go on with the returned one.
  if (!CompareTag(Tags::Peasant)) return DropEverything()->Grab();
  // Whatever layer he is on, he goes back to it when he is let go.
  _originalLayer = layer();
  Freeze();
  return this;
}

Ref<Character> Character::DropEverything() {
  DropCoins(wallet->coins());
  if (dropItem) DropItem();
  // Comes last, because it despawns this object, whose purse and position the drops still need.
  return Demote();
}

void Character::Release() {
  object()->SetParent(Managers::Inst()->world->gameLayer);
  setRotation(0.f);
  _grabbed.setValue(false);
  _rigidbody->setKinematic(false);
  setLayer(_originalLayer);
  // Raised last, so that listeners find the layer and the physics already restored.
  OnReleased();
}

void Character::MakeUngrabbable(float waitTime) {
  grabbable = false;
  StartTask(RestoreGrabbable(waitTime));
}

Task Character::RestoreGrabbable(float waitTime) {
  co_yield Task::Seconds(waitTime);
  grabbable = true;
}

void Character::BecomeInert() {
  Freeze();
  // OnEnable alone clears this again. Until then CanBeGrabbedNow refuses the citizen unless it is
  // `overriden`.
  inert = true;
}

// Out of sight of the enemies' scans, and moved only by whatever carries it.
void Character::Freeze() {
  setLayer(LayerMask::NameToLayer(Layers::CollideWithGround));
  _mover->Stop();
  _rigidbody->setKinematic(true);
  _rigidbody->Halt();
}

// Belongings

void Character::DropCoins(int numCoins, std::optional<Vector2> direction) {
  const Vector2 heading = direction ? *direction : UpToRandomSide();
  // `numCoins` counts attempts and not coins: each succeeds with `coinDropProbability`, so 4
  // attempts at 0.5 drop about 2 coins, one of them lost to the river on average. An empty purse
  // ends the loop early, and zero attempts drop nothing.
  for (int attempt = 0; attempt < numCoins && wallet->coins() > 0; ++attempt) {
    if (Random::Value() >= coinDropProbability) continue;
    const bool isLost = Random::Value() < kLostCoinChance;
    const Ref<Coin> coin =
        wallet->DropCoin(heading * dropForce.Random(), isLost ? PickUpPolicy::Blocked : PickUpPolicy::Nobody);
    if (coin && isLost) coin->DropInWater();
  }
}

Ref<Droppable> Character::DropItem(std::optional<Vector2> direction) {
  const Vector2 heading = direction ? *direction : UpToRandomSide();
  const Ref<DroppableTool> tool = Pool::Spawn(dropItem, position());
  tool->Drop(object(), heading * dropForce.Random(), dropOffset, PickUpPolicy::Anybody);
  // The tool keeps the uses that are left, so dropping a pike does not renew it. A pikeman's
  // `dropItem` must therefore be a DegradableTool.
  if (const Ref<Pikeman> pikeman = GetComponent<Pikeman>())
    tool.As<DegradableTool>()->Setup(pikeman->remainingPikeUses);
  return tool;
}

// With 5 coins and `demoteAtCoins` at 2 this gives 3. It is negative when the purse already holds
// less than the limit.
int Character::GetCharacterExtraHp() const { return dropCoinsBeforeDemote ? wallet->coins() - demoteAtCoins : 0; }

// Being hit

void Character::Inspire(float duration) {
  // The new end replaces the old one and does not add to it: 8 seconds granted at second 100 last
  // until 108.
  _inspiredUntil = Time::time() + duration;
  spriteFX->GlowOverlay(kInspiredGlow, duration);
  _inspire.Send(duration);
}

// Shows the glow only and leaves `_inspiredUntil` alone, as damage is not decided on this side.
void Character::RecvInspire(float duration) { spriteFX->GlowOverlay(kInspiredGlow, duration); }

void Character::OnPreDamageInspired(int& damageMultiplier, Ref<SceneObject>, DamageSource) {
  // The multiplier is passed by reference, so the hit goes on with zero: it costs no coins and
  // causes no flash.
  if (IsInspired()) damageMultiplier = 0;
}

void Character::HandleOnReceiveDamage(int damageMultiplier, Ref<SceneObject> damager, DamageSource) {
  // Taken before the fall, since it may depend on the way this object faces.
  const Vector2 direction = PushDirection(damager);
  // With hit points, nothing is lost until they are used up. Without them, each hit hurts unless
  // the citizen is inspired.
  const bool isHurt = _damageable->useHitPoints ? _damageable->hitPoints() <= 0 : !IsInspired();
  // LoseBelongings stands before `autoDemote` in the chain, so a hit costs coins or the tool even
  // where the citizen cannot fall.
  const bool falls = isHurt && LoseBelongings(damageMultiplier, IsZombieMode()) && autoDemote;

  Ref<SceneObject> victim = object();
  float bumpFactor = 1.f;
  if (falls && IsZombieMode()) {
    victim = TurnIntoTroll();
    bumpFactor = kNewTrollBumpFactor;
  } else if (falls && skipDemote) {
    // Nobody is left to push, flash or stun.
    return Pool::Despawn(object());
  } else if (falls) {
    victim = Demote()->object();
  }

  // The push must go to whoever stands here now; after a fall this object is already back in the
  // pool. The strength is still that of the old citizen.
  victim->GetComponent<Rigidbody>()->AddImpulse(direction * bumpForce.Random() * bumpFactor);
  if (damageMultiplier >= 1) victim->GetComponent<Damageable>()->HitFlash();
  if (const Ref<Peasant> peasant = victim->GetComponent<Peasant>()) {
    peasant->Stun(damageMultiplier);
    // The peasant faces against the push: thrown to the right, it gets a scale of -1 and looks
    // left.
    victim->setLocalScale({-Mathf::Sign(direction.x), 1.f, 1.f});
  }
}

Vector2 Character::PushDirection(Ref<SceneObject> damager) const {
  const Ref<Rigidbody> body = damager ? damager->GetComponent<Rigidbody>() : nullptr;
  const bool isCharging = body && std::abs(body->velocity().x) > kChargingSpeed;
  // An attacker moving at -3 gives a heading of -1, and so a push of about (-0.71, 0.71). Without
  // a damager the citizen is thrown the way it faces itself.
  const float heading = isCharging ? Mathf::Sign(body->velocity().x) : (damager ? damager : object())->localScale().x;
  return Mathf::Normalized(Vector2(heading, 1.f));
}

// True when nothing is left that could keep the citizen in its profession.
bool Character::LoseBelongings(int damageMultiplier, bool keepsTool) {
  if (dropCoinsBeforeDemote) DropCoins(damageMultiplier);
  if (dropItem && !keepsTool) DropItem();
  // A citizen with a `dropItem` falls whatever its purse holds. For one without, `demoteAtCoins`
  // at 1, 3 coins and a sure drop per hit mean that the first hit leaves 2 and the second leaves
  // 1, which is the fall.
  return !dropCoinsBeforeDemote || dropItem || wallet->coins() <= demoteAtCoins;
}

Ref<SceneObject> Character::TurnIntoTroll() {
  const Ref<SceneObject> troll = Pool::SpawnGO(Managers::Inst()->holder->trollPeasantPrefab, position());
  troll->GetComponent<Troll>()->SetRecolorColors(_outfitColor, _skinColor);
  PassBodyOnTo(troll);
  // Follows the handing over of colours and body, which are read from this object.
  Pool::Despawn(object());
  return troll;
}

// Saves and the peer

bool Character::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

SavedRecord Character::RetrieveData() { return CharacterData{grabbed(), inert}; }

void Character::ApplyData(const SavedRecord& record) {
  const auto data = record.As<CharacterData>();
  // The stun that made a peasant invulnerable is not saved, so nothing would ever end it.
  if (GetComponent<Peasant>()) _damageable->invulnerable = false;
  // Only a peasant stays grabbed, so loading does not demote him again; Grab just freezes him and
  // raises OnGrabbed anew.
  if (data.isGrabbed) Grab();
  if (data.inert) BecomeInert();
}

void Character::ApplyDecay(double) {
  const Ref<Archer> archer = GetComponent<Archer>();
  // An archer who holds a guard slot stays at his post.
  if (!gatherAtCastlePostLoss || (archer && archer->guardSlot())) return;
  const Dominion& realm = Bearings::Realm();
  const float centre = realm.castle ? realm.castle->x() : realm.campfirePosition;
  // With the centre at 10, the citizen lands anywhere from 1.5 to 18.5.
  setX(Random::Range(centre - kGatheringRange, centre + kGatheringRange));
}

void Character::GetSerializationData() {
  // One byte on the wire: a purse of 300 arrives as 255.
  const auto coins = static_cast<uint8_t>(std::min(wallet->coins(), int{UINT8_MAX}));
  // Sends the seconds that remain and not the end time, which would mean nothing on another
  // machine's clock. DeserializeFromData must read the fields in this same order.
  ByteBuffer::Write(_skinColor, _outfitColor, coins, _useOutfitGradient, std::max(_inspiredUntil - Time::time(), 0.f));
}

void Character::DeserializeFromData() {
  Color skin, outfit;
  uint8_t coins = 0;
  float inspiredFor = 0.f;
  constexpr int expected = 2 * ByteBuffer::GetSize<Color>() + ByteBuffer::GetSize<uint8_t>() +
                           ByteBuffer::GetSize<bool>() + ByteBuffer::GetSize<float>();
  // Checked before anything is read, so a message of the wrong length changes nothing. A new field
  // in GetSerializationData must be added to `expected` too.
  if (const int length = ByteBuffer::PollDataAvailableLength(); length != expected) {
    return Log::Error("Expected {1} bytes during deserialization, but received {0}", length, expected);
  }
  ByteBuffer::ReadInto(skin, outfit, coins, _useOutfitGradient, inspiredFor);
  setSkinColor(skin);
  setOutfitColor(outfit);
  wallet->setCoins(coins);
  // Inspire counts the remaining seconds from this side's own clock.
  if (inspiredFor > 0.f) Inspire(inspiredFor);
}
