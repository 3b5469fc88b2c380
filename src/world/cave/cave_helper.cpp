/*
 * Keeps one SidedCaveData for each end of the island and answers questions about caves and
 * assaults from the pair. Nests and hiders enter themselves, and state changes are passed on to
 * the listeners. Being inside has two separate sources: the state of each side's assault, and
 * _isInCave, which SetInCave sets. Nests and hiders are filed by their x, so they must stand on
 * their own side when they register.
 */
#include "world/cave/cave_helper.h"

#include "common/scene/managers.h"
#include "enemies/portals/bomb.h"
#include "enemies/portals/bombable_portal.h"
#include "enemies/portals/cliff_portal_state.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "platform/stats/stats.h"
#include "realm/clock/dominion_timer.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "soldiers/formation.h"
#include "world/cave/cave_enemy_spawner.h"
#include "world/cave/cave_hider.h"
#include "world/world.h"

REFLECT(CaveHelper, Manager) {
  FIELD(formationPrefab);
  FIELD(formationSpawnerAvoidanceRange);
  FIELD(_cursedCrownPortalsTimer);
}

namespace {

constexpr float CavesForCursedCrown = 2.f;

Stats& Statistics() { return *Managers::Inst()->stats; }

}  // namespace

void CaveHelper::Init() {
  for (const Side side : BothSides) {
    // The reset also wipes thisSide, which has to be set again because the signs and searches of
    // the side depend on it.
    sidedCaveData[side] = {};
    sidedCaveData[side].thisSide = side;
  }
}

bool CaveHelper::EitherSide(FunctionRef<bool(const SidedCaveData&)> test) const {
  return test(sidedCaveData.left) || test(sidedCaveData.right);
}

// The right side is returned without any test, so the caller must still check its state and
// portal.
SidedCaveData& CaveHelper::GetAnyGoodData() {
  return sidedCaveData.left.state && !sidedCaveData.left.IsDestroyed() ? sidedCaveData.left : sidedCaveData.right;
}

// A side without a portal counts as destroyed, so an island with a single cave needs only that one
// to fall.
bool CaveHelper::AreAllCavesDestroyed() const {
  return sidedCaveData.left.IsDestroyed() && sidedCaveData.right.IsDestroyed();
}

bool CaveHelper::IsPositionNearCave(float testPos, float allowance) const {
  return EitherSide([&](const SidedCaveData& cave) {
    return cave.bombablePortal && std::abs(testPos - cave.bombablePortal->x()) < allowance;
  });
}

bool CaveHelper::IsPositionInCave(float xPos) const {
  return EitherSide([&](const SidedCaveData& cave) {
    if (!cave.bombablePortal) return false;
    const float mouth = cave.bombablePortal->x();
    // Inside means beyond the mouth as seen from the centre: with a mouth at 80, 85 is inside and
    // 75 is not; with one at -80, -85 is.
    return mouth > 0.f ? xPos > mouth : xPos < mouth;
  });
}

Ref<BombablePortal> CaveHelper::CurrentlyBombingPortal() const {
  const auto& [left, right] = sidedCaveData;
  if (!left.bombablePortal || !right.bombablePortal)
    return left.bombablePortal ? left.bombablePortal : right.bombablePortal;
  const auto isActive = [](const SidedCaveData& cave) { return cave.state && cave.state->IsActiveState(); };
  // If both assaults are active the left one wins. If neither is, player one's position decides,
  // and an x of 0 counts as right.
  const bool isLeft = isActive(left) || (!isActive(right) && Managers::Inst()->dominion->playerOne->x() < 0.f);
  return (isLeft ? left : right).bombablePortal;
}

std::optional<Side> CaveHelper::GetCurrentlyTraversingSide() const {
  for (const SidedCaveData& cave : sidedCaveData) {
    if (cave.state && cave.state->InCave()) return cave.thisSide;
  }
  return std::nullopt;
}

bool CaveHelper::IsInCave() const {
  // Leans on the order in which CaveState lists its values, as ShouldBlockSaving does; moving a
  // state there changes the answers here.
  return EitherSide([](const SidedCaveData& cave) { return cave.CurrentState() >= CaveState::TraversingCave; });
}

bool CaveHelper::InCaveSequence() const {
  // The exit sequence still counts after _isInCave has been cleared.
  return _isInCave || EitherSide([](const SidedCaveData& cave) { return cave.state && cave.state->InExitSequence(); });
}

bool CaveHelper::ShouldBlockSaving() const {
  return EitherSide([](const SidedCaveData& cave) {
    return cave.CurrentState() >= CaveState::TraversingCave && cave.CurrentState() <= CaveState::RestoreSavedState;
  });
}

