/*
 * Plays out whole situations by moving a monarch, spawning through DebugSpawner and flipping the
 * switches of DebugCheats. Most run as tasks that wait between steps, so that what was just placed
 * or spawned exists before the next step relies on it. The settlement differs: a named routine
 * sweeps over all upgrades again and again, paying for what it can and widening its reach when
 * nothing is left to pay for.
 */
#include "debug/debug_scenarios.h"

#include "buildings/ship/boat.h"
#include "buildings/ship/boat_sail_position.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "debug/debug_cheats.h"
#include "debug/debug_spawner.h"
#include "debug/debug_tools.h"
#include "debug/panels/debug_saves_panel.h"
#include "economy/payable_upgrade.h"
#include "economy/shops/shop_planner.h"
#include "enemies/portals/bomb.h"
#include "enemies/portals/bombable_portal.h"
#include "enemies/portals/portal.h"
#include "monarch/crown.h"
#include "monarch/player.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "routine/routine.h"
#include "units/wallet/wallet.h"
#include "world/biome/biome_holder.h"
#include "world/cave/cave_helper.h"
#include "world/world.h"

REFLECT(DebugScenarios, Component) {
  METHOD_AS("OnButtonGoToCave", self.StartTask(self.GoToCaveAndSpawnBomb()));
  METHOD_AS("OnButtonLoseGame", self.StartTask(self.LoseGame()));
  METHOD(OnButtonTeleportToBeach);
  METHOD(GetOnBoatPressed);
  METHOD(OnButtonBuildSettlement);
}

ROUTINE(DebugScenarios::AutoBuilder).Named("DebugTools.AutoBuilder").Slots("time", "reset", "radius");

namespace {

constexpr float StepSeconds = 0.5f;
constexpr float CaveDistance = 20.f;
constexpr float BeachDistance = 9.f;
constexpr int WorkerCount = 3;
constexpr int ArcherCount = 12;
constexpr int KnightCount = 3;
constexpr float CrownTheftDelay = 2.f;
constexpr float SettlementSeconds = 20.f;
constexpr float RadiusStep = 5.f;
constexpr float BombLead = 6.f;
constexpr float LowestBomb = -1.f;
constexpr float HighestBomb = 5.f;
constexpr float BoardingPause = 0.1f;

bool HasForge() { return Managers::Inst()->shopPlanner->HasPlacedShop(ShopType::Forge); }

// The sign of the x scale is the facing, which the spawner also reads to place things ahead of the
// monarch.
void PlaceFacing(Ref<Player> monarch, float x, float facing) {
  monarch->setX(x);
  monarch->setLocalScale({facing, 1.f, 1.f});
}

// A radius of 0 or less means no limit. Distance is measured from x = 0 and the edge is excluded:
// with radius 20, an upgrade at -19.5 is tried and one at 20 is not. The result is true only once
// Pay has returned, which is how the caller knows that a sweep achieved something.
bool TryToBuild(Ref<PayableUpgrade> upgrade, float radius) {
  if (radius > 0.f && std::abs(upgrade->x()) >= radius) return false;
  bool paid = false;
  Guarded(upgrade.get(), [&] {
    if (!upgrade->CanPay(Managers::Inst()->dominion->playerOne) || upgrade->CompareTag("Wreck")) return;
    upgrade->Pay();
    paid = true;
  });
  return paid;
}

}  // namespace

// The routine is created once and started anew by each press of the settlement button.
void DebugScenarios::OnCreate() { _autoBuilder = Skein::Create<&DebugScenarios::AutoBuilder>(this); }

Ref<SceneObject> DebugScenarios::Spawn(std::string_view path) {
  return GetComponent<DebugSpawner>()->DebugSpawn(Content::Load<SceneObject>(path));
}

Task DebugScenarios::GoToCaveAndSpawnBomb() {
  const Ref<BombablePortal> portal = Managers::Inst()->caveHelper->GetAnyGoodData().bombablePortal;
  // Without a portal to bomb, the task ends before anything is moved or spawned.
  if (!portal) {
    co_yield Task::NextFrame();
    co_return;
  }
  const Ref<Player> monarch = Managers::Inst()->dominion->playerOne;
  const Side side = portal->side;
  // Stands the monarch short of the portal and facing it: with a sign of 1 and a portal at 100, at
  // 80 with scale 1. On the host this must precede the spawns, which are placed relative to the
  // local monarch.
  PlaceFacing(monarch, portal->x() - CaveDistance * Sign(side), Sign(side));
  co_yield Task::Seconds(StepSeconds);

  for (int i = 0; i < WorkerCount; ++i) Spawn("Prefabs/Characters/Worker");
  for (int i = 0; i < ArcherCount; ++i) {
    Spawn("Prefabs/Characters/Archer");
    // In this biome every archer gets a shield of its own, so twelve are spawned.
    if (BiomeHolder::Inst()->BiomeIndex() == BiomeHolder::FrostreachBiomeIndex)
      Spawn("Prefabs/Objects/ToolNpcShield_frostreach");
  }
  co_yield Task::NextFrame();

  for (int i = 0; i < KnightCount; ++i) {
    const Ref<SceneObject> knight = Spawn("Prefabs/Characters/Knight");
    // A spawn can yield nothing, so the knight is tested before its purse is filled to the limit.
    if (const Ref<Wallet> purse = knight ? knight->GetComponentInChildren<Wallet>() : nullptr)
      purse->FastSetCoins(purse->maxCoins);
  }
  co_yield Task::Seconds(StepSeconds);

  const Ref<Bomb> bomb = Scenes::FindComponent<Bomb>();
  // A bomb already on the island is fetched below instead of adding a second. A new one needs no
  // side here, as the spawner sets it from the position.
  if (!bomb) {
    Spawn("Prefabs/Objects/Bomb");
    co_return;
  }
  const Ref<MainCamera> camera = CameraMarshaller::Inst()->GetCamera(0);
  const bool followsMonarch = !camera->cameraTargets.empty() && camera->cameraTargets.front() == monarch->object();
  // The lead applies only if the camera's first target is this monarch: with the camera at 50 and
  // the monarch facing -1, the bomb lands at 44, otherwise at 50.
  const float ahead = followsMonarch ? BombLead * monarch->localScale().x : 0.f;
  const Vector3 at = bomb->localPosition();
  bomb->setPosition({camera->x() + ahead, Mathf::Clamp(at.y, LowestBomb, HighestBomb), at.z});
  bomb->SetExplicitSide(side);
}

