/*
 * Keeps a boss's body and condition: its pooled life cycle, armour levels, frost, pushes, the
 * stealer on its back, and its co-op and saved state. Damage does not change the armour at once;
 * it leaves a request that OnUpdate carries out in the next frame from the hit points of that
 * moment. ChangeLevel then sets the looks and the damage values and sends the change on. Since a
 * boss returns to a pool when it dies, OnEnable and OnDisable have to undo what the last life left
 * behind.
 */
#include "enemies/units/boss.h"

#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/mover.h"
#include "enemies/units/crown_stealer.h"
#include "enemies/units/troll.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"
#include "units/projectiles/boulder.h"
#include "world/world.h"

ENUM_NAMES(Boss::State, Chase, Bash, Puke, Throw, ThrowStealer, Retreat);

REFLECT(BossData, EnemyData) {
  FIELD(hasReachedCenter);
  FIELD(level);
  FIELD(stealerPresent);
}

REFLECT(Boss::LevelInfo) {
  FIELD(hitPoints);
  FIELD(hitDamage);
  FIELD(wallHitDamage);
  FIELD(throwForce);
  FIELD(hasMask);
  FIELD(hasGauntlets);
}

REFLECT(Boss, Enemy) {
  FIELD(levelInfos);
  FIELD(walkSpeed);
  FIELD(retreatSpeed);
  FIELD(stunRecoveryTime);
  FIELD(throwForce);
  FIELD(hitDamage);
  FIELD(wallHitDamage);
  FIELD(hitBox);
  FIELD(physicalCollider);
  FIELD(hand);
  FIELD(trollPrefab);
  FIELD(pukePlayerRange);
  FIELD(pukeCooldown);
  FIELD(pukeAmount);
  FIELD(pukeOffset);
  FIELD(crownStealerVisualObject);
  FIELD(crownStealerPrefab);
  FIELD(mask);
  FIELD(maskPosition);
  FIELD(droppableMaskPrefab);
  FIELD(maskThrowForce);
  FIELD(angVelocity);
  FIELD(gauntlet);
  FIELD(gauntletPos1);
  FIELD(gauntletPos2);
  FIELD(gauntletPrefab);
  FIELD(gauntletThrowForce);
  FIELD(gauntletThrowAngVel);
  FIELD(bashCooldown);
  FIELD(pukeButtonHoldDuration);
  FIELD(playerPukeCooldown);
  FIELD(bashLeftSound);
  FIELD(bashRightSound);
  FIELD(throwSound);
  FIELD(pukeSound);
  METHOD(OnAnimBashImpact);
  METHOD(OnAnimBoulderRelease);
  METHOD(InitCrownstealer);
}

namespace {

constexpr float Acceleration = 0.14f;
constexpr float DeathAnimLength = 6.f;
constexpr float FrozenPace = 0.5f;
constexpr float ShedArmourLifetime = 5.f;

// With no range behind, the scanner sees only what lies on the side the boss faces.
Scanner ScanAhead(Ref<SceneObject> boss, LayerMask layers, float range, float rate) {
  Scanner scanner(boss, layers, range, rate, 1.f);
  scanner.rangeBehind = 0.f;
  return scanner;
}

}  // namespace

void Boss::SetUp() {
  _mover->maxAccelerationPerFrame = Acceleration;
  // Rolled once for each boss, so that those in the same wave recover, fly back and walk a little
  // differently.
  _personalStunRecoveryTime = stunRecoveryTime.Random();
  _pushForceMultiplier = Random::Range(1.f, 1.2f);
  _waveTargetOffset = Random::Range(5.f, 10.f);
  _bashScanner =
      ScanAhead(object(), LayerMask::Of({Layers::Obstacles, Layers::Player, Layers::Citizens}), hitBox.xMax(), 3.f);
  _playerScanner = ScanAhead(object(), LayerMask::Of(Layers::Player), pukePlayerRange, 3.f);
  _boulderScanner = ScanAhead(object(), LayerMask::Of(Layers::Projectiles), 1.f, 6.f);
  BuildStateMachine();
}

