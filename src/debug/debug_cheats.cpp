/*
 * Carries out the debug overlay's cheats. Buttons are bound by name in the reflection table to
 * short actions, to handlers, or to generated methods that flip a flag in another class. OnUpdate
 * refreshes the toggle buttons while the overlay is open and watches the pause key. Handlers reach
 * the game through Island(), so they need a live Managers instance. The chosen speed, the last
 * controlled unit and the chop radius carry over from one press to the next.
 */
#include "debug/debug_cheats.h"

#include <charconv>

#include "buildings/construction/workable_building.h"
#include "buildings/walls/wall.h"
#include "citizens/workable_tree.h"
#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "common/units/util.h"
#include "debug/debug_spawner.h"
#include "debug/debug_tools.h"
#include "economy/hermits/cabin.h"
#include "economy/payable_upgrade.h"
#include "economy/wilds/payable_tree.h"
#include "enemies/portals/cliff_portal_state.h"
#include "enemies/portals/portal.h"
#include "enemies/waves/enemy_manager.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/text.h"
#include "engine/input/input.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "platform/stats/achievement_manager.h"
#include "platform/stats/stats.h"
#include "powers/abilities/item_based_ruler_ability.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "presentation/scenery/title.h"
#include "presentation/sky/cloud_controller.h"
#include "presentation/weather/snow_controller.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "services/audio/ambient_manager.h"
#include "ui/ingame/interface_overlay.h"
#include "units/damageable.h"
#include "units/wallet/coin_bag.h"
#include "units/wallet/wallet.h"
#include "wildlife/guide/tutorial_manager.h"
#include "world/biome/biomes.h"
#include "world/cave/cave_helper.h"
#include "world/challenge/random_challenge_generation.h"
#include "world/world.h"

/// Stands in for the ability that normally lets a monarch drive a unit.
class DummyUnitController : public Component, public IUnitController {
 public:
  // The bodies are empty because DebugCheats keeps track of the driven unit itself, in
  // `_lastControlled`.
  void SetCurrentTargetUnit(Ref<SceneObject> /*targetUnit*/) override {}
  void ReleaseControl() override {}
  void ReplaceControlledUnit(Ref<SceneObject> /*newUnit*/) override {}
};

REFLECT(DummyUnitController, Component) {}

namespace {

// `_timeScaleIndex` points into this table, so its order is the order in which the buttons step
// through the speeds.
constexpr std::array TimeScales = {0.f, 0.5f, 1.f, 1.5f, 2.f, 3.f, 5.f, 10.f};
constexpr int TimeScaleCount = TimeScales.size();
constexpr int CoinGift = 10;
constexpr float CrownKnockForce = 5.f;
constexpr float PayForSelectionDelay = 10.f;
// One step past this the clock button goes back to 1.
constexpr float FastestClock = 30.f;
constexpr float ChopRadiusStep = 5.f;
constexpr float CaveDestructionDelay = 3.f;

/// A button that flips a flag of some other class.
struct Switch {
  // Serves both as the bound method's name and as the key by which UpdateToggles finds the row and
  // the button.
  const char* method;
  // A reference to the owner's own flag, so a change made elsewhere shows on the button too.
  bool& flag;
  /// The button is named after what the flag turns off.
  bool showsInverse = false;
};

// Rows are found by name, so their order is free. A new row gets its method by itself, but its
// button shows the state only once UpdateToggles has a line for it.
const Switch Switches[] = {
    {"OnButtonHideShowCoinbag", CoinBag::DebugHideCoinBag, true},
    {"OnButtonHideShowHighlights", Payable::DebugDisableHighlights, true},
    {"OnButtonSpawningEnabled", Portal::DebugDisableSpawns, true},
    {"OnButtonToggleTaxes", Wallet::DebugDisableTaxes, true},
    {"OnButtonRemoveSteedAfterSwitch", Player::DebugReplaceSteed},
    {"OnButtonInfiniteStamina", Player::DebugInfiniteStamina},
    {"OnButtonDisableMovement", Mover::DebugDisableMovement},
    {"OnButtonDisableFog", CloudController::DebugDisableClouds},
    {"OnButtonDisableDayCounter", InterfaceOverlay::DebugDisable},
    {"OnButtonDailyChallengeForceNewSeed", RandomChallengeGeneration::debugForceDailyReseed},
};

void Flip(bool& flag) { flag = !flag; }

template <size_t... Index>
void DeclareSwitches(TypeInfo& table, std::index_sequence<Index...>) {
  (table.AddMethod(Switches[Index].method, nullptr, [](void*, void*) { Flip(Switches[Index].flag); }), ...);
}

// The instance is not checked here, so callers must know that it exists.
Managers& Island() { return *Managers::Inst(); }
Ref<Player> PlayerOne() { return Island().dominion->playerOne; }
float CameraX() { return CameraMarshaller::Inst()->GetCamera(0)->x(); }

bool IsAutoBuilding() {
  // True only with all three flags on. If just one is off, the button therefore switches
  // everything on first.
  return WorkableBuilding::AllAutoBuild && WorkableTree::s_autoChopTrees && PayableUpgrade::DebugDisableCooldown;
}

/// Logs what the cheat needs when it does not hold.
bool RequirePlayable(std::string_view refusal) {
  // A client in a network game counts as playing too.
  const GameState state = Island().game->state();
  if (state == GameState::Playing || state == GameState::NetworkClientPlaying) return true;
  Log::Error("{0}", refusal);
  return false;
}

// The null check lets this filter a list that has empty entries.
bool IsRegular(Ref<Portal> portal) { return portal && portal->type == Portal::Type::Regular; }

void Demolish(Ref<Portal> portal) {
  const Ref<Damageable> damageable = portal->GetComponent<Damageable>();
  // Deals exactly the hit points that are left, so the portal falls through the ordinary damage
  // path and not by being removed.
  damageable->ReceiveDamage(damageable->hitPoints(), Island().world->object(), DamageSource::Arrow);
}

}  // namespace

