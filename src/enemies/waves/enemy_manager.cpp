/*
 * Keeps the register of enemies that are out, turns a wave's curves into spawn orders and hands
 * these to a portal. A wave is sized by GetEnemies, placed by SpawnWave and made known by
 * AnnounceWave, which may also start a red moon. Each update with authority runs the retaliation
 * countdown, then the wave centres, the danger check when it is due, and last the decision to stop
 * the clock, which relies on the danger found before it. The wave id ties the enemies of one wave
 * together, and is saved along with the retaliation queue and the flags of the night.
 */
#include "enemies/waves/enemy_manager.h"

#include "common/scene/managers.h"
#include "enemies/portals/portal.h"
#include "enemies/units/boss.h"
#include "enemies/units/squid.h"
#include "enemies/units/troll.h"
#include "enemies/waves/wave.h"
#include "net/network_big_boss.h"
#include "net/static_calls.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "services/audio/audio_manager.h"
#include "world/biome/biome_holder.h"

REFLECT(EnemyManagerData) {
  FIELD(numRetaliationWavesSpawned);
  FIELD(retaliationsQueued);
  FIELD(retaliationCountdown);
  FIELD(nextWaveID);
  FIELD(isEndlessNight);
  FIELD(isRedMoon);
  FIELD(isDarkness);
}

REFLECT(EnemyManager, Manager) {
  FIELD(trollPrefab);
  FIELD(squidPrefab);
  FIELD(bossPrefab);
  FIELD(bossWithStealerPrefab);
  FIELD(stealerPrefab);
  FIELD(crusherPrefab);
  FIELD(debugWave);
  FIELD(retaliationDelayHours);
  FIELD(safeBorderDistance);
  FIELD(dangerCheckCooldown);
  FIELD(enemiesSpawnedSound);
  FIELD(crownstealerSpawnedSound);
}

namespace {

// In seconds, as it is counted down by the frame time.
constexpr float WavePositionInterval = 3.f;
/// For a wave of nothing that the clock knows a speed for.
constexpr float DefaultWaveSpeed = 5.f;

/// The kinds of a wave, in the order in which they are counted.
constexpr std::array<std::pair<EnemyType, Curve Wave::*>, 9> Kinds{{
    {EnemyType::TrollWeak, &Wave::numTrolls},
    {EnemyType::ToughTroll, &Wave::numToughTrolls},
    {EnemyType::Squid, &Wave::numSquids},
    {EnemyType::Boss, &Wave::numBosses},
    {EnemyType::GauntletBoss, &Wave::numGauntletBosses},
    {EnemyType::KillerBoss, &Wave::numKillerBosses},
    {EnemyType::BossWithStealer, &Wave::numBossWithStealers},
    {EnemyType::Crusher, &Wave::numCrushers},
    {EnemyType::Stealer, &Wave::numStealers},
}};

// Looked up on each call, so retaliation and defence waves read the campaign's present difficulty,
// while difficultyMultiplier is copied once in OnCreate.
const DifficultyData& CampaignDifficulty() {
  return BiomeHolder::Inst()->difficultyLevels.at(CampaignSaveData::current()->difficultyLevel);
}

}  // namespace

// InitNightEvents loads the skies that darkness and the red moon fade in, so this has to run
// before ApplyData or a wave starts either of them.
void EnemyManager::Init() {
  StaticCalls::CrownstealerSpawn.Register(this, &EnemyManager::RecvCrownstealerSpawn);
  Managers::Inst()->director->OnDayFlip.Subscribe(this, &EnemyManager::OnDayFlip);
  InitNightEvents();
}

void EnemyManager::OnCreate() { difficultyMultiplier = CampaignDifficulty().difficultyMultiplier; }