void Boss::OnEnable() {
  Enemy::OnEnable();
  // HandleOnDeath switched this off, and the same object may come back from the pool.
  physicalCollider->setEnabled(true);
  _hasReachedCenter = false;
  _pukeNow = false;
  _isPuking = false;
  _levelUpdateType = LevelUpdateType::Forced;
  _fsm.GoToState(State::Chase);
  _damageable->OnReceiveDamage.Subscribe(this, &Boss::HandleOnReceiveDamage);
  _damageable->OnDeath.Subscribe(this, &Boss::HandleOnDeath);
  Count(Stat::Bosses, 1);
  FlashSpawn();
}

void Boss::OnRemoteSpawn() {
  Enemy::OnRemoteSpawn();
  _debuffMulitiplayer = 1.f;
}

void Boss::OnDisable() {
  Enemy::OnDisable();
  _damageable->OnReceiveDamage.UnsubscribeAll(this);
  _damageable->OnDeath.UnsubscribeAll(this);
  // The next boss from this pool must carry its stealer again, on the peer as well.
  if (crownStealerVisualObject) {
    ShowStealer(true);
    _resetStealerCall.Send();
  }
  // Refills it to the full points of the lowest level, ready for its next use.
  SetStartingLevel(0);
  Count(Stat::Bosses, -1);
}

void Boss::OnUpdate() {
  // The request is taken and cleared in one step, so each one is carried out once. Reactive lets
  // armour fly off; Forced applies the level even if its number is unchanged.
  if (const LevelUpdateType update = std::exchange(_levelUpdateType, LevelUpdateType::None);
      update != LevelUpdateType::None) {
    ChangeLevel(GetLevelForHitPoints(_damageable->hitPoints()), update == LevelUpdateType::Reactive,
                update == LevelUpdateType::Forced);
  }
  // The level is brought up to date above in either case; a driving player only replaces the
  // decisions below.
  if (ShouldPlayerControl()) return;
  if (!IsDead()) _fsm.Update();
  _fsm.StepCoroutine();
}

// Armour

int Boss::GetLevelForHitPoints(int hitPoints) const {
  const auto match =
      std::ranges::find_if(levelInfos, [&](const LevelInfo& info) { return info.hitPoints >= hitPoints; });
  return std::min(int(match - levelInfos.begin()), int(levelInfos.size()) - 1);
}

// A level beyond the list is held to the last one. The level itself follows in the next OnUpdate.
void Boss::SetStartingLevel(int newLevel) {
  _damageable->initialHitPoints = levelInfos.at(std::min(size_t(newLevel), levelInfos.size() - 1)).hitPoints;
  _damageable->Reset();
  _levelUpdateType = LevelUpdateType::Forced;
}

void Boss::ChangeLevel(int newLevel, bool shouldReact, bool force) {
  // Force is needed after a spawn or a load, when the number may match while sprites and damage
  // values are still unset.
  if (newLevel == level && !force) return;
  _levelChangeCall.Send(newLevel, shouldReact, force);
  const LevelInfo before = CurrentLevel();
  level = newLevel;
  const LevelInfo& now = CurrentLevel();
  if (gauntlet) gauntlet->setEnabled(now.hasGauntlets);
  if (mask) mask->setEnabled(now.hasMask);
  hitDamage = now.hitDamage;
  wallHitDamage = now.wallHitDamage;
  throwForce = now.throwForce;
  if (!shouldReact) return;

  // Only armour that was there before and is gone now falls, so a jump over several levels drops
  // each kind once.
  if (before.hasMask && !now.hasMask) RemoveMask();
  if (before.hasGauntlets && !now.hasGauntlets) RemoveGauntlet();
}

void Boss::RemoveMask() { Shed(droppableMaskPrefab, maskPosition, maskThrowForce, angVelocity); }

void Boss::RemoveGauntlet() {
  for (const Ref<SceneObject>& fist : {gauntletPos1, gauntletPos2}) {
    // Each fist gets its own factor, so the two do not fly as one: a force of 5 sideways becomes
    // 3.75 to 6.25.
    Shed(gauntletPrefab, fist, gauntletThrowForce * Random::Range(0.75f, 1.25f), gauntletThrowAngVel);
  }
}

void Boss::Shed(Ref<Rigidbody> prefab, Ref<SceneObject> from, Vector2 velocity, float spin) {
  const Ref<Rigidbody> piece =
      Pool::SpawnOrInstantiate(prefab, from->position(), 0.f, Managers::Inst()->world->gameLayer);
  piece->setLocalScale(localScale());
  // Only the sideways part is mirrored with the facing; the lift stays upward.
  piece->setVelocity({velocity.x * localScale().x, velocity.y});
  piece->setAngularVelocity(spin);
  Pool::DespawnOrDestroy(piece->object(), ShedArmourLifetime);
}