REFLECT(DebugCheats, Component) {
  FIELD(timeScaleText);
  FIELD(directorTimescale);
  FIELD(crpcCheckField);
  FIELD(crpcSSReturnVal);
  FIELD(crpcDynReturnVal);
  // The switches have no handlers of their own, so their methods are generated from the table.
  DeclareSwitches(table, std::make_index_sequence<std::size(Switches)>());

  // Money and monarchs
  BUTTON_ACTION("OnButtonGiveCoins", self.LocalMonarch()->wallet()->setCoins(self.LocalMonarch()->coins() + CoinGift));
  BUTTON_ACTION("OnButtonGiveGems", self.LocalMonarch()->wallet()->setGems(self.LocalMonarch()->gems() + 1));
  // Flips the flag of the local monarch only.
  BUTTON_ACTION("OnButtonSetAutoDrop", Flip(self.LocalMonarch()->autoDropCoins));
  BUTTON_ACTION("OnButtonDeactivatePlayerSprite", PlayerOne()->DebugDeactivatePlayerSprite());
  BUTTON_ACTION("OnButtonPayForSelection", PlayerOne()->DebugPayForSelection(PayForSelectionDelay));
  BUTTON_ACTION("OnButtonTeleportPlayerHere", self.LocalMonarch()->setX(CameraX()));
  BUTTON_ACTION("OnButtonControlPlayer", self.ReleaseLastControlledUnit());
  METHOD(OnButtonLoseCrown);
  METHOD(OnButtonInvulnerableRulers);
  METHOD(OnButtonRandomizeAppearance);
  METHOD(OnButtonRandomizeAppearanceThisMount);
  METHOD(OnButtonNextAvailableRuler);
  METHOD(OnButtonNextItemOfPower);
  METHOD(OnButtonDumpHermits);
  METHOD(OnButtonTeleportToHermitCabin);
  METHOD(OnButtonControlLastSpawn);

  // Time
  BUTTON_ACTION("OnButtonTimescale", self.ChooseTimeScale((self._timeScaleIndex + 1) % TimeScaleCount));
  // This and the next button stop at the ends of the table, whereas the plain timescale button
  // wraps round to the start.
  BUTTON_ACTION("OnButtonTimescaleIncrement", self.ChooseTimeScale(self._timeScaleIndex + 1));
  BUTTON_ACTION("OnButtonTimescaleDecrement", self.ChooseTimeScale(self._timeScaleIndex - 1));
  BUTTON_ACTION("OnButtonDayNightPause", Flip(Island().director->playing));
  BUTTON_ACTION("OnButtonSkipHour", Island().director->AdvanceTime(1.f));
  METHOD(OnButtonTogglePause);
  METHOD(OnButtonSkipDay);
  METHOD(OnButtonIncreaseDirectorClock);
  METHOD(OnButtonSetDirectorClock);

  // The world and the run
  BUTTON_ACTION("OnButtonAutoBuildEnabled", self.SetAutoBuild(!IsAutoBuilding()));
  BUTTON_ACTION("OnButtonTriggerSnowMelt", Island().ambient->snowController->MeltAllSnow());
  BUTTON_ACTION("OnButtonBrightForest", Island().ambient->setDebugBrightForest(!Island().ambient->debugBrightForest()));
  BUTTON_ACTION("OnButtonStartRedMoon", Island().enemies->StartRedMoon());
  BUTTON_ACTION("OnButtonEndlessNight", Island().enemies->StartEndlessNight());
  BUTTON_ACTION("OnButtonRetreatEnemies", Island().enemies->Retreat());
  BUTTON_ACTION("OnButtonSpawnDebugWave", Island().enemies->SpawnDebugWave());
  // Runs as a task because the destruction waits a few seconds first.
  BUTTON_ACTION("OnButtonDestroyClosestCave", self.StartTask(self.DestroyClosestCave()));
  BUTTON_ACTION("OnButtonDistributeArchers", Island().dominion->DistributeArchers());
  BUTTON_ACTION("OnButtonReassignWork", Island().dominion->ReassignWork());
  BUTTON_ACTION("OnButtonCompleteTutorial", Island().tutorial->CompleteTutorial());
  BUTTON_ACTION("OnButtonResetAchievements", Island().achievements->ResetAchievements());
  METHOD(OnButtonCutdownAllTrees);
  METHOD(OnButtonCutdownAllTreesRadius);
  METHOD(OnButtonActiaveAllPortals);
  METHOD(OnButtonDestroyClosestPortal);
  METHOD(OnButtonDestroyAllNonCavePortals);
  METHOD(OnButtonDefeatGreedNow);
  METHOD(OnButtonChallengeEnd);
  METHOD(OnButtonChallengeRankUp);
  METHOD(OnButtonGetRandomIslandStats);
  METHOD(OnButtonInvunerableWalls);
  METHOD(OnButtonTitlePreserved);
  METHOD(OnButtonDailyChallengeNextBiome);

  // Networking
  METHOD(UnjoinableToggle);
  METHOD(OnButtonCheckCRPCID);
  BUTTON_ACTION("OnButtonDisconnectNow", );
}