void EnemyManager::OnUpdate() {
  if (!HasAuth()) return;
  UpdateRetaliation();

  // The countdown starts at zero, so the first update measures the waves at once. Between two
  // measurements an enemy keeps its last centre, however far it has walked.
  if (_updateWavePositionCountdown <= 0.f) {
    UpdateWavePositions();
    _updateWavePositionCountdown = WavePositionInterval;
  } else {
    _updateWavePositionCountdown -= Time::deltaTime();
  }

  const Ref<Director> director = Managers::Inst()->director;
  // A clock that goes is not stood by danger, whoever set it going: the way out of a cave, a hint, a new reign. Left
  // set, the mark would have the danger check set going a clock that the cave stands later on.
  if (director->clockSpeedModifier != 0.f) _hasStoppedTheClock = false;
  if (Time::time() > nextCheckDangerTime) CheckDanger();
  // False while the clock already stands, so the event is not raised again in every frame of a
  // stop.
  if (ShouldPauseTime(director->currentTime(), director->pauseRedMoonAt)) {
    _hasStoppedTheClock = true;
    OnPauseTime();
  }
}

// Today's counts move over and a zeroed table takes their place.
void EnemyManager::OnDayFlip() { spawnedYesterday = std::exchange(spawnedToday, {}); }

// The enemies that are out

void EnemyManager::AddEnemy(Ref<Enemy> enemy) {
  // A newcomer counts as danger at once, since the next check may be dangerCheckCooldown seconds
  // away. That check then judges it by its place and behaviour.
  _enemies.insert(enemy);
  if (enemy->fightsAlone) _independentEnemies.insert(enemy);
  _enemiesAttacking = true;
}

// The danger mark is left alone here: after the last attacker is gone, the realm stays dangerous
// until the next CheckDanger.
void EnemyManager::RemoveEnemy(Ref<Enemy> enemy) {
  _enemies.erase(enemy);
  _independentEnemies.erase(enemy);
}

// Reaches only those out now. CheckDanger no longer counts them as attackers, but queued
// retaliations stay queued and still mean danger.
void EnemyManager::Retreat() {
  for (const Ref<Enemy>& enemy : _enemies) enemy->shouldRetreat = true;
}

// The centre is the middle between a wave's outermost members, not their average: enemies at 10,
// 14 and 30 get centre 20, and distances of 10, 6 and -10. It takes two passes, as the extent is
// known only after every member has been seen.
void EnemyManager::UpdateWavePositions() {
  std::unordered_map<uint32_t, FloatRange> extents;
  for (const Ref<Enemy>& enemy : _enemies) {
    if (enemy->waveType == WaveType::None || !enemy->usedForWaveSize) continue;
    // The first member seeds the range with its own position; a range starting at zero would
    // stretch the wave to the origin. For later members try_emplace returns the range already
    // there.
    FloatRange& extent = extents.try_emplace(enemy->waveID, FloatRange{enemy->x(), enemy->x()}).first->second;
    extent = {std::min(extent.min, enemy->x()), std::max(extent.max, enemy->x())};
  }

  for (const Ref<Enemy>& enemy : _enemies) {
    if (enemy->waveType == WaveType::None) continue;
    const auto extent = extents.find(enemy->waveID);
    // Happens when no member of the wave is used for its size. Such enemies keep the centre they
    // had.
    if (extent == extents.end()) {
      Log::Error("Enemy '{0}' of wave {1} does not have a wave mid assigned!", enemy->name(), enemy->waveID);
      continue;
    }
    enemy->WaveCenter = (extent->second.min + extent->second.max) / 2.f;
    enemy->distanceFromWaveCenter = enemy->WaveCenter - enemy->x();
  }
}

// Sizing and sending waves

Ref<Enemy> EnemyManager::GetPrefab(EnemyType enemyType) const {
  // Kinds that share a template are told apart afterwards, in EnemyBlueprint::Instantiate.
  switch (enemyType) {
    case EnemyType::TrollWeak:
    case EnemyType::TrollMedium:
    case EnemyType::ToughTroll: return trollPrefab;
    case EnemyType::Squid: return squidPrefab;
    case EnemyType::Boss:
    case EnemyType::KillerBoss:
    case EnemyType::GauntletBoss: return bossPrefab;
    case EnemyType::BossWithStealer: return bossWithStealerPrefab;
    case EnemyType::Stealer: return stealerPrefab;
    case EnemyType::Crusher: return crusherPrefab;
    case EnemyType::Ogre: break;
  }
  Log::Warning("Unknown Enemy Type: {0}", int(enemyType));
  return nullptr;
}

