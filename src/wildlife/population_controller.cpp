/*
 * Counts down a slightly varied interval and then compares the living population with a number
 * derived from the region's width and the season. At most one creature is added per check, through
 * Population, which also forgets those that are gone. A surplus is left alone, so a fall in the
 * target density stops new spawns but despawns nothing.
 */
#include "wildlife/population_controller.h"

#include "common/scene/managers.h"
#include "common/units/require.h"
#include "common/units/util.h"
#include "economy/statues/deity.h"
#include "net/network_big_boss.h"
#include "realm/director.h"
#include "saves/campaign_save_data.h"
#include "wildlife/critter.h"
#include "world/biome/biome_holder.h"
#include "world/biome/biome_specific_assets.h"
#include "world/challenge/challenge_data.h"
#include "world/nature/gaps.h"
#include "world/world.h"

REFLECT(PopulationController, Component) {
  FIELD(prefab);
  FIELD(useBiomeCritters);
  FIELD(density);
  FIELD(winterDensityDefault);
  FIELD(winterDensitySpecial);
  FIELD(spawnHeight);
  FIELD(updateInterval);
  FIELD(minimumRegionSize);
  FIELD(randomPositionSpawn);
}

void PopulationController::OnCreate() {
  FollowAuthority();
  _gaps = Require::Component<GAPS>(object());
  const float jitter = Random::Value();
  // A jitter of 0.2 turns an interval of 10 into 9.7 seconds. It is drawn once, so this controller
  // keeps the same rhythm.
  _actualUpdateInterval = updateInterval + jitter - 0.5f;
}

void PopulationController::OnUpdate() {
  // Time does not accumulate while growth is barred, so the countdown resumes where it stopped.
  if (!Population::MayGrow()) return;
  _elapsedTime += Time::deltaTime();
  if (_elapsedTime < _actualUpdateInterval) return;
  // Reset before the region is examined, so a region that is too small waits a whole interval for
  // its next check.
  _elapsedTime = 0.f;

  const Rect region = _gaps->GetRegion();
  if (region.width <= minimumRegionSize) return;
  _hasSpecialSpawnDensityInWinter = CanSpawnWinterCritters();
  if (Managers::Inst()->world->IsWinter()) {
    _targetDensity = _hasSpecialSpawnDensityInWinter ? winterDensitySpecial : winterDensityDefault;
  } else {
    _targetDensity = density;
  }
  // Rounded up: a width of 100 at density 0.027 gives 2.7, hence 3 creatures, and at 0.013 it
  // gives 2. Any positive product therefore asks for at least one.
  const int wanted = static_cast<int>(std::ceil(region.width * _targetDensity));
  if (wanted - PopulationCount() > 0) SpawnCreature(region);
}

bool PopulationController::CanSpawnWinterCritters() {
  const Ref<ChallengeData> challenge = ChallengeData::Current();
  // The challenge option is enough by itself; otherwise the campaign's deity status decides.
  if (challenge && challenge->GetOption(OptionalBehaviours::BerriesSpawnWinterCritters)) return true;
  return CampaignSaveData::GetDeityStatus(Deity::Farmer) == DeityStatus::Activated;
}

void PopulationController::SpawnCreature(const Rect& region) {
  if (!NetworkBigBoss::HasWorldAuth()) return Log::Error("Attempted to control population as client!");
  const float spawnX = randomPositionSpawn ? Random::Range(region.min().x, region.max().x) : localPosition().x;
  const float depth = prefab ? prefab->localPosition().z : 0.f;
  const Ref<SceneObject> chosen = GetPrefabToSpawn();
  if (chosen) _population.Spawn(chosen, {spawnX, spawnHeight, depth}, parent());
}

Ref<SceneObject> PopulationController::GetPrefabToSpawn() const {
  if (!useBiomeCritters) return prefab;
  const Ref<BiomeHolder> holder = BiomeHolder::Inst();
  const Ref<BiomeSpecificAssets> assets = holder ? holder->curBiomeAssets : nullptr;
  // All four seasons must have data, even though one is used, or the plain prefab is spawned
  // instead.
  if (!assets || !assets->springCritterTypes || !assets->summerCritterTypes || !assets->autumnCritterTypes ||
      !assets->winterCritterTypes) {
    Log::Warning("No or Bad Critter Data for this Biome!");
    return prefab;
  }
  // Spring is the starting choice and stays for any season the switch does not name.
  Ref<CritterSeasonTypes> kinds = assets->springCritterTypes;
  switch (Managers::Inst()->director->CurrentSeason()) {
    case Season::Summer: kinds = assets->summerCritterTypes; break;
    case Season::Autumn: kinds = assets->autumnCritterTypes; break;
    case Season::Winter: kinds = assets->winterCritterTypes; break;
    default: break;
  }
  return Util::GetWeightedRandomSceneObject(kinds->prefab, kinds->spawnChance);
}