void DebugCheats::OnUpdate() {
  // Both steps below go through Island(), which needs the instance.
  if (!Managers::InstExists()) return;
  if (overlay()->IsOpen()) UpdateToggles();
  // Works with the overlay closed as well, but not while a P is being typed into a field.
  if (Input::GetKeyDown(KeyCode::P) && !Input::isTyping()) OnButtonTogglePause();
}

void DebugCheats::UpdateToggles() {
  const auto showSwitch = [this](std::string_view method) {
    // The result is used without a check, so each name passed in must match a row of Switches
    // exactly.
    const Switch& toggle = *std::ranges::find_if(Switches, [&](const Switch& each) { return each.method == method; });
    // Comparing the two flags inverts the state where needed: a hidden coin bag has both true, so
    // its button shows off.
    SetButtonToggleStatus(toggle.method, toggle.flag != toggle.showsInverse);
  };
  SetButtonToggleStatus("OnButtonDayNightPause", Island().director->playing);
  showSwitch("OnButtonHideShowCoinbag");
  showSwitch("OnButtonHideShowHighlights");
  SetButtonToggleStatus("OnButtonAutoBuildEnabled", IsAutoBuilding());
  SetButtonToggleStatus("OnButtonInvulnerableRulers", GetPlayersInvunerable());
  showSwitch("OnButtonSpawningEnabled");
  showSwitch("OnButtonToggleTaxes");
  SetButtonToggleStatus("OnButtonShowFPS", overlay()->showsFPS());
  showSwitch("OnButtonRemoveSteedAfterSwitch");
  SetButtonToggleStatus("OnButtonBrightForest", Island().ambient->debugBrightForest());
  showSwitch("OnButtonDisableMovement");
  showSwitch("OnButtonDisableFog");
  showSwitch("OnButtonInfiniteStamina");
  showSwitch("OnButtonDisableDayCounter");
  // Not a row of Switches, since its handler also has to update the walls.
  SetButtonToggleStatus("OnButtonInvunerableWalls", Wall::InvunerableWalls);
  showSwitch("OnButtonDailyChallengeForceNewSeed");
}