Ref<BoatSailPosition> DebugScenarios::MoveToSailPosition() {
  const Ref<BoatSailPosition> place = Scenes::FindComponent<BoatSailPosition>();
  if (!place) return nullptr;
  const float inland = place->localScale().x;
  // The monarch ends up inland and looking back at the sailing place: for a place at -60 with
  // scale 1, at -51 with scale -1.
  PlaceFacing(Scenes::FindComponent<Player>(), place->x() + BeachDistance * inland, -inland);
  return place;
}

void DebugScenarios::OnButtonTeleportToBeach(bool spawnBoat) {
  const Ref<BoatSailPosition> place = MoveToSailPosition();
  if (!place) return;
  // LaunchBoat begins with a wait, so the loop below has dealt with the portals before the boat is
  // spawned. Cliff portals stay.
  if (spawnBoat) StartTask(LaunchBoat(place, false));
  for (const Ref<Portal>& portal : Scenes::FindComponents<Portal>()) {
    if (portal->type != Portal::Type::Cliff) Destroy(portal->object());
  }
}

void DebugScenarios::GetOnBoatPressed() {
  if (const Ref<BoatSailPosition> place = MoveToSailPosition()) StartTask(LaunchBoat(place, true));
}

Task DebugScenarios::LaunchBoat(Ref<BoatSailPosition> sailPosition, bool board) {
  co_yield Task::Seconds(StepSeconds);
  Spawn("Prefabs/Objects/Boat");
  for (int i = 0; i < WorkerCount; ++i) Spawn("Prefabs/Characters/Worker");
  co_yield Task::Seconds(StepSeconds);
  co_yield Task::Seconds(BoardingPause);
  // Work is handed out only after the boat and the workers have been spawned and given 0.6
  // seconds.
  Managers::Inst()->dominion->ReassignWork();
  if (board) {
    // The sailing place must know its boat before it is paid.
    sailPosition->BoatArrived(Scenes::FindComponent<Boat>());
    sailPosition->Pay();
  }
  overlay()->CloseIfOpen();
}

Task DebugScenarios::LoseGame() {
  DebugCheats::LoseCrown(Managers::Inst()->dominion->playerOne);
  DebugCheats::LoseCrown(Managers::Inst()->dominion->playerTwo);
  // Gives the crowns time to drop, as the trolls are spawned at the positions of the crowns found
  // after the wait.
  co_yield Task::Seconds(CrownTheftDelay);
  for (const Ref<Crown>& crown : Scenes::FindComponents<Crown>()) {
    Pool::SpawnGO(Managers::Inst()->holder->trollPrefab, crown->position(), 0.f, Managers::Inst()->world->gameLayer);
  }
}

// The trees are cut before the builder starts, and its radius stays one step inside the cut area:
// a chopRadius of 35 gives 30. If a forge already stands, its appearance can't serve as the end,
// so the run is limited to 20 seconds instead.
void DebugScenarios::OnButtonBuildSettlement() {
  const Ref<DebugCheats> cheats = GetComponent<DebugCheats>();
  DebugCheats::SetAutoBuild(true);
  GetComponent<DebugSavesPanel>()->SetTechAge(TechnologyAge::Iron);
  cheats->OnButtonCutdownAllTreesRadius();
  cheats->OnButtonCutdownAllTreesRadius();
  _autoBuilder->Start(HasForge() ? SettlementSeconds : -1.f, true, cheats->chopRadius - RadiusStep,
                      {.resetIfStarted = true});
}

Routine::Steps DebugScenarios::AutoBuilder(float time, bool reset, float radius) {
  // Remembered at the start so that only a forge built during the run ends it.
  const bool hadForge = HasForge();
  // The time is checked between sweeps, not within one. Each payment adds half a second, so a long
  // sweep can run past the limit.
  for (const float startTime = Time::time(); time < 0.f || Time::time() - startTime < time;) {
    bool noBuildables = true;
    for (const Ref<PayableUpgrade>& upgrade : Scenes::FindComponents<PayableUpgrade>()) {
      if (reset && !hadForge && HasForge()) co_return;
      // The list is gathered once per sweep and waits lie between its items, so each reference is
      // tested before use.
      if (!upgrade || !TryToBuild(upgrade, radius)) continue;
      noBuildables = false;
      co_yield Wait::For().Seconds(StepSeconds);
    }
    // A sweep that paid for nothing cuts more trees and moves the limit outward, from 20 to 25 for
    // instance. Without a limit there is nothing to widen.
    if (noBuildables && radius > 0.f) {
      GetComponent<DebugCheats>()->OnButtonCutdownAllTreesRadius();
      radius += RadiusStep;
    }
    // This wait also keeps a sweep without payments from repeating endlessly within one frame.
    co_yield Wait::For().Seconds(StepSeconds);
  }
  if (reset) DebugCheats::SetAutoBuild(false);
}