void CaveHelper::SetInCave(Side side, bool inCave) {
  SidedCaveData& cave = GetData(side);
  // Walks a copy, so that a hider entering or leaving the list while objects are switched cannot
  // upset the loop. With shouldHide true the object goes off on entry and comes back on leaving;
  // with false it is the other way round.
  for (const Ref<CaveHider>& hider : std::vector(cave.hiders)) hider->object()->SetActive(hider->shouldHide != inCave);
  if (inCave) cave.SortSpawners();
  _isInCave = inCave;
}

void CaveHelper::StateChange(Side side, CaveState oldState, CaveState newState) {
  // A listener may remove itself or others while being told, as CaveCollapseSequence does when
  // disabled, hence the copy and the null test.
  for (const Ref<ICliffPortalStateListener>& listener : std::vector(stateListeners)) {
    if (listener) listener->OnChangeState(side, oldState, newState);
  }
}

// The side's bomb must exist, since the escort appears at its position. The range comes last
// because RefreshFormationRange works on SpawnedFormation.
Ref<Formation> CaveHelper::SpawnFormation(Side side) {
  SidedCaveData& cave = GetData(side);
  cave.SpawnedFormation = Instantiate(formationPrefab, cave.bomb->position(), 0.f, World::Current()->gameLayer);
  cave.SpawnedFormation->SetSide(side);
  cave.SpawnedFormation->StartRecruiting();
  cave.RefreshFormationRange();
  return cave.SpawnedFormation;
}

void CaveHelper::DestroyFormation(Side side) {
  if (const Ref<Formation> escort = GetData(side).SpawnedFormation) escort->DestroyAll();
}

void CaveHelper::OnLoss(bool) {
  for (const SidedCaveData& cave : sidedCaveData) {
    if (cave.state) cave.state->Reset();
    if (cave.bomb) cave.bomb->GetComponent<Persistent>()->DontPersistInstance();
  }
}

void CaveHelper::LoseInCave() {
  const std::optional<Side> side = GetCurrentlyTraversingSide();
  if (!side) return;
  // The side found above has a state for certain, so the dereference holds.
  const CliffPortalState& assault = *GetData(*side).state;
  if (assault.CurrentState() != CaveState::Detonating && !assault.InExitSequence()) Managers::Inst()->game->Lose(true);
}

void CaveHelper::StartCursedCrownTimeWindow() {
  // Counting comes before the test. The first cave raises the count to 1 and starts the timer; a
  // second one in time makes it 2, and no further timer is needed.
  IncrementCliffPortalStat();
  if (Statistics().GetStat(Stat::DestroyedPortalsInTime) >= CavesForCursedCrown) return;
  DominionTimer::CreateInGameTimer(_cursedCrownPortalsTimer, DominionTimerActions::DECREMENT_CLIFF_PORTAL_STAT_ID,
                                   true);
}

void CaveHelper::IncrementCliffPortalStat() {
  if (Statistics().GetStat(Stat::DestroyedPortalsInTime) < CavesForCursedCrown)
    Statistics().Increment(Stat::DestroyedPortalsInTime);
}

void CaveHelper::DecrementCliffPortalStat() {
  const float destroyed = Statistics().GetStat(Stat::DestroyedPortalsInTime);
  // A count of 2 is final: the timer left over from the first cave can no longer lower it.
  if (destroyed > 0.f && destroyed < CavesForCursedCrown) Statistics().Decrement(Stat::DestroyedPortalsInTime);
}

void CaveHelper::RegisterCaveEnemySpawner(Ref<CaveEnemySpawner> spawner) {
  GetData(*spawner).spawnerList.push_back(spawner);
}

void CaveHelper::UnregisterCaveEnemySpawner(Ref<CaveEnemySpawner> spawner) {
  SidedCaveData& cave = GetData(*spawner);
  std::erase(cave.spawnerList, spawner);
  // The next nest may now be another one, so the escort's limit has to be worked out again.
  cave.RefreshFormationRange();
}

void CaveHelper::AddCaveHider(Ref<CaveHider> hider) {
  // Removing first keeps a hider that is added twice from being listed twice.
  RemoveCaveHider(hider);
  SidedCaveData& cave = GetData(SideOf(hider->x()));
  cave.hiders.push_back(hider);
  // Sets the look for a monarch outside. During an assault inside the cave the object stays as it
  // is until the next SetInCave.
  if (!cave.state || !cave.state->InCave()) hider->object()->SetActive(hider->shouldHide);
}

void CaveHelper::RemoveCaveHider(Ref<CaveHider> hider) {
  // Both sides are searched, so a hider that has moved since it was added is still found.
  for (SidedCaveData& cave : sidedCaveData) std::erase(cave.hiders, hider);
}
