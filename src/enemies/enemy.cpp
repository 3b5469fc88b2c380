/*
 * Keeps the state that enemies share through their lives: OnCreate caches components once,
 * OnEnable joins the enemy manager with fresh wave state, and OnDisable leaves it. Because units
 * go back to a pool, whatever one life changed, such as colour, animator speed or fire
 * vulnerability, is reset at the next spawn. Freezes and a monarch's takeover travel through host
 * calls, whose receivers act on them. Saved state passes through BaseData and ApplyBaseData, and
 * the latter can schedule a despawn.
 */
#include "enemies/enemy.h"

#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/mover.h"
#include "enemies/waves/enemy_manager.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "monarch/player_camera.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "units/damageable.h"
#include "units/fire/ignitable.h"

REFLECT(EnemyData) {
  FIELD(isAttacking);
  FIELD(shouldRetreat);
  FIELD(waveID);
  FIELD(waveType);
  FIELD(despawnOnLoad);
}

REFLECT(Enemy, Component) {
  FIELD(spawnOverlayColor);
  FIELD(retreatAtDawn);
  FIELD(usedForWaveSize);
  FIELD(fightsAlone);
}

namespace {

/// This far behind its wave a unit goes at double speed.
constexpr float FullCatchUpLag = 5.f;
constexpr float SpawnFlashTime = 0.8f;

// Guards the receivers below: an id other than 0 or 1 throws before it is used to look up a player
// or a camera.
void CheckPlayerId(int playerId) {
  if (playerId != 0 && playerId != 1) throw BadMessage("There are only two monarchs");
}

}  // namespace

void Enemy::OnCreate() {
  _animator = GetComponent<Animator>();
  _animSync = GetComponent<AnimationSync>();
  _damageable = GetComponent<Damageable>();
  _mover = GetComponent<Mover>();
  _rigidbody = GetComponent<Rigidbody>();
  _spriteRenderer = GetComponent<SpriteRenderer>();
  _spriteFX = GetComponent<SpriteRendererFX>();
  // Taken before SetUp and before any frost; spawning and thawing both return to this colour.
  _defaultColor = _spriteRenderer->color;
  SetUp();
  FollowAuthority();
}

void Enemy::OnEnable() {
  shouldRetreat = false;
  isAttacking = true;
  waveType = WaveType::None;
  distanceFromWaveCenter = 0.f;
  Managers::Inst()->enemies->AddEnemy(this);
  OnRemoteSpawn();
}

/// Whatever state it was in when it last went back to its pool.
void Enemy::OnRemoteSpawn() {
  _spriteRenderer->color = _defaultColor;
  _animator->speed = 1.f;
  _animator->setEnabled(true);
  // Gives back what MakeFireproof took, for a unit that went to the pool before its thaw had
  // finished.
  _damageable->EnableDamagedBy(_vulnerabilityToFire);
}

void Enemy::OnDisable() {
  isAttacking = false;
  _mover->Stop();
  _mover->UnPause();
  if (const Ref<Managers> managers = Managers::Inst()) managers->enemies->RemoveEnemy(this);
}

// Its wave

float Enemy::GetWaveSpeedMultiplier(float targetPos, WaveType type, float waveTargetOffset) const {
  if (type == WaveType::None) return 1.f;
  // The sign is flipped for a unit heading left, so that positive means behind. At x 10 with
  // target 0 and the centre at 7, the distance is -3 and the lag 3; with no offset the result is 1
  // + 3 / 5 = 1.6.
  const float behindCenter = x() > targetPos ? -distanceFromWaveCenter : distanceFromWaveCenter;
  return 1.f + Mathf::InverseLerp(0.f, FullCatchUpLag, behindCenter - waveTargetOffset);
}

void Enemy::AttackDone() {
  isAttacking = false;
  waveType = WaveType::None;
}

void Enemy::HandleOnDayStart() {
  if (retreatAtDawn) shouldRetreat = true;
}

// Coming and going

void Enemy::FlashSpawn() { _spriteFX->FlashOverlay(spawnOverlayColor, SpawnFlashTime); }
void Enemy::BeginVanishing() { _spriteFX->FadeOverlay(spawnOverlayColor, VanishTime); }

int Enemy::DirectionAwayFromCampfire() const { return x() < Managers::Inst()->dominion->campfirePosition ? -1 : 1; }

void Enemy::PassThroughWalls(Ref<Collider> body) { body->setLayer(LayerMask::NameToLayer(Layers::CollideWithGround)); }

bool Enemy::IsDead() const { return _damageable->hitPoints() < 1; }

void Enemy::CountDeath() {
  Count(Stat::KilledEnemies, 1);
  ReleaseDriver();
}

