/*
 * Drives a nest through its animator. OnUpdate asks the scanner for threats, the plain SpawnEnemy
 * sends the spawn trigger, and the clip calls SpawnEnemycluster, which creates the enemies. Damage
 * feeds the Health parameter, and death ends in Wither, which disables the component. Being
 * enabled thus doubles as being alive: it is what gets saved, and what HandleOnDeath tests.
 */
#include "world/cave/cave_enemy_spawner.h"

#include "common/scene/managers.h"
#include "enemies/enemy.h"
#include "enemies/portals/cliff_portal_state.h"
#include "enemies/portals/portal.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"
#include "world/biome/biome_holder.h"
#include "world/cave/cave_helper.h"
#include "world/world.h"

REFLECT(CaveEnemySpawnerData) { FIELD(IsActive); }

REFLECT(CaveEnemySpawner, Component) {
  FIELD(normalEnemyBlueprint);
  FIELD(clusterSize);
  FIELD(threatRange);
  FIELD(timeBetweenSpawns);
  FIELD(spawningEnabled);
  FIELD(severedLimbAudio);
  FIELD(spawnAudio);
  METHOD(SpawnEnemycluster);
  METHOD(PlaySeveredLimbAudio);
  METHOD(PlaySpawnAudio);
  METHOD(OnDieAnimFinish);
}

namespace {

constexpr int APSpawn = Animator::StringToHash("Spawn");
constexpr int APHealth = Animator::StringToHash("Health");
constexpr int APDeath = Animator::StringToHash("Die");
constexpr int APInactive = Animator::StringToHash("Inactive");

constexpr float ScansPerSecond = 2.f;
constexpr float ScanHeight = 2.f;
constexpr float SpawnSpread = 0.5f;
constexpr float DeadDepth = 1.1f;

}  // namespace

void CaveEnemySpawner::OnCreate() {
  _animSync = GetComponent<AnimationSync>();
  _animator = GetComponent<Animator>();
  _threatScanner = Scanner(object(), LayerMask::Of({"Player", "Citizens"}), threatRange, ScansPerSecond, ScanHeight);
  // Set to the same range as ahead, so that threats count on both sides of the nest.
  _threatScanner.rangeBehind = threatRange;
  _threatScanner.SetTags({"Player", "Knight", "Squire", "Archer"});

  _damageable = GetComponent<Damageable>();
  _damageable->OnDeath.Subscribe(this, &CaveEnemySpawner::HandleOnDeath);
  _damageable->OnReceiveDamage.Subscribe(this, &CaveEnemySpawner::OnDamageUpdate);
  _damageable->OnReceiveRemoteDamage.Subscribe(this, &CaveEnemySpawner::OnDamageUpdate);
}

void CaveEnemySpawner::OnStart() {
  if (Managers::InstExists()) Managers::Inst()->caveHelper->RegisterCaveEnemySpawner(this);
}

// Also runs when the nest dies, since Wither disables the component. The nest leaves the list
// before the assault is told to check its count, so the check comes after the removal.
void CaveEnemySpawner::OnDisable() {
  const Ref<CaveHelper> caves = Managers::InstExists() ? Managers::Inst()->caveHelper : nullptr;
  if (!caves || !caves->activeInHierarchy()) return;
  caves->UnregisterCaveEnemySpawner(this);
  if (const Ref<CliffPortalState> assault = caves->GetData(*this).state) assault->CaveSpawnerCountCheck();
}

void CaveEnemySpawner::OnUpdate() {
  if (_threatScanner.IsAny()) SpawnEnemy();
}

void CaveEnemySpawner::SpawnEnemy() {
  // _timeOfLastSpawn starts at 0, so with the default of 2 s the first trigger comes only once the
  // scene has been loaded for more than 2 s.
  if (Time::timeSinceSceneLoad() <= _timeOfLastSpawn + timeBetweenSpawns) return;
  _animSync->SetAndSendAnimationTrigger(_animator, APSpawn);
  _timeOfLastSpawn = Time::timeSinceSceneLoad();
}

void CaveEnemySpawner::SpawnEnemycluster() {
  const DifficultyData& difficulty =
      BiomeHolder::Inst()->difficultyLevels.at(CampaignSaveData::current()->difficultyLevel);
  // The multiplier acts before the rounding: a draw of 5 at a multiplier of 1.5 gives 7.5, hence 8
  // enemies.
  const int count =
      Mathf::RoundToInt(float(Random::Range(clusterSize.min, clusterSize.max)) * difficulty.portalDefenseMultiplier);
  for (int i = 0; i < count; ++i) SpawnEnemy(normalEnemyBlueprint);
}

void CaveEnemySpawner::SpawnEnemy(const EnemyBlueprint& blueprint) {
  // The clip may play on a peer without world authority too, and its call then ends here without
  // creating anything.
  if (!spawningEnabled || !NetworkBigBoss::HasWorldAuth() || !Managers::Inst()->dominion->SpawningEnabled() ||
      Portal::DebugDisableSpawns)
    return;
  const Ref<Enemy> enemy =
      blueprint.Instantiate({x() + Random::Range(-SpawnSpread, SpawnSpread), World::GroundLevelHeight, 0.f});
  if (enemy) enemy->object()->SetParent(parent());
}

void CaveEnemySpawner::PlaySeveredLimbAudio() { severedLimbAudio->Play(position()); }

void CaveEnemySpawner::PlaySpawnAudio() { spawnAudio->Play(position()); }

void CaveEnemySpawner::OnDamageUpdate() {
  // The casts keep the quotient a fraction: 30 of 40 hit points give 0.75.
  _animator->SetFloat(APHealth, float(_damageable->hitPoints()) / float(_damageable->initialHitPoints));
}

void CaveEnemySpawner::HandleOnDeath() {
  // A withered nest is disabled, so a second report of the same death, by damage or through
  // SetAnimation, stops here.
  if (!enabled()) return;
  _animator->SetFloat(APHealth, 0.f);
  _animSync->SetAndSendAnimationTrigger(_animator, APDeath);
  Log::Info("[CAVE] Spawner destroyed");
  Wither();
}

// Shared by a death in play and the loading of a dead nest. The object itself stays in the scene;
// only its collider and this component are switched off, which also ends the scanning in OnUpdate.
void CaveEnemySpawner::Wither() {
  GetComponent<Collider>()->setEnabled(false);
  setZ(DeadDepth);
  setEnabled(false);
}

void CaveEnemySpawner::SetAnimation(int animCode) {
  // Both triggers are cleared first, so that one still pending cannot fire beside the new one.
  _animator->ResetTrigger(APSpawn);
  _animator->ResetTrigger(APDeath);
  if (animCode == APSpawn) _animator->SetTrigger(APSpawn);
  // Death takes the full path, so that the nest withers here as well instead of just playing the
  // clip.
  if (animCode == APDeath) HandleOnDeath();
}

SavedRecord CaveEnemySpawner::RetrieveData() { return CaveEnemySpawnerData{enabled()}; }

void CaveEnemySpawner::ApplyData(const SavedRecord& record) {
  if (record.As<CaveEnemySpawnerData>().IsActive) return;
  // A nest saved as dead gets the Inactive flag and not the death trigger, as its death is already
  // past.
  _animator->SetBool(APInactive, true);
  Wither();
}
