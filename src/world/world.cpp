/*
 * Keeps the state that the whole island shares: wind, season, snowfall, foliage, grass and time
 * scale. Init registers the network handlers, OnLevelLoaded measures the ground and settles the
 * season before forests and grass are made, and OnUpdate then advances wind, season, snow and
 * foliage in that order. The side with authority chooses wind targets and does the seasonal work;
 * the other receives the target and eases its own wind towards it. Seasons are asked of the
 * Director each frame, and saves hold the level seed, the name counter and the boar flag.
 */
#include "world/world.h"

#include "citizens/character.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/require.h"
#include "common/units/util.h"
#include "economy/wilds/payable_bush.h"
#include "enemies/enemy.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/shader.h"
#include "flow/game.h"
#include "flow/program_director.h"
#include "net/network_big_boss.h"
#include "net/static_calls.h"
#include "presentation/blend/blender.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "world/level/level.h"
#include "world/level/level_config.h"
#include "world/nature/foliage.h"
#include "world/nature/forest.h"
#include "world/nature/grass.h"

REFLECT(WorldData) {
  FIELD(season);
  FIELD(seasonTarget);
  FIELD(cachedSeed);
  FIELD(nextSpawnPostfix);
  FIELD(hasSpawnedBoarThisSeason);
}

REFLECT(World, Manager) {
  FIELD(seasonSpawnPercent);
  FIELD(windChangeCooldown);
  FIELD(thicketSpacing);
  FIELD(forestPrefab);
  FIELD(snowUpdateCooldown);
  FIELD(_berryBushPrefab);
  FIELD(_berryBushSpawnSeconds);
  FIELD(_berryBushMinSpacing);
  FIELD(_berryBushTargetFarms);
  FIELD(_berryBushMaxDist);
  FIELD(_berryBushMaxCount);
  FIELD(boarSpawnGroupPrefab);
}

namespace {

const PropertyId WindId("_Wind");

constexpr float WindScale = 0.2f;
constexpr float WindScrollSpeedMultiplier = 1.2f;
constexpr float WindChangePerSecond = 0.05f;
constexpr float StrongWindChance = 0.8f;
constexpr float Breeze = 0.2f;
constexpr float CappedGustFactor = 1.5f;

constexpr float LeastSettlingSnowfall = 0.2f;
constexpr size_t FoliageUpdatesPerFrame = 10;
constexpr float FallenThroughY = -100.f;

void PutBackOnGround(SceneObject& object) {
  object.setPosition({0.f, World::GroundLevelHeight + 1.f, object.z()});
  if (const auto body = object.GetComponent<Rigidbody>()) body->Halt();
  if (object.GetComponent<Enemy>()) {
    Log::Info("Fixing fallen through object {0} by despawning it", object.name());
    Pool::Despawn(&object);
  } else {
    Log::Info("Fixing fallen through object {0} by moving it to origin above ground level", object.name());
  }
}

}  // namespace

Ref<World> World::Current() { return Managers::InstExists() ? Managers::Inst()->world : nullptr; }

void World::Init() {
  // UpdateSeasons only walks entries that already exist, so each season needs one here; with an
  // empty map it would report Winter for good.
  for (const Season season : {Season::Summer, Season::Autumn, Season::Winter, Season::Spring}) {
    seasonTransitionPercentages[season] = 0.f;
  }
  gameLayer = Require::UniqueSceneObjectWithTag("GameLayer");
  StaticCalls::WindTarget.Register(this, &World::RecvWindTarget);
  StaticCalls::Timescale.Register(this, &World::RecvTimescale);
  StaticCalls::SpawnBoarBush.Register(this, &World::RecvSpawnBoarBush);
  _forceUpdateFoliage = true;
  // Starting with a full timer lets the first settling snowfall act without waiting out the
  // cooldown.
  _snowUpdateTimer = snowUpdateCooldown;
}

void World::OnLevelLoaded() {
  seasonChangeDays = Managers::Inst()->game->currentLevelConfig->seasonChangeDays;
  MeasureBounds();
  // The season must be current before the winter test below decides whether grass expands.
  UpdateSeasons();
  GenerateForests();
  if (!IsWinter() && HasAuth()) ExpandGrass();
  _forceUpdateFoliage = true;
  if (ProgramDirector::IsHost()) RepairFallenObjects();
}

void World::MeasureBounds() {
  const Ref<SceneObject> ground = Scenes::FindWithTag("Ground");
  // Ground 200 wide and centred on x 0, with a margin of 5, would give bounds from -95 to 95.
  const float reach = ground->GetComponent<BoxCollider>()->size().x / 2.f - WorldBoundsMargin;
  worldBounds = {ground->x() - reach, ground->x() + reach};
}

