/*
 * Fills two panels with a button for each spawnable prefab and keeps what they spawn in step
 * between host and client. Each local spawn goes through SpawnPrefab, which picks a place, creates
 * the object, registers it for the network and tells the partner the prefab's name, position and
 * id. The partner finds the name in its own panels and runs the same method without announcing it
 * again. Pooled prefabs take a shorter path, in which a client only asks the host.
 */
#include "debug/debug_spawner.h"

#include "citizens/pets/dog.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/pool_manager.h"
#include "debug/debug_tools.h"
#include "economy/hermits/hermit.h"
#include "economy/statues/statue.h"
#include "enemies/portals/bomb.h"
#include "enemies/portals/cliff_portal_state.h"
#include "enemies/portals/portal.h"
#include "engine/canvas/button.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/static_calls.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "world/biome/biome_data.h"
#include "world/cave/cave_helper.h"
#include "world/world.h"

REFLECT(DebugToolsSpawnPrefabs, Asset) { FIELD(spawnPrefabs); }

REFLECT(DebugSpawner, Component) {
  FIELD(spawnPanel);
  FIELD(spawnPanelAlt);
  FIELD(trollPrefab);
  METHOD(OnButtonSpawn);
  METHOD(UnloadSpawnPanelMemory);
  METHOD_AS("OnButtonControl", self.DebugSpawn(self.trollPrefab));
}

namespace {

// The order must match that of _panels: entry 0 fills spawnPanel, entry 1 spawnPanelAlt.
constexpr std::array SpawnablePrefabsPaths = {DebugTools::spawnablePrefabsPath, DebugTools::spawnablePrefabsAltPath};
constexpr float SpawnDistance = 6.f;
constexpr float LowestSpawn = -1.f;
constexpr float HighestSpawn = 5.f;
constexpr int NoNetId = -1;

// A position exactly at the campfire counts as left.
Side SideOfCamp(float x) { return x <= Managers::Inst()->dominion->campfirePosition ? Side::Left : Side::Right; }

Ref<CliffPortalState> CaveOn(Side side) { return Managers::Inst()->caveHelper->GetData(side).state; }

}  // namespace

void DebugSpawner::OnCreate() {
  // The prototypes are looked up while the panels hold no copies yet.
  _panels[0].prototype = spawnPanel->GetComponentInChildren<Button>(true);
  _panels[1].prototype = spawnPanelAlt->GetComponentInChildren<Button>(true);
  StaticCalls::DebugSpawn.Register(this, &DebugSpawner::RecvDebugSpawn);
}

void DebugSpawner::LoadSpawnablePrefabs() {
  for (size_t index = 0; index < _panels.size(); ++index) {
    SpawnPanel& panel = _panels[index];
    // A filled panel is skipped, so repeated calls add no second set of buttons.
    if (!panel.prefabs.empty()) continue;
    panel.prefabs = Content::Load<DebugToolsSpawnPrefabs>(SpawnablePrefabsPaths[index])->spawnPrefabs;
    panel.buttons = InitializeMultiButtonPanel(panel.prototype, panel.prefabs,
                                               [this](Ref<SceneObject> prefab) { DebugSpawn(prefab); });
  }
}

void DebugSpawner::UnloadSpawnPanelMemory() {
  for (SpawnPanel& panel : _panels) {
    for (const Ref<Button>& button : std::exchange(panel.buttons, {})) Destroy(button->object());
    // Filling the panel hid the prototype, so it is shown again. The emptied prefab list is what
    // makes the next load rebuild the panel.
    panel.prototype->object()->SetActive(true);
    panel.prefabs.clear();
  }
}

void DebugSpawner::OnButtonSpawn() {
  LoadSpawnablePrefabs();
  overlay()->ShowPanelInTurn(spawnPanel, spawnPanelAlt);
}

// A monarch at 30 facing -1 gives x = 24 with no offset; a prefab height of 8 is lowered to 5.
// Depth is kept.
Vector3 DebugSpawner::PlaceAhead(const SceneMember& thing, float offset) {
  const Ref<Player> monarch = LocalMonarch();
  return {monarch->x() + SpawnDistance * monarch->localScale().x + offset,
          Mathf::Clamp(thing.localPosition().y, LowestSpawn, HighestSpawn), thing.localPosition().z};
}

Ref<SceneObject> DebugSpawner::DebugSpawn(Ref<SceneObject> prefab) {
  return SpawnPrefab(prefab, 0.f, Vector3(0.f), true, NoNetId);
}