void Enemy::Count(Stat stat, int change) {
  if (const Ref<Managers> managers = Managers::Inst()) managers->stats->Increment(stat, float(change));
}

void Enemy::PlayTrigger(int trigger) { _animSync->SetAndSendAnimationTrigger(_animator, trigger); }
void Enemy::PassthroughAnimationSend(int animCode) { _animSync->Send(animCode); }

// Frost

void Enemy::OnFreeze(float freezeDuration, Color freezeColor) { _freezeCall.Send(freezeDuration, freezeColor); }

void Enemy::MakeFireproof() {
  // Only the fire bits the unit really had are remembered. They are added rather than assigned,
  // because a second freeze finds them already gone from damagedBy and would otherwise forget
  // them.
  _vulnerabilityToFire |= _damageable->damagedBy & DamageSource::Fire;
  _damageable->DisableDamagedBy(DamageSource::Fire);
  _damageable->EndDelayedDamage();
  if (const Ref<Ignitable> ignitable = GetComponent<Ignitable>()) ignitable->Extinguish();
}

Task Enemy::Thaw(float duration, Color color, float animatorSpeed, bool fireproof) {
  if (fireproof) MakeFireproof();
  _animator->speed = animatorSpeed;
  for (float elapsed = 0.f; elapsed < duration && !IsDead(); elapsed += Time::deltaTime()) {
    // For a duration of 4 the frost colour stays whole until 2 seconds, is half gone at 3 and
    // fully gone at 4.
    _spriteRenderer->color = Color::Lerp(color, _defaultColor, Mathf::InverseLerp(duration / 2.f, duration, elapsed));
    co_yield Task::NextFrame();
  }
  _animator->speed = 1.f;
  // A unit that died gets its animator speed back but keeps its tint and fireproofing until
  // OnRemoteSpawn resets them.
  if (IsDead()) co_return;
  _spriteRenderer->color = _defaultColor;
  if (fireproof) _damageable->EnableDamagedBy(_vulnerabilityToFire);
}

// Being driven by a monarch

void Enemy::AssumeControl(int playerId, Ref<IUnitController> unitController) {
  PlayerId = playerId;
  _unitController = unitController;
  SendControllerRequest(playerId);
  if (playerId != 0) SendCameraFocusRequest(playerId);
}

void Enemy::SendCameraFocusRequest(int playerId) { _cameraFocusCall.Send(playerId); }

void Enemy::SendControllerRequest(int playerId) { _controllerCall.Send(playerId); }

void Enemy::ReleaseControl() {
  _unitController = nullptr;
  PlayerId = -1;
  // A save made after the release then no longer marks the unit for removal on load.
  DespawnOnLoad = false;
}

void Enemy::ReleaseDriver() {
  // Goes through the controller instead of clearing the fields here; a unit nobody drives is left
  // as it is.
  if (_unitController) _unitController->ReleaseControl();
}

void Enemy::Steer(int direction, float speed) {
  if (direction == 0) {
    _mover->Stop();
  } else {
    _mover->SetSpeed(speed, direction);
  }
}

void Enemy::RecvCameraFocusRequest(int playerId) {
  CheckPlayerId(playerId);
  AimPlayerCamera(playerId, object());
}

void Enemy::RecvControllerRequest(int playerId) {
  CheckPlayerId(playerId);
  const Ref<Player> player = Managers::Inst()->dominion->GetPlayer(playerId);
  // A player who is absent or has no current controller is passed over without an error.
  if (player && player->CurrentUnitController) player->CurrentUnitController->SetCurrentTargetUnit(object());
}

// Saves

EnemyData Enemy::BaseData() const { return {isAttacking, shouldRetreat, waveID, waveType, DespawnOnLoad}; }

// Has to run after OnEnable, which would otherwise overwrite the loaded isAttacking, shouldRetreat
// and waveType with its fresh values.
void Enemy::ApplyBaseData(const EnemyData& data) {
  isAttacking = data.isAttacking;
  shouldRetreat = data.shouldRetreat;
  waveID = data.waveID;
  waveType = data.waveType;
  DespawnOnLoad = data.despawnOnLoad;
  if (DespawnOnLoad) StartTask(DespawnOnLoadRoutine());
}

Task Enemy::DespawnOnLoadRoutine() {
  co_yield Task::NextFrame();  // The rest of its record, with what it carries, comes first.
  co_yield Task::Until([] { return bool(Managers::Inst()->dominion->playerOne); });
  DespawnOnLoad = false;
  // Cargo is let go before the unit leaves, so that it does not vanish along with its carrier.
  DropCargo();
  Pool::DespawnOrDestroy(object());
}