// Monarchs

void DebugCheats::LoseCrown(Ref<Player> player) {
  if (!player || !player->activeInHierarchy() || !player->hasCrown) return;
  // The sign of the x scale is the facing, so the crown flies up and behind. Facing right, the
  // push is about (-3.54, 3.54).
  const Vector2 backwards(-Mathf::Sign(player->localScale().x), 1.f);
  player->LoseCrown(Mathf::Normalized(backwards) * CrownKnockForce, false, false);
}

// Player one loses the crown first; a further press takes player two's. A missing player two is
// caught in LoseCrown.
void DebugCheats::OnButtonLoseCrown() { LoseCrown(PlayerOne()->hasCrown ? PlayerOne() : Island().dominion->playerTwo); }

bool DebugCheats::GetPlayersInvunerable() {
  // A monarch without a crown counts as safe because the button skips those; otherwise the toggle
  // could never show as on.
  const auto isSafe = [](Ref<Player> monarch) { return !monarch->hasCrown || monarch->damageable->invulnerable; };
  // Player two matters only while active, and without player one the answer is false.
  return PlayerOne() && isSafe(PlayerOne()) && (!Managers::IsP2Active() || isSafe(Island().dominion->playerTwo));
}

void DebugCheats::OnButtonInvulnerableRulers() {
  if (!PlayerOne()) return;
  // Decided once before the loop, so both monarchs end up alike: if only one was invulnerable,
  // both become so.
  const bool invulnerable = !GetPlayersInvunerable();
  for (const int id : {0, 1}) {
    const Ref<Player> monarch = Island().dominion->GetPlayer(id);
    if (monarch && monarch->hasCrown) monarch->damageable->invulnerable = invulnerable;
  }
}

void DebugCheats::OnButtonRandomizeAppearance() {
  CampaignSaveData::current()->RandomizeCoatOfArms(true);
  CampaignSaveData::current()->RandomizePlayerOneAppearance();
  CampaignSaveData::current()->RandomizePlayerTwoAppearance();
}

void DebugCheats::OnButtonRandomizeAppearanceThisMount() {
  // Works only while player one is transformed. Unlike the button above, it does not draw new
  // appearances for the players, only a coat of arms, and then sets the model up again.
  if (!PlayerOne()->IsTransformed()) return;
  CampaignSaveData::current()->RandomizeCoatOfArms(true);
  PlayerOne()->SetupPlayerModel();
}

void DebugCheats::OnButtonNextAvailableRuler() {
  const Ref<Player> monarch = LocalMonarch();
  // A transformed monarch keeps its model.
  if (monarch->IsTransformed()) return;
  RulerModel model = monarch->model();
  // Steps at least once and stops at the first unlocked model. Coming back to the current one also
  // ends the loop, so it can't run forever when nothing else is unlocked.
  do {
    // The modulus wraps the last model to 0, so Total itself is not chosen.
    model = static_cast<RulerModel>((ToBits(model) + 1) % ToBits(RulerModel::Total));
  } while (model != monarch->model() &&
           CampaignSaveData::current()->GetRulerStatus(model).lockState != LockState::Unlocked);
  monarch->setModel(model);
  CampaignSaveData::UpdatePlayerAppearancesAndReign();
}

// Shows the two item buttons in Frostreach and hides them in any other biome.
void DebugCheats::OfferItemsOfPowerIn(int biomeIndex) {
  for (const int player : {0, 1}) {
    // The argument is part of the button's name, so each player has a separate label, such as
    // OnButtonNextItemOfPower(0).
    LabelOf(Format("OnButtonNextItemOfPower({0})", player))
        .object()
        ->SetActive(biomeIndex == ToBits(Biomes::Frostreach));
  }
}

