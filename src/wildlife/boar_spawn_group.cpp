/*
 * Turns a monarch's lingering by the bush into a boar, on the side that holds world authority.
 * Trigger callbacks keep playerRefs up to date, OnUpdate adds up the time while either monarch
 * lingers, and SpawnBoar is called once that passes spawnBoarTime. The boar's Retreated event then
 * leads through ResetBoarTrigger to a cooldown that arms the bush again. Init scatters the
 * piglets, and OnDestroy clears them away on the host.
 */
#include "wildlife/boar_spawn_group.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "engine/physics/collider.h"
#include "flow/program_director.h"
#include "monarch/player.h"
#include "net/fixed_net_ids.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "wildlife/boar.h"
#include "wildlife/boar_piglet.h"
#include "world/nature/forest.h"
#include "world/nature/forest_item.h"
#include "world/world.h"

REFLECT(BoarSpawnData) {
  FIELD(timeSpentNearBabies);
  FIELD(hasSpawned);
}

REFLECT(BoarSpawnGroup, Component) {
  FIELD(minMaxNumPiglets);
  FIELD(minMaxXDifferencePiglets);
  FIELD(boarPigletPrefab);
  FIELD(boarPrefab);
  FIELD(spawnBoarTime);
}

namespace {

constexpr float PigletDepth = 0.25f;

// Running, being on a boat or being unable to act counts as not lingering. So does an empty slot,
// which lets OnUpdate pass playerRefs in unchecked.
bool IsLingering(Ref<Player> monarch) {
  return monarch && monarch->isActiveAndEnabled() && !monarch->isOnBoat && !monarch->isRunning() &&
         monarch->CanInteractWithWorld();
}

}  // namespace

void BoarSpawnGroup::OnCreate() {
  selfItemComp = GetComponent<ForestItem>();
  RegisterWithNetworkBoss();
  if (const Ref<Managers> managers = Managers::Inst()) managers->world->NotifyBoarBushSpawned(this);
  HandleAuthorityChange(NetworkBigBoss::HasWorldAuth());
  NetworkPostbox::RegisterObject(object(), FixedNetIds::BoarBush, CRPCType::Dynamic);
}

void BoarSpawnGroup::Init(Ref<Forest> forest, Vector3) {
  parentForest = forest;
  if (forest && selfItemComp) {
    selfItemComp->SetForest(forest);
    forest->Add(selfItemComp);
    Log::Info("{0}", selfItemComp->DistanceFromForestEdge());
  }
  if (!NetworkBigBoss::HasWorldAuth()) return Log::Error("Attempted to create boar as client!");
  SpawnPiglets();
}

void BoarSpawnGroup::SpawnPiglets() {
  const int least = static_cast<int>(minMaxNumPiglets.x);
  const int most = static_cast<int>(minMaxNumPiglets.y);
  // The upper bound is left out of the draw: 3 and 5 give 3 or 4 piglets. Equal bounds skip the
  // draw and give that number.
  const int count = most > least ? Random::Range(least, most) : least;
  piglets.clear();
  for (int i = 0; i < count; ++i) {
    // Distance and side are drawn apart, which keeps the middle clear: with 0.2 and 2, a piglet
    // gets an offset of -2 to -0.2 or 0.2 to 2.
    const float distance = Random::Range(minMaxXDifferencePiglets.x, minMaxXDifferencePiglets.y);
    const float side = Random::Value() > 0.5f ? 1.f : -1.f;
    if (const Ref<SceneObject> piglet =
            Pool::SpawnGO(boarPigletPrefab, {side * distance, 0.f, PigletDepth}, 0.f, object())) {
      piglets.push_back(piglet);
    }
  }
}

void BoarSpawnGroup::NotePlayer(Ref<Collider> collider, bool isNear) {
  if (!NetworkBigBoss::HasWorldAuth() || !collider->CompareTag(Tags::Player)) return;
  const Ref<Player> monarch = collider->GetComponentInParent<Player>();
  if (!monarch || monarch->playerId < 0 || monarch->playerId >= static_cast<int>(playerRefs.size())) return;
  playerRefs[monarch->playerId] = isNear ? monarch : nullptr;
}