// What is done to it

void Boss::HandleOnReceiveDamage() {
  // Being hurt makes it want to vomit. The wish outlasts the cooldown, until PukeTrolls clears it.
  _pukeNow = true;
  _levelUpdateType = LevelUpdateType::Reactive;
}

void Boss::HandleOnDeath() {
  _mover->Pause(DeathAnimLength);
  physicalCollider->setEnabled(false);
  // A stealer still on its back gets down when the boss dies. If it was thrown before, this does
  // nothing.
  InitCrownstealer();
  // A boulder in its hand would go with it into its pool, and the next boss from there would come holding it.
  if (_collidingBoulder && _collidingBoulder->parent() == hand) OnAnimBoulderRelease();
  CountDeath();
  Pool::DespawnOrDestroy(object(), DeathAnimLength);
}

void Boss::OnFreeze(float freezeDuration, Color freezeColor) {
  // A multiplier other than 1 means that it is already frozen, so a second frost neither stacks
  // nor extends the first.
  if (_debuffMulitiplayer != 1.f || IsDead() || !activeInHierarchy()) return;
  Enemy::OnFreeze(freezeDuration, freezeColor);
  StartTask(Freeze(freezeDuration, freezeColor));
}

Task Boss::Freeze(float duration, Color color) {
  _debuffMulitiplayer = FrozenPace;
  co_yield Thaw(duration, color, FrozenPace);
  _debuffMulitiplayer = 1.f;
}

void Boss::OnPush(Vector2 velocity) {
  if (IsDead()) return;
  // The mover has to pause, or it would replace the velocity of the push with its own.
  _mover->Pause(_personalStunRecoveryTime);
  _rigidbody->setVelocity(velocity * _pushForceMultiplier);
}

// The stealer on its back

bool Boss::CarriesStealer() const { return crownStealerVisualObject && crownStealerVisualObject->activeSelf(); }

void Boss::ShowStealer(bool shown) {
  if (crownStealerVisualObject) crownStealerVisualObject->SetActive(shown);
}

/// On a client the carried one stays in sight until the host's real one has arrived.
Task Boss::WaitForCrownstealer() {
  if (const Ref<Pool> pool =
          crownStealerPrefab ? Pool::GetPoolFromPrefabAsset(crownStealerPrefab->object()) : nullptr) {
    // Cleared before subscribing, or a stealer from an earlier throw would end the wait at once.
    // Without a pool there is nothing to wait for, and the carried one is just hidden.
    netSpawnedCrownstealer = nullptr;
    pool->onSpawnDelegates.Subscribe(this, &Boss::OnCrownstealerSpawned);
    co_yield Task::Until([this] { return bool(netSpawnedCrownstealer); });
    pool->onSpawnDelegates.UnsubscribeAll(this);
    netSpawnedCrownstealer->setLocalScale(localScale());
  }
  ShowStealer(false);
}

// Co-op and saves

void Boss::RecvLevelChange(int newLevel, bool shouldReact, bool force) {
  // The level comes from the network and is checked against the list before it is used as an
  // index.
  CheckedElement(levelInfos, newLevel);
  ChangeLevel(newLevel, shouldReact, force);
}

void Boss::GetSerializationData() { ByteBuffer::Write(level, CarriesStealer()); }

void Boss::DeserializeFromData() {
  int sentLevel = 0;
  bool carriesStealer = false;
  ByteBuffer::ReadInto(sentLevel, carriesStealer);
  // Forced but without a reaction: a peer that joins late sees the present armour, and no old
  // pieces flying off.
  RecvLevelChange(sentLevel, false, true);
  ShowStealer(carriesStealer);
}

SavedRecord Boss::RetrieveData() { return BossData{BaseData(), _hasReachedCenter, level, CarriesStealer()}; }

void Boss::ApplyData(const SavedRecord& record) {
  const auto data = record.As<BossData>();
  ApplyBaseData(data);
  _levelUpdateType = LevelUpdateType::Forced;  // The level follows the restored hit points.
  _hasReachedCenter = data.hasReachedCenter;
  ShowStealer(data.stealerPresent);
}