void DebugCheats::OnButtonNextItemOfPower(int player) {
  const Ref<Player> monarch = Island().dominion->GetPlayer(player);
  // Needs world authority, so a client's press changes nothing.
  if (!NetworkBigBoss::HasWorldAuth() || !monarch || !monarch->activeInHierarchy()) return;
  const Ref<ItemBasedRulerAbility> ability = monarch->GetComponentInChildren<ItemBasedRulerAbility>();
  // The modulus is Total + 1, so unlike the ruler cycle this one passes through Total before it
  // returns to 0.
  if (ability)
    ability->SetItem(static_cast<ItemType>((ToBits(ability->CurrentItemType()) + 1) % (ToBits(ItemType::Total) + 1)));
}

void DebugCheats::OnButtonDumpHermits() {
  if (!RequirePlayable("'Dump Hermits' needs game to be in 'Playing' state.")) return;
  for (const Ref<Player>& monarch : {PlayerOne(), Island().dominion->playerTwo}) {
    // Player two may be missing, and is then skipped.
    if (monarch) monarch->DumpPassenger(false);
  }
}

void DebugCheats::OnButtonTeleportToHermitCabin() {
  if (!RequirePlayable("'Teleport To Hermit Cabin' needs game to be in 'Playing' state.")) return;
  // Takes whichever cabin the search returns, not the nearest one.
  const Ref<Cabin> cabin = Scenes::FindComponent<Cabin>();
  if (!cabin) return Log::Error("There is no cabin!");
  LocalMonarch()->setX(cabin->x());
  LocalMonarch()->TeleportFlash();
}

void DebugCheats::OnButtonControlLastSpawn() {
  // Needs a DebugSpawner on the same object.
  const Ref<SceneObject> spawned = GetComponent<DebugSpawner>()->lastSpawned();
  if (!spawned) return;
  // Lets go of the previous unit before taking a new one. This happens even if the new spawn turns
  // out not to be controllable, and then control is back with the monarch.
  ReleaseLastControlledUnit();
  const Ref<IUnitControllable> unit = spawned->GetComponent<IUnitControllable>();
  if (!PlayerOne() || !unit) return;
  _lastControlled = unit;
  // The dummy controller has to sit on this object, as it is handed over in place of an ability.
  PlayerOne()->SetInputRouting(true, GetComponent<DummyUnitController>(), _lastControlled);
  CameraMarshaller::Inst()->GetCameraForPlayerID(PlayerOne()->playerId)->SetTarget(spawned);
}

void DebugCheats::ReleaseLastControlledUnit() {
  // With nothing under control this does nothing, so the button may be pressed at any time.
  if (!_lastControlled || !PlayerOne()) return;
  PlayerOne()->SetInputRouting(false, nullptr, nullptr);
  // The field is cleared before ReleaseControl runs, so a call that comes back here finds nothing
  // left to release.
  std::exchange(_lastControlled, nullptr)->ReleaseControl();
  CameraMarshaller::Inst()->GetCameraForPlayerID(PlayerOne()->playerId)->SetTarget(PlayerOne()->object());
}

// Time

void DebugCheats::OnButtonTogglePause() { SetTimeScale(Time::timeScale() > 0.f ? 0.f : TimeScales[_timeScaleIndex]); }

// Clamps the index, so a step past the last speed stays at 10. The index is kept during a pause,
// which lets the pause key return to the same speed.
void DebugCheats::ChooseTimeScale(int index) {
  _timeScaleIndex = Mathf::Clamp(index, 0, TimeScaleCount - 1);
  SetTimeScale(TimeScales[_timeScaleIndex]);
}

void DebugCheats::SetTimeScale(float scale) {
  Island().world->SetTimeScale(scale);
  // Shows the scale read back from the engine, not the one that was asked for.
  timeScaleText->text = Format("{0:0.0}", Time::timeScale());
}