void World::OnUpdate() {
  UpdateWind();
  UpdateSeasons();
  UpdateSnowing();
  UpdateFoliage();
  if (!HasAuth()) return;
  IsWinter() ? UpdateWinter() : ClearWinterAway();
}

float World::Gust(float x) const { return Mathf::PerlinNoise(x * WindScale + _windOffset, 0.f); }

// A gust of 0.5 gives 0.75 of the wind, and from two thirds upwards the full wind. The cap applies
// to the factor alone, so the wind keeps its sign.
float World::WindSpeedCapped(float x) const { return _wind * std::min(Gust(x) * CappedGustFactor, 1.f); }

void World::UpdateWind() {
  // At 0.05 a second, going from calm to full wind takes 20 seconds.
  _wind = Mathf::MoveTowards(_wind, _windTarget, WindChangePerSecond * Time::deltaTime());
  Shader::SetGlobalFloat(WindId, _wind);
  // Lowering the offset moves the noise towards positive x while the wind is positive, so gusts
  // travel with the wind and turn round when it does.
  _windOffset -= Time::deltaTime() * _wind * WindScrollSpeedMultiplier;
  if (!HasAuth()) return;
  if (_windChangeTimer > 0.f) {
    _windChangeTimer -= Time::deltaTime();
  } else {
    ChooseWindTarget();
  }
}

// Four times in five the target lies between -1 and 1, otherwise between -0.2 and 0.2. A cooldown
// of 10 seconds lasts 10 to 15.
void World::ChooseWindTarget() {
  const float strongest = Random::Value() < StrongWindChance ? 1.f : Breeze;
  _windTarget = Random::Range(-strongest, strongest);
  _windChangeTimer = windChangeCooldown * Random::Range(1.f, 1.5f);
  if (!NetworkBigBoss::IsOnline() || !NetworkBigBoss::HasClientCaughtUp()) return;
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(_windTarget);
  StaticCalls::WindTarget.SendWritten();
}

void World::RecvWindTarget() {
  constexpr int expected = ByteBuffer::GetSize<float>();
  // With fewer bytes than a float nothing is read, and the previous target stands.
  if (const int received = ByteBuffer::PollDataAvailableLength(); received < expected) {
    return Log::Error("Incorrect data signature for StaticRPC 'RecvWindTarget': Expected {0} bytes, but received {1}",
                      expected, received);
  }
  _windTarget = ByteBuffer::ReadFloat();
}

float World::GetSeasonValue(Season season) const {
  const float* value = seasonTransitionPercentages.Find(season);
  return value ? *value : 0.f;
}

void World::UpdateSeasons() {
  Director& director = *Managers::Inst()->director;
  float highest = 0.f;
  currentSeason = Season::Winter;
  for (auto& [season, value] : seasonTransitionPercentages) {
    value = director.GetSeasonTransitionPercentage(season);
    // The largest share wins: Autumn at 0.3 and Winter at 0.7 give Winter. On a tie the season
    // visited first stays, and if all are 0 the Winter set above remains.
    if (value <= highest) continue;
    highest = value;
    currentSeason = season;
  }
}

void World::UpdateSnowing() {
  if (Blender::StateFor(0).snow.value <= LeastSettlingSnowfall) return;
  _snowUpdateTimer += Time::deltaTime();
  // The timer is not reset while the next day belongs to another season, so once it is full,
  // OnStartedSnowing runs in the first snowy frame that leads into winter.
  if (_snowUpdateTimer < snowUpdateCooldown || Managers::Inst()->director->GetNextDaySeason() != Season::Winter) return;
  OnStartedSnowing();
  _snowUpdateTimer = 0.f;
}

void World::UpdateFoliage() {
  if (_foliage.empty()) return;
  // The empty check comes first, so a forced update asked for before there is any foliage stays
  // pending until some exists.
  if (std::exchange(_forceUpdateFoliage, false)) return ForceUpdateAllFoliage();
  for (size_t i = 0; i < FoliageUpdatesPerFrame && !_foliage.empty(); ++i) {
    // Ten updates a frame take 30 frames to go round 300 plants. The size is read again at each
    // step, so the index stays valid if an update shortens the list.
    _foliageUpdateIdx = (_foliageUpdateIdx + 1) % _foliage.size();
    _foliage[_foliageUpdateIdx]->UpdateColorAndVisibility();
  }
}