// Only ordinary waves take the campaign's general multiplier and the ramp-up by day. A wave marked
// both as retaliation and as defence counts as retaliation, which is tested first.
float EnemyManager::MultiplierFor(const Wave& wave, int multiplierDay) const {
  if (wave.retaliationWave) return CampaignDifficulty().retaliationMultiplier;
  if (wave.defenseWave) return CampaignDifficulty().portalDefenseMultiplier;
  return difficultyMultiplier * Managers::Inst()->director->GetWaveRampupMultiplier(multiplierDay);
}

// Orders carry the present wave id, but only SpawnWave moves it on, so calling this just to learn
// a wave's size changes nothing.
std::vector<EnemyBlueprint> EnemyManager::GetEnemies(Ref<Wave> wave, int targetDay, int multiplierDay,
                                                     int daysOnCurrentIsland) const {
  const float multiplier = MultiplierFor(*wave, multiplierDay);
  std::vector<EnemyBlueprint> enemies;
  for (const auto& [kind, curve] : Kinds) {
    // Stealers grow with the days spent on this island, the other kinds with targetDay.
    AddEnemies(kind, (*wave).*curve, kind == EnemyType::Stealer ? daysOnCurrentIsland : targetDay, multiplier, enemies);
  }
  // The wave's kind, and with it the dawn retreat that only a regular wave keeps.
  for (EnemyBlueprint& blueprint : enemies) {
    blueprint.waveType = wave->type();
    blueprint.trollRetreatAtDawn = wave->type() == WaveType::Regular;
  }
  return enemies;
}

void EnemyManager::AddEnemies(EnemyType type, const Curve& curve, int targetDay, float multiplier,
                              std::vector<EnemyBlueprint>& list) const {
  // With a multiplier of 0.5, a curve value of 5 gives 2.5 and so 2 enemies, while 7 gives 3.5 and
  // so 4.
  const int count = Mathf::RoundToInt(curve.Evaluate(float(targetDay)) * multiplier);
  // Also stops a negative count, which the cast to size_t below would turn into a huge one.
  if (count < 1) return;
  // The retreat flag and wave type are placeholders that GetEnemies overwrites once all kinds are
  // listed.
  list.insert(list.end(), size_t(count), EnemyBlueprint{type, true, _nextWaveID, WaveType::None});
}

bool EnemyManager::SpawnWave(Ref<Wave> wave, int targetDay, int multiplierDay, int daysOnCurrentIsland, Side side) {
  const std::vector<EnemyBlueprint> enemies = GetEnemies(wave, targetDay, multiplierDay, daysOnCurrentIsland);
  // Moved on after the orders have taken the id, and even if the wave cannot be sent, so a failed
  // wave's number is not used again.
  ++_nextWaveID;

  const Ref<Managers> managers = Managers::Inst();
  const Ref<Portal> portal = managers->dominion->ClosestSpawner(side, true);
  if (!portal || !portal->canSpawnWave() || !managers->dominion->SpawningEnabled()) {
    // A red moon does not outlast a boss wave that could not be sent.
    if (wave->bossWave && isRedMoon) {
      ClearRedMoon();
      managers->audioManager->QueueTrack(nullptr);
      managers->audioManager->FadeCurrentTrack();
    }
    return false;
  }

  OnEnemiesSpawned(portal);
  portal->SpawnEnemies(enemies, true);
  AnnounceWave(*wave, enemies);
  return true;
}

void EnemyManager::AnnounceWave(const Wave& wave, const std::vector<EnemyBlueprint>& enemies) {
  // Looks at the sized orders rather than the curve, so a stealer share that rounded down to
  // nothing makes no sound.
  if (crownstealerSpawnedSound &&
      std::ranges::find(enemies, EnemyType::Stealer, &EnemyBlueprint::type) != enemies.end()) {
    crownstealerSpawnedSound->Play();
    if (NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp()) StaticCalls::CrownstealerSpawn.Send();
  }
  if ((wave.bossWave || wave.retaliationWave) && enemiesSpawnedSound) enemiesSpawnedSound->Play();
  if (wave.bossWave) StartRedMoon();
}

void EnemyManager::RecvCrownstealerSpawn() {
  if (crownstealerSpawnedSound) crownstealerSpawnedSound->Play();
}