// Moves the clock on by whole days: 2 days are twice HoursPerDay in hours.
void DebugCheats::OnButtonSkipDay(int num) {
  Island().director->AdvanceTime(static_cast<float>(num) * HoursPerDay);
  // Follows the jump, so the clearing also covers what the advance has left behind.
  Island().director->ClearAllEvents(true);
  // The saved play time is counted up here by the same number of days.
  CampaignSaveData::current()->playTimeDays += num;
  // Empties the queues of the portals as well, so that spawns waiting there don't outlast the
  // skipped days.
  for (const Ref<Portal>& portal : Scenes::FindComponents<Portal>()) portal->ClearSpawnQueue();
  Island().dominion->OnDebugSkipDay();
}

void DebugCheats::OnButtonIncreaseDirectorClock() {
  const float faster = Island().director->clockSpeedModifier + 1.f;
  // Goes up by 1 per press; from 30 the next step would be 31, which wraps to 1.
  OnButtonSetDirectorClock(faster > FastestClock ? 1.f : faster);
}

void DebugCheats::OnButtonSetDirectorClock(float clockTime) {
  Island().director->clockSpeedModifier = clockTime;
  // The label shows no decimals, though the clock itself may run at a fraction.
  directorTimescale->text = Format("DIRECTOR TIMESCALE: {0:0}", clockTime);
}

// The world and the run

void DebugCheats::SetAutoBuild(bool on) {
  // These are the three flags that IsAutoBuilding reads, so they must change together.
  WorkableBuilding::AllAutoBuild = WorkableTree::s_autoChopTrees = PayableUpgrade::DebugDisableCooldown = on;
  // Follows the other flags but is not read by IsAutoBuilding, so it has no say in what the button
  // shows.
  Wallet::InfiniteMoney = on;
}

void DebugCheats::OnButtonCutdownAllTrees() {
  // Auto-chopping is on only while the loop pays for the trees. The old value is put back
  // afterwards, so the auto-build toggle keeps its state.
  const bool wasOn = std::exchange(WorkableTree::s_autoChopTrees, true);
  for (const Ref<PayableTree>& tree : Scenes::FindComponents<PayableTree>()) tree->Pay();
  WorkableTree::s_autoChopTrees = wasOn;
}

void DebugCheats::OnButtonCutdownAllTreesRadius() {
  WorkableTree::s_autoChopTrees = true;
  for (const Ref<PayableTree>& tree : Scenes::FindComponents<PayableTree>()) {
    // Measured along x from the campfire to both sides; a tree exactly at the radius is left
    // standing.
    if (std::abs(tree->x() - Island().dominion->campfirePosition) < chopRadius) tree->Pay();
  }
  // The radius grows by 5 after each press, so repeated presses clear the forest outwards.
  chopRadius += ChopRadiusStep;
}

void DebugCheats::OnButtonActiaveAllPortals() {
  for (const Ref<Portal>& portal : Island().dominion->AllPortals()) portal->Open(false);
}

void DebugCheats::OnButtonDestroyClosestPortal() {
  // The nearest to player one along x. Portals of other types are passed over, and with none left
  // nothing happens.
  if (const Ref<Portal> portal = Util::FindClosest(PlayerOne()->x(), Island().dominion->AllPortals(), IsRegular))
    Demolish(portal);
}

void DebugCheats::OnButtonDestroyAllNonCavePortals() {
  // Loops over a copy, because a portal that falls may leave the dominion's own list, and changing
  // that list during the loop would break the iteration.
  for (const Ref<Portal>& portal : std::vector(Island().dominion->AllPortals().items())) {
    if (IsRegular(portal)) Demolish(portal);
  }
}

Task DebugCheats::DestroyClosestCave() {
  co_yield Task::Seconds(CaveDestructionDelay);
  // The side is chosen after the wait, by where the camera is then and not when the button was
  // pressed. A side without a cave state is left alone.
  if (const Ref<CliffPortalState> cave = Island().caveHelper->GetData(SideOf(CameraX())).state) cave->DestroyCave();
}

void DebugCheats::OnButtonDefeatGreedNow() {
  // Outside play the press is ignored and the overlay stays open.
  if (!IsPlaying()) return;
  Island().game->DefeatGreed(false);
  overlay()->CloseIfOpen();
}

