/*
 * Keeps a dog trapped and yelping until a player's coin touches the trigger, then puts a live dog
 * in its place and records it in the campaign slot dogIndex. Only the side with world authority
 * reacts to the coin; it frees the dog itself and then sends the call on. Loading and syncing go
 * straight to OpenTrap, which clears the trap without making a dog.
 */
#include "citizens/pets/dog_spawn.h"

#include "citizens/habits/bearings.h"
#include "citizens/habits/sounds.h"
#include "citizens/pets/dog.h"
#include "common/scene/managers.h"
#include "common/scene/pool_helpers.h"
#include "common/units/random_x.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "units/droppables/coin.h"
#include "world/biome/biome_data.h"
#include "world/biome/biome_holder.h"

using Bearings::Realm;

REFLECT(DogSpawn, Component) {
  FIELD(dogPrefab);
  FIELD(trappedDog);
  FIELD(tree);
  FIELD(dustSpawner);
  FIELD(dogFreedSound);
  FIELD(yelpSound);
  FIELD(yelpSoundInterval);
}

REFLECT(DogSpawnData) {
  FIELD(dogColor);
  FIELD(dogIndex);
}

namespace {

constexpr int kLastDogSlot = 1;
constexpr Vector3 kFreedDogOffset{0.1f, 0.875f, -0.01f};
constexpr float kCoinBounce = -0.9f;

}  // namespace

void DogSpawn::OnCreate() {
  // Counted before this spawner is inserted, so the first gets slot 0 and the second slot 1. A
  // third is logged and shares slot 1, which keeps the index within the campaign's two dogs.
  dogIndex = static_cast<int>(Realm().dogSpawns.size());
  if (dogIndex > kLastDogSlot) {
    Log::Error(this, "Added more than 2 dogspawners, this is bad!");
    dogIndex = kLastDogSlot;
  }
  Realm().dogSpawns.insert(this);
  FollowAuthority();
  if (enabled()) SetDogColor(RandomX::RandomElement(BiomeHolder::Inst()->curBiomeData->DogColors()));
}

void DogSpawn::OnStart() { StartTask(Yelp()); }

void DogSpawn::OnDestroy() {
  if (Bearings::HasRealm()) Realm().dogSpawns.erase(this);
}

bool DogSpawn::isDogFreed() const {
  if (!NetworkBigBoss::HasWorldAuth()) return _clientDogFreed;
  // Any position but Locked counts, so a dog that was later carried off or stolen does not return
  // to its trap.
  return CampaignSaveData::current()->GetDogStatus()[dogIndex].position != DogPosition::Locked;
}

Task DogSpawn::Yelp() {
  while (!isDogFreed()) {
    Sounds::PlayAt(yelpSound, *this);
    // An interval of 10 gives waits of 5 to 15 seconds. Freedom is tested after each wait, and the
    // task then ends for good.
    co_yield Task::Seconds(yelpSoundInterval * Random::Range(0.5f, 1.5f));
  }
}

void DogSpawn::OnTriggerEnter(Ref<Collider> other) {
  if (!NetworkBigBoss::HasWorldAuth() || isDogFreed()) return;
  const Ref<Coin> coin = other->GetComponent<Coin>();
  if (!coin || coin->droppedBy != DropType::Player || glm::any(glm::isnan(coin->position()))) return;

  const Ref<Rigidbody> body = coin->GetComponent<Rigidbody>();
  // Bounces the coin off the tree: a velocity of (2, -5) becomes (2, 4.5).
  body->setVelocity(body->velocity() * Vector2(1.f, kCoinBounce));
  const Ref<Player> playerTwo = Realm().playerTwo;
  // Any dropper other than player two's object counts as player one.
  FreeDog(playerTwo && coin->dropper == playerTwo->object() ? 2 : 1);
  _freeDog.Send();
}

void DogSpawn::FreeDog(int player) {
  // OpenTrap clears trappedDog, so a second call does nothing. The new dog takes its position from
  // it, so it must be made before the trap opens.
  if (!trappedDog) return;
  Sounds::PlayAt(dogFreedSound, *this);
  const Ref<Dog> dog = Instantiate(dogPrefab, trappedDog->position() + kFreedDogOffset);
  dog->object()->SetParent(parent());
  dog->setColor(_dogColor);
  dustSpawner->Spawn();
  // The dog takes the monarch it prefers from the campaign before its rescuer is written there: it keeps to that
  // monarch until the next island.
  dog->SetupDog(dogIndex);
  OpenTrap();
  CampaignSaveData::current()->SetDogStatus(DogPosition::Roaming, Managers::Inst()->game->currentLand, _dogColor, {},
                                            player, dogIndex);
}

void DogSpawn::OpenTrap() {
  tree->setKinematic(false);
  // With its collider off, the spawner takes no further coins.
  GetComponent<Collider>()->setEnabled(false);
  if (trappedDog) Destroy(std::exchange(trappedDog, nullptr)->object());
}

void DogSpawn::SetDogColor(Color color) {
  _dogColor = color;
  if (trappedDog) trappedDog->setRecolorB(color);
}

bool DogSpawn::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef,
                                        "Attempted to re-register already registered rpc component 'DogSpawn'");
}

SavedRecord DogSpawn::RetrieveData() { return DogSpawnData{_dogColor, dogIndex}; }

void DogSpawn::ApplyData(const SavedRecord& record) {
  const auto data = record.As<DogSpawnData>();
  SetDogColor(data.dogColor);
  // Must come before isDogFreed, which uses the index to look up the campaign's status.
  dogIndex = std::clamp(data.dogIndex, 0, kLastDogSlot);
  if (isDogFreed()) OpenTrap();
}

void DogSpawn::GetSerializationData() { ByteBuffer::Write(_dogColor, isDogFreed(), static_cast<uint8_t>(dogIndex)); }

void DogSpawn::DeserializeFromData() {
  Color color;
  bool isFreed = false;
  uint8_t slot = 0;
  ByteBuffer::ReadInto(color, isFreed, slot);
  // Thrown before any member changes, so a bad message leaves the spawner as it was. The slot is
  // unsigned and needs no lower check.
  if (slot > kLastDogSlot) throw BadMessage(Format("There is no dog slot {0}", int{slot}));
  SetDogColor(color);
  dogIndex = slot;
  _clientDogFreed = isFreed;
  if (isFreed) OpenTrap();
}
