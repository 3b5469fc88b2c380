/*
 * Keeps up the number of vagrants near a camp, and puts a house in its place when its forest item
 * is destroyed. A slow routine counts who stands close by, waits out the spawn interval if there
 * are too few, and adds one at a time. The host builds the house first and then sends its net id,
 * so that the peer can build its own copy under the same id.
 */
#include "citizens/beggar_camp.h"

#include "citizens/beggar.h"
#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "common/units/util.h"
#include "net/bad_message.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "routine/routine.h"
#include "wildlife/guide/tutorial_manager.h"
#include "world/biome/biome_data.h"
#include "world/nature/forest_item.h"
#include "world/world.h"

REFLECT(BeggarCamp, Component) {
  FIELD(maxBeggars);
  FIELD(spawnInterval);
  FIELD(spawnWhenDestroyed);
}

namespace {

constexpr float kCountInterval = 5.f;
// Any vagrant this near counts as the camp's, wherever it came from.
constexpr float kCampRadius = 5.f;
constexpr float kTentMouthHeight = 0.875f;

}  // namespace

void BeggarCamp::OnCreate() {
  const Ref<ForestItem> forestItem = GetComponent<ForestItem>();
  if (forestItem && NetworkBigBoss::HasWorldAuth()) {
    // Only the side with authority listens; the peer learns of the house through
    // `_spawnCitizenHouse`.
    forestItem->OnDestroyEvent.Subscribe(this, &BeggarCamp::SpawnCitizenHouse);
  }
  // Last: a peer with authority enables the component now, and its enable hook needs all of the above.
  FollowAuthority();
}

void BeggarCamp::OnStart() {
  Bearings::Realm().AddBeggarCamp(this);
  slowUpdateRoutine = Skein::Create<&BeggarCamp::SlowUpdate>(this, {.startNow = true});
}

void BeggarCamp::OnDestroy() {
  if (slowUpdateRoutine) slowUpdateRoutine->Stop();
  if (!Bearings::HasRealm()) return;
  Bearings::Realm().RemoveBeggarCamp(this);
  _despawn.Send();
}

ROUTINE(BeggarCamp::SlowUpdate);
Routine::Steps BeggarCamp::SlowUpdate() {
  while (true) {
    co_yield Wait::For().Seconds(kCountInterval);
    CountBeggars();
    if (!isShortOfBeggars()) continue;
    co_yield Wait::For().Seconds(spawnInterval);
    // Checked again because vagrants may have joined or left the list during the long wait. With
    // the default interval a replacement takes at least 125 seconds, and a camp that lacks two
    // needs another such round for the second.
    if (isShortOfBeggars() && Managers::Inst()->tutorial->isBeggarSpawnAllowed()) SpawnBeggar();
  }
}

void BeggarCamp::CountBeggars() {
  // AddBeggar does not look for duplicates, so the list must be empty before a recount. Only the
  // list changes: a passer-by is counted, but its own `camp` stays as it was.
  _beggars.clear();
  for (const Ref<Beggar>& beggar : Bearings::Realm().beggars()) {
    if (Bearings::Distance(*this, *beggar) < kCampRadius) AddBeggar(beggar);
  }
}

void BeggarCamp::SpawnBeggar() {
  // The tent's mouth is on the side that the camp faces.
  const Vector3 tentMouth(x() + localScale().x, y() + kTentMouthHeight, z());
  const Ref<Character> vagrant = Pool::Spawn(Managers::Inst()->holder->GetCharacterByTag(Tags::Beggar), tentMouth);
  vagrant->object()->SetParent(parent());
  // Without this the newcomer would idle as one without a camp until `timeToCamp` had passed.
  vagrant->GetComponent<Beggar>()->camp = this;
  AddBeggar(vagrant->GetComponent<Beggar>());
}

Ref<SceneObject> BeggarCamp::BuildHouse() const {
  return Instantiate(BiomeData::GetAssetSwap(spawnWhenDestroyed), position(), 0.f, Managers::Inst()->world->gameLayer);
}

void BeggarCamp::SpawnCitizenHouse() {
  const CRPCHeaderRef house = NetworkPostbox::RegisterObject(BuildHouse(), CRPCType::SemiStatic);
  if (house) _spawnCitizenHouse.Send(house->netID);
}

void BeggarCamp::RecvSpawnCitizenHouse(int netId) {
  // The host has just given the house that id: one that names something here already is not the house's.
  if (netId < 0 || NetworkPostbox::GetObjectFromID(netId, CRPCType::SemiStatic))
    throw BadMessage(Format("the house's net id {0} is not free", netId));
  // Built only once the id has passed the check, so a rejected message leaves no stray house
  // behind.
  NetworkPostbox::RegisterObject(BuildHouse(), netId, CRPCType::SemiStatic);
}

void BeggarCamp::RecvDespawn() { Destroy(object()); }

bool BeggarCamp::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef,
                                        "Attempted to re-register already registered RPC component 'BeggarCamp'");
}