void DebugCheats::OnButtonChallengeEnd() {
  if (!IsPlaying()) return;
  Island().game->OnChallengeEnd();
  overlay()->CloseIfOpen();
}

void DebugCheats::OnButtonChallengeRankUp() {
  if (!IsPlaying()) return;
  Island().stats->Increment(Stat::ChallengeRankP1);
  // The second rank goes up only when there is a second player.
  if (Island().dominion->playerTwo) Island().stats->Increment(Stat::ChallengeRankP2);
  overlay()->CloseIfOpen();
}

void DebugCheats::OnButtonGetRandomIslandStats() {
  struct Draw {
    Stat stat;
    // The defaults serve the rows that name only a stat, such as Day and Archers.
    int min = 10;
    int max = 1000;
  };
  static constexpr Draw draws[] = {{Stat::Day},
                                   {Stat::KilledEnemies, 100, 10000},
                                   {Stat::Reign, 1, 20},
                                   {Stat::CoinsSpent, 100, 10000},
                                   {Stat::NumberOfGamesStarted, 1, 100},
                                   {Stat::Archers},
                                   {Stat::Farmers},
                                   {Stat::Knights},
                                   {Stat::Workers},
                                   {Stat::Pikemen}};
  std::string report = "New island stats:";
  for (const auto& [stat, min, max] : draws) {
    // The upper bound is exclusive, so the default range draws 10 to 999 and Reign 1 to 19. The
    // stats themselves are overwritten, not just reported.
    Island().stats->SetStat(stat, static_cast<float>(Random::Range(min, max)));
    // Reads the value back, so the report shows what the stats now hold.
    report += Format("\n{0}: {1}", stat, Island().stats->GetStat(stat));
  }
  Log::Info("{0}", report);
}

void DebugCheats::OnButtonInvunerableWalls() {
  Flip(Wall::InvunerableWalls);
  // Flipping the flag is not enough for walls that already stand, so each is told to update, and
  // only after the flip.
  for (const Ref<Wall>& wall : Scenes::FindComponents<Wall>()) wall->UpdateInvunerableState();
}

void DebugCheats::OnButtonTitlePreserved() {
  // The reset runs while the flag still has its old value.
  if (const Ref<Title> title = Scenes::FindComponent<Title>()) title->Reset();
  Flip(Title::DebugPreserve);
}

void DebugCheats::OnButtonDailyChallengeNextBiome() {
  Biomes& biome = RandomChallengeGeneration::debugForceDailyBiome;
  // Steps through the biomes and, after Frostreach, back to Invalid, which forces none and is
  // shown as Default. This relies on consecutive values, with Invalid just before the first biome.
  biome = biome == Biomes::Frostreach ? Biomes::Invalid : static_cast<Biomes>(ToBits(biome) + 1);
  LabelOf("OnButtonDailyChallengeNextBiome").text =
      "Daily Biome: " + (biome == Biomes::Invalid ? "Default" : EnumName(biome));
}

// Networking

void DebugCheats::UnjoinableToggle() {
  // Read once before the change, so the message and the switch go by the same state.
  const bool wasJoinable = NetworkBigBoss::Instance()->joinAvailable;
  Log::Info(wasJoinable ? "Setting unjoinable" : "Setting joinable");
  wasJoinable ? NetworkBigBoss::EnterUnjoinableSegment() : NetworkBigBoss::ExitUnjoinableSegment();
}

void DebugCheats::OnButtonCheckCRPCID() {
  const std::string& text = crpcCheckField->text;
  int id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // Refuses empty, overflowing and partly numeric text, and leaves the labels as they were: for
  // 12a the parse succeeds with 12 but stops before the end.
  if (error != std::errc() || end != text.data() + text.size()) return;

  // The same number may name one object in each table, so both are looked up, and an id without an
  // object shows as NULL.
  const auto nameOf = [id](CRPCType type) {
    const Ref<SceneObject> found = NetworkPostbox::GetObjectFromID(id, type);
    return found ? found->name() : "NULL";
  };
  crpcSSReturnVal->text = nameOf(CRPCType::SemiStatic);
  crpcDynReturnVal->text = nameOf(CRPCType::Dynamic);
}