// A zero `pos` asks for a place ahead of the local monarch. `initialSpawn` is true where the spawn
// was asked for and false when repeating the partner's; only in the second case does the `netId`
// passed in count.
Ref<SceneObject> DebugSpawner::SpawnPrefab(Ref<SceneObject> prefab, float offset, Vector3 pos, bool initialSpawn,
                                           int netId) {
  // Taken before the biome swap, because the partner searches its panels for the unswapped name
  // and then swaps for itself.
  const std::string& prefabName = prefab->name();
  prefab = BiomeData::Current()->GetAssetSwapForThis(prefab);
  if (pos == Vector3(0.f)) pos = PlaceAhead(*prefab, offset);

  // A pool tells the partner of its spawns itself, and only the host's may spawn.
  const bool isPooled = bool(Managers::Inst()->pools->GetPoolByPrefabName(prefab->name()));
  if (isPooled && !NetworkBigBoss::HasWorldAuth()) {
    StaticCalls::DebugSpawn.Send(prefabName, pos, NoNetId);
    return _lastSpawned;
  }
  // A bomb needs a cave on its side, since registering it below marks the bomb as constructed in
  // that cave's state.
  if (!isPooled && prefab->GetComponent<Bomb>() && !CaveOn(SideOfCamp(pos.x))) return nullptr;
  const Ref<SceneObject> spawned = _lastSpawned =
      Pool::SpawnOrInstantiateGO(prefab, pos, 0.f, Managers::Inst()->world->gameLayer);
  if (isPooled) return spawned;

  // The campaign records the hermit as roaming on the current land; only the side with world
  // authority writes this.
  if (const Ref<Hermit> hermit = prefab->GetComponent<Hermit>(); hermit && NetworkBigBoss::HasWorldAuth()) {
    CampaignSaveData& campaign = *CampaignSaveData::current();
    campaign.SetHermitStatus(hermit->hermitType, HermitPosition::Roaming, 0, campaign.CurrentLand());
  }
  if (prefab->GetComponent<Portal>() || spawned->GetComponent<Statue>()) {
    // There can be many portals and statues, so the starting side draws a fresh id and sends it
    // along. If it draws 41, the partner registers its copy under 41 too.
    if (initialSpawn) netId = NetworkPostbox::GetNextID(CRPCType::Dynamic);
    NetworkPostbox::RegisterObject(spawned, netId, CRPCType::Dynamic);
  } else {
    // These ids follow from the object itself, so both sides arrive at the same one and none has
    // to be sent.
    netId = NoNetId;
    RegisterUnderFixedId(spawned);
  }
  if (initialSpawn) StaticCalls::DebugSpawn.Send(prefabName, pos, netId);
  return spawned;
}

// Steeds are told apart by type and bombs by side, so one id serves each steed type and each side.
// An object of another kind is left unregistered.
void DebugSpawner::RegisterUnderFixedId(Ref<SceneObject> spawned) {
  const auto registerAs = [&](int id) { NetworkPostbox::RegisterObject(spawned, id, CRPCType::Dynamic); };
  if (const Ref<Steed> steed = spawned->GetComponent<Steed>()) {
    registerAs(NetworkPostbox::SteedTypeToCode(steed->steedType));
  } else if (const Ref<Bomb> bomb = spawned->GetComponent<Bomb>()) {
    // Both sides work from the same position: with the campfire at 0, a bomb at -12 gets the left
    // id on each.
    const Side side = SideOfCamp(spawned->x());
    bomb->SetExplicitSide(side);
    CaveOn(side)->SetBombConstructed();
    registerAs(side == Side::Left ? FixedNetIds::BombIDLeft : FixedNetIds::BombIDRight);
  } else if (spawned->GetComponent<Dog>()) {
    registerAs(FixedNetIds::DogID2);
  }
}

void DebugSpawner::RecvDebugSpawn(const std::string& prefabName, Vector3 position, int netId) {
  // The panels may never have been opened on this side, and the search needs their prefabs. An
  // unknown name spawns nothing.
  LoadSpawnablePrefabs();
  for (const SpawnPanel& panel : _panels) {
    for (const Ref<SceneObject>& prefab : panel.prefabs) {
      if (prefab->name() != prefabName) continue;
      SpawnPrefab(prefab, 0.f, position, false, netId);
      return;
    }
  }
}