void World::ForceUpdateAllFoliage() {
  // Looping over a copy keeps the iteration valid if an update adds or removes foliage.
  for (const Ref<Foliage>& foliage : std::vector(_foliage)) foliage->UpdateColorAndVisibility();
}

Ref<Grass> World::GetClosestGrass(float x, int minStage, float minDistance) const {
  return Util::FindClosest(
      x, _grass, [minStage](const Ref<Grass>& grass) { return grass->stage() >= minStage; }, minDistance);
}

bool World::CanSpawnThicket(Ref<Grass> grass) const {
  const float x = grass->x();
  if (!HasAuth() || Managers::Inst()->dominion->IsWithinWalls(x)) return false;
  // With a spacing of 5, a thicket 4 away blocks this one and a thicket exactly 5 away does not.
  // Null entries and the grass itself are passed over.
  return std::ranges::none_of(_grassWithThicket, [&](const Ref<Grass>& other) {
    return other && other != grass && std::abs(other->x() - x) < thicketSpacing;
  });
}

void World::ExpandGrass() {
  // The copy limits the pass to grass present at the start, even if expanding adds more.
  for (const Ref<Grass>& grass : std::vector(_grass.items())) grass->ExpandToEdge();
}

void World::FlushGrass() {
  // The member list is emptied before anything is destroyed, so changes made to it meanwhile
  // cannot disturb this loop.
  for (const Ref<Foliage>& foliage : std::exchange(_foliage, {})) {
    if (foliage) Destroy(foliage->object());
  }
  for (const Ref<Grass>& grass : std::exchange(_grass, {})) {
    if (grass) Destroy(grass->object());
  }
}

void World::ImproveCharacterNameReadability(Ref<SceneObject> character) {
  // A closing bracket marks a name that already has its suffix, so a second call does not add
  // another.
  if (!character->GetComponent<Character>() || character->name().ends_with(']')) return;
  // The counter is written in hexadecimal, so 26 turns "Archer" into "Archer [1A]". It is saved,
  // so numbering continues after a load.
  character->setName(Format("{0} [{1:X}]", character->name(), _nextSpawnPostfix++));
}

void World::SetTimeScale(float timeScale, bool local) {
  Time::setTimeScale(timeScale);
  // A local change stays on this machine; otherwise the side with authority passes it on.
  if (!local && HasAuth()) SendTimescale();
}

void World::SendTimescale() const { StaticCalls::Timescale.Send(Time::timeScale()); }

void World::RecvTimescale(float timeScale) {
  // The side with authority ignores the message, as its own scale is the one that counts.
  if (!HasAuth()) Time::setTimeScale(timeScale);
}

// Each child of the game layer and all below it, breadth first; below a repaired object nothing more is looked at.
bool World::RepairFallenSubtree(Ref<SceneObject> root) {
  bool repaired = false;
  std::deque<Ref<SceneObject>> waiting{root};
  for (; !waiting.empty(); waiting.pop_front()) {
    const Ref<SceneObject> next = waiting.front();
    if (!next) continue;
    // Only objects above the limit have their children queued, so the search goes down level by
    // level until it meets a fallen one.
    if (next->y() < FallenThroughY) {
      PutBackOnGround(*next);
      repaired = true;
    } else {
      waiting.insert(waiting.end(), next->children().begin(), next->children().end());
    }
  }
  return repaired;
}

void World::RepairFallenObjects() {
  // An object moved back up passes the second look, which then goes on to the children that the
  // first look left out.
  for (size_t index = 0; index < gameLayer->children().size();) {
    // A despawned object leaves the list, so the same place is looked at again after a repair.
    if (!RepairFallenSubtree(gameLayer->children()[index])) ++index;
  }
}

SavedRecord World::RetrieveData() {
  // The season fields keep their defaults, since UpdateSeasons works the season out again.
  return WorldData{.cachedSeed = Managers::Inst()->level()->cachedCurrentLevelSeed(),
                   .nextSpawnPostfix = _nextSpawnPostfix,
                   .hasSpawnedBoarThisSeason = hasSpawnedBoarThisSeason};
}

void World::ApplyData(const SavedRecord& record) {
  const auto data = record.As<WorldData>();
  deserializeWorldSeedHack = data.cachedSeed;
  // The saved seed replaces the level's cached one, which is also where RetrieveData reads it
  // from.
  Managers::Inst()->level()->OverwriteCachedLevelSeed(deserializeWorldSeedHack);
  _nextSpawnPostfix = data.nextSpawnPostfix;
  hasSpawnedBoarThisSeason = data.hasSpawnedBoarThisSeason;
}