void EnemyManager::OpenPortal(Side side) {
  if (const Ref<Portal> portal = Managers::Inst()->dominion->ClosestSpawner(side, false)) portal->Open(true);
}

// With both sides chosen, SpawnWave runs twice: each side gets the full wave under its own id, not
// half of it. Otherwise one draw before the loop settles the single side.
void EnemyManager::SpawnWaveImmediate(Ref<Wave> wave) {
  const Ref<Director> director = Managers::Inst()->director;
  // A wave for both sides needs no draw.
  const std::optional<Side> chosen =
      wave->spawnOnBothSides ? std::nullopt : std::optional(Random::Value() < 0.5f ? Side::Left : Side::Right);
  for (const Side side : BothSides) {
    if (chosen && side != *chosen) continue;
    SpawnWave(wave, director->CurrentDayForSpawning(), director->CurrentDaysSinceFirstLandingThisReign(),
              director->CurrentIslandDays(), side);
  }
}

// Before the castle stands there is no border to reach, so the campfire is the goal. At a distance
// of 300, a speed of 5 and 30 seconds to the game hour, the way takes 60 seconds, or 2 hours.
float EnemyManager::GetWaveTravelTime(Ref<Wave> wave, float spawnPosition, int targetDay) const {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  const float goal = dominion->castleBuilt ? dominion->GetBorderSide(dominion->GetBorderSideForPosition(spawnPosition))
                                           : dominion->campfirePosition;
  return std::abs(goal - spawnPosition) / GetSlowestInWave(wave, targetDay) /
         Managers::Inst()->director->secondsPerInGameHour;
}

float EnemyManager::GetSlowestInWave(Ref<Wave> wave, int targetDay) const {
  // Reads the bare curve, without the wave's multiplier.
  const auto has = [&](const Curve& kind) { return kind.Evaluate(float(targetDay + 1)) >= 1.f; };
  float speed = DefaultWaveSpeed;
  // Trolls replace the default speed outright, even if they are faster, whereas bosses and squids
  // can only lower it. Without trolls, a boss walking at 2 gives the smaller of 5 and 4, so 4.
  if (has(wave->numTrolls) || has(wave->numToughTrolls)) speed = trollPrefab.As<Troll>()->walkSpeed;
  if (has(wave->numBosses) || has(wave->numKillerBosses))
    speed = std::min(speed, 2.f * bossPrefab.As<Boss>()->walkSpeed);
  if (has(wave->numSquids)) speed = std::min(speed, squidPrefab.As<Squid>()->waveCatchupMoveSpeed);
  return speed;
}

// Saves

SavedRecord EnemyManager::RetrieveData() {
  // Filled by position, so the order must match the fields of EnemyManagerData. The side planned
  // for the next retaliation is not saved; SpawnRetaliation draws one after a load.
  return EnemyManagerData{_numRetaliationWavesSpawned,
                          _retaliationsQueued,
                          _retaliationCountdown,
                          _nextWaveID,
                          isEndlessNight,
                          isRedMoon,
                          isDarkness};
}

void EnemyManager::ApplyData(const SavedRecord& record) {
  const auto data = record.As<EnemyManagerData>();
  _numRetaliationWavesSpawned = data.numRetaliationWavesSpawned;
  _retaliationsQueued = data.retaliationsQueued;
  _retaliationCountdown = data.retaliationCountdown;
  _nextWaveID = data.nextWaveID;
  // The endless night fell on the reign that let the island's hourglass run out; an heir comes back by day, and the
  // hourglass is turned over for him (see TimeStatue::ApplyData). Its queued waves and its darkness end with it.
  if (data.isEndlessNight && CampaignSaveData::IsLoadedIslandOfLostReign()) {
    // With the queue empty, the restored countdown stands idle until a new retaliation is planned.
    _retaliationsQueued = 0;
    if (data.isRedMoon) StartRedMoon();
    return;
  }
  isEndlessNight = data.isEndlessNight;
  // The flags of the red moon and the darkness are not copied over: the functions that start them
  // set the flag, bring back the sky and tell the client.
  if (data.isRedMoon) StartRedMoon();
  if (data.isDarkness) StartDarkness();
}