void BoarSpawnGroup::OnUpdate() {
  if (_spawnedBoar || !NetworkBigBoss::HasWorldAuth()) return;
  if (!IsLingering(playerRefs[0]) && !IsLingering(playerRefs[1])) {
    // One frame without a lingering monarch loses all the time gathered: 4 seconds, then a short
    // run, and the count starts from zero.
    _timeSpentNearBabies = 0.f;
    return;
  }
  _timeSpentNearBabies += Time::deltaTime();
  if (_timeSpentNearBabies > spawnBoarTime) SpawnBoar();
}

void BoarSpawnGroup::SpawnBoar() {
  const Ref<SceneObject> boar =
      Pool::SpawnOrInstantiateGO(boarPrefab, position(), boarPrefab->rotation(), Managers::Inst()->world->gameLayer);
  _spawnedBoar = true;
  _timeSpentNearBabies = 0.f;
  spawnedBoar = boar ? boar->GetComponent<Boar>() : nullptr;
  if (!spawnedBoar) return;
  spawnedBoar->spawnBush = this;
  spawnedBoar->Retreated.Subscribe(this, &BoarSpawnGroup::ResetBoarTrigger);
}

void BoarSpawnGroup::ResetBoarTrigger() {
  if (spawnedBoar) spawnedBoar->Retreated.Unsubscribe(this, &BoarSpawnGroup::ResetBoarTrigger);
  spawnedBoar = nullptr;
  StartTask(CooldownAndReset());
}

Task BoarSpawnGroup::CooldownAndReset() {
  // The flag stays up during the wait, so time spent by the bush doesn't count yet. At 5 seconds,
  // a monarch who never leaves meets the next boar a little over 10 seconds after the last went
  // home.
  co_yield Task::Seconds(spawnBoarTime);
  _timeSpentNearBabies = 0.f;
  _spawnedBoar = false;
}

void BoarSpawnGroup::OnDestroy() {
  if (ProgramDirector::IsHost()) {
    for (const Ref<SceneObject>& piglet : piglets) {
      if (piglet) Pool::Despawn(piglet);
    }
  }
  if (parentForest && selfItemComp) parentForest->RemoveAndUpdate(selfItemComp);
  if (spawnedBoar) spawnedBoar->Retreated.Unsubscribe(this, &BoarSpawnGroup::ResetBoarTrigger);
  if (Managers::InstExists() && NetworkBigBoss::HasWorldAuth()) _destroySelf.Send();
  NetworkPostbox::DeregisterObject(object(), FixedNetIds::BoarBush, CRPCType::Dynamic);
  DeregisterWithNetworkBoss();
}

bool BoarSpawnGroup::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

void BoarSpawnGroup::RecvDestroySelf() { Pool::DespawnOrDestroy(object(), 0.f); }

void BoarSpawnGroup::DeserializeFromData() {
  piglets.clear();
  // The saved piglets carry no link to their bush, so the list is filled again from the scene.
  for (const Ref<BoarPiglet>& piglet : Scenes::FindComponents<BoarPiglet>()) piglets.push_back(piglet->object());
}

void BoarSpawnGroup::ApplyData(const SavedRecord& record) {
  const auto data = record.As<BoarSpawnData>();
  spawnedBoar = Scenes::FindComponent<Boar>();
  // Taken from the record and not from whether a boar was found, so a bush whose boar was killed
  // stays spent after loading.
  _spawnedBoar = data.hasSpawned;
  _timeSpentNearBabies = data.timeSpentNearBabies;
  if (const Ref<Managers> managers = Managers::Inst()) parentForest = managers->world->GetForestForPosition(x());
  if (selfItemComp) selfItemComp->SetForest(parentForest);
}
