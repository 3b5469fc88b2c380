/*
 * Runs a portal's opening, closing, spawning and defence. Blueprints are added to a queue,
 * OnUpdate releases them one at a time while the state is Open, and a requested close waits there
 * until the queue is empty. Two routines watch separate threat scanners: one sends defence waves
 * through that same queue, the other triggers the lash. Open and Close guard the state changes and
 * send their animation triggers to the other peer, where SetAnimation plays them.
 */
#include "enemies/portals/portal.h"

#include "common/scene/managers.h"
#include "common/units/require.h"
#include "common/units/util.h"
#include "economy/wilds/payable_tree.h"
#include "enemies/portals/cliff_portal_state.h"
#include "enemies/strike.h"
#include "enemies/waves/enemy_manager.h"
#include "enemies/waves/wave.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "flow/game.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "presentation/scenery/debris.h"
#include "presentation/scenery/debris_group.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"
#include "units/effects.h"

ENUM_NAMES(Portal::Type, Regular, Cliff, Dock);
ENUM_NAMES(Portal::State, Open, Closed, Crumbled, Rebuilding, Passable, Destroyed);

REFLECT(PortalData) {
  FIELD(spawnQueue);
  FIELD(state);
  FIELD(rebuildTimeRemaining);
  FIELD(holdOpen);
}

REFLECT(Portal, Component) {
  FIELD(type);
  FIELD(treePayDisableDistance);
  FIELD(defenseTriggerRange);
  FIELD(defenseSpawnDelay);
  FIELD(defenseSpawnCooldown);
  FIELD(canAttack);
  FIELD(attackTriggerRange);
  FIELD(attackRange);
  FIELD(attackCooldown);
  FIELD(hitDamage);
  FIELD(rebuildDays);
  FIELD(chunkRebuildTime);
  FIELD(debris);
  FIELD(spinner);
  FIELD(teleporterRiftPrefab);
  FIELD(playerBlocker);
  FIELD(horseRearTriggerObject);
  FIELD(portalColliders);
  FIELD(provokedSound);
  FIELD(loopSound);
  FIELD(beachSpecificDestructionSound);
  FIELD(chunkLiftSound);
  FIELD(chunkMoveSound);
  FIELD(chunkPlaceSound);
  FIELD(spinnerSound);
  FIELD(rebuildCompleteSound);
  METHOD(OnAttack);
}

namespace {

constexpr float loopSoundFadeoutTime = 4.f;
/// From the start of the opening until the first unit steps out.
constexpr float OpeningTime = 0.5f;
constexpr float LongestSpawnInterval = 1.f;
constexpr float StrikeHeight = 2.f;

bool IsRunPlaying() { return Managers::Inst()->game->playingOrInMenuWithClient(); }

}  // namespace

const int Portal::APOpen = Animator::StringToHash("Open");
const int Portal::APOpenAttack = Animator::StringToHash("AttackOpen");
const int Portal::APClose = Animator::StringToHash("Close");
const int Portal::APDestroy = Animator::StringToHash("Destroy");
const int Portal::APAttack = Animator::StringToHash("Attack");

void Portal::OnCreate() {
  _damageable = Require::Component<Damageable>(this);
  _animator = Require::Component<Animator>(this);
  _animSync = Require::Component<AnimationSync>(this);
  _cliffPortalState = GetComponent<CliffPortalState>();
  _threatScanner = MakeThreatScanner(object(), defenseTriggerRange);
  _closeThreatScanner = MakeThreatScanner(object(), attackTriggerRange);
  if (spinner) spinner->SetActive(false);
  if (type == Type::Cliff) _allChunks = GetComponentsInChildren<Debris>(true);
  // Both routines are only created here. OnStart sets them going, once the portal has been added
  // to the dominion.
  spawnBehaviour = Skein::Create<&Portal::SpawnBehaviour>(this);
  attackBehaviour = Skein::Create<&Portal::AttackBehaviour>(this);
  _damageable->OnReceiveRemoteDamage.Subscribe(this, &Portal::ShowDamage);
  FollowAuthority();
}

void Portal::OnEnable() {
  _damageable->OnReceiveDamage.Subscribe(this, &Portal::HandleOnReceiveDamage);
  _damageable->OnDeath.Subscribe(this, &Portal::HandleOnDeath);
  if (type == Type::Dock) Managers::Inst()->stats->SetBool(Stat::DockPortals);
}

void Portal::OnStart() {
  Managers::Inst()->dominion->AddPortal(this);
  spawnBehaviour->Start();
  attackBehaviour->Start();
  for (const Ref<DebrisGroup>& group : debris) group->SwitchParent(parent(), localScale());
}

void Portal::OnDisable() {
  _damageable->OnReceiveDamage.UnsubscribeAll(this);
  _damageable->OnDeath.UnsubscribeAll(this);
  StopAndForget(_loopEmitter);
  const Ref<Managers> managers = Managers::Inst();
  if (!managers) return;
  managers->dominion->RemovePortal(this);
  if (type != Type::Dock) return;
  managers->stats->SetBool(Stat::DockPortals, false);
  managers->stats->SetBool(Stat::HasCrashed, false);
}

void Portal::OnDestroy() {
  // OnStart moved these groups under the portal's parent, so they do not go down with the portal
  // and have to be destroyed one by one.
  for (const Ref<DebrisGroup>& group : debris) {
    if (group) Destroy(group->object());
  }
}

void Portal::OnUpdate() {
  // A delay that runs out does not shut the portal itself. It only asks for a close, so units
  // still in the queue get out first.
  if (_closeDelayTime && Time::time() >= *_closeDelayTime) {
    _closeDelayTime.reset();
    _closeAfterSpawn = true;
  }
  if (state == State::Rebuilding) UpdateRebuild();
  // The queue outlives a close: whatever is left in it waits here until the portal is open again.
  if (state != State::Open) return;

  if (!_spawnQueue.empty() && Time::time() >= _spawnNextAt) ReleaseNext();
  // The request is kept while units remain, but is spent once the queue is empty, even if Close
  // then refuses because the portal is held open or its cave is under assault.
  if (_spawnQueue.empty() && std::exchange(_closeAfterSpawn, false)) Close();
}

CaveState Portal::AssaultState() const {
  // A portal without a cliff state component reports None, so the assault checks never hold it
  // back.
  return _cliffPortalState ? _cliffPortalState->CurrentState() : CaveState::None;
}

bool Portal::IsOpenPortalWithinDistance(Vector3 pos, float distance) {
  const Ref<Managers> managers = Managers::Inst();
  return managers && std::ranges::any_of(managers->dominion->AllPortals(), [&](Ref<Portal> portal) {
           return portal->state == State::Open && std::abs(portal->x() - pos.x) < distance;
         });
}

void Portal::AddCloseTree(Ref<PayableTree> tree) {
  if (std::ranges::find(closeTrees, tree) == closeTrees.end()) closeTrees.push_back(tree);
}

// Opening and closing

void Portal::Open(bool holdOpen) {
  // The hold is recorded before the state check, so it also takes effect on a portal that is
  // already open. Passing false never lifts an earlier hold.
  _holdOpen |= holdOpen;
  if (state != State::Closed) return;
  state = State::Open;
  RestartLoop();
  PlayTrigger(canAttack ? APOpenAttack : APOpen);
}

void Portal::OpenWithDelayedClose() {
  if (state == State::Open && _holdOpen) return;
  // Counted afresh from each call, so every unit that comes home puts the close off. With a
  // cooldown of 3 seconds the portal asks to close after 3.5.
  _closeDelayTime = Time::time() + defenseSpawnCooldown + OpeningTime;
  Open(false);
}

void Portal::Close() {
  if (_holdOpen || state != State::Open || AssaultState() != CaveState::None) return;
  state = State::Closed;
  FadeLoop();
  PlayTrigger(APClose);
}

void Portal::RestartLoop() {
  StopAndForget(_loopEmitter);
  _loopEmitter = PlayAt(loopSound, position());
}

void Portal::FadeLoop() { FadeAndForget(_loopEmitter, loopSoundFadeoutTime); }

void Portal::PlayTrigger(int trigger) { _animSync->SetAndSendAnimationTrigger(_animator, trigger); }

// The queue

bool Portal::canSpawnWave() const { return IsStanding() && AssaultState() <= CaveState::CaveEntrance; }

void Portal::SpawnEnemies(const std::vector<EnemyBlueprint>& enemies, bool closeAfter) {
  if (enemies.empty()) {
    // Even an empty wave ends the hold, or a portal opened for it would gape until the next one. A portal that is not
    // open keeps no close for later: it would shut again as soon as a threat opened it.
    if (closeAfter) {
      _holdOpen = false;
      _closeAfterSpawn |= state == State::Open;
    }
    return;
  }
  if (closeAfter) _holdOpen = false;
  // This overwrites where the empty wave above only adds: units sent without closeAfter cancel a
  // close that was requested earlier.
  _closeAfterSpawn = closeAfter;

  if (state != State::Open) {
    Open(false);
    _spawnNextAt = Time::time() + OpeningTime;
  }
  // Forty units leave 0.25 seconds apart and fill the ten seconds. Four would be 2.5 seconds
  // apart, so the cap brings them out at one-second intervals instead.
  _spawnInterval = std::min(LongestSpawnInterval, SpawnDuration / float(enemies.size()));
  _spawnQueue.insert(_spawnQueue.end(), enemies.begin(), enemies.end());
}

void Portal::ReleaseNext() {
  const auto chosen = _spawnQueue.begin() + Random::Range(0, int(_spawnQueue.size()));
  // Copied before the erase, which would leave a reference into the queue dangling. The pick is
  // random, so units do not leave in the order they were queued.
  const EnemyBlueprint blueprint = *chosen;
  _spawnQueue.erase(chosen);
  _spawnNextAt = Time::time() + _spawnInterval;
  // The unit has already left the queue, so one that comes up while spawning is off is dropped,
  // not kept for later.
  if (!DebugDisableSpawns && Managers::Inst()->dominion->SpawningEnabled()) {
    blueprint.Instantiate({x(), Util::GroundY, 0.f}, parent());
  }
}

// Defending itself

ROUTINE(Portal::SpawnBehaviour);
Routine::Steps Portal::SpawnBehaviour() {
  while (_damageable->hitPoints() > 0) {
    // Stricter than canSpawnWave alone, which still allows waves in the early assault states up to
    // CaveEntrance. The portal's own defence needs there to be no assault at all.
    if (!canSpawnWave() || AssaultState() != CaveState::None || !_threatScanner.IsAny()) {
      co_yield Wait::For().Seconds(1.f);
      continue;
    }
    if (state == State::Closed) {
      // A closed portal waits twice, here and after the provoked sound. With the default range of
      // 2 to 16 seconds, its first wave comes 4 to 32 seconds after the threat is noticed, against
      // 2 to 16 for an open one.
      co_yield Wait::For().Seconds(defenseSpawnDelay.Random());
      if (!_threatScanner.IsAny()) continue;
      Open(false);
    }

    PlayAt(provokedSound, position());
    _closeDelayTime.reset();
    co_yield Wait::For().Seconds(defenseSpawnDelay.Random());
    // A portal that falls meanwhile queues nothing more: its queue would burst out when it stands again.
    while (IsStanding() && _threatScanner.IsAny()) {
      const bool isPlaying = IsRunPlaying();
      if (isPlaying) SendDefenceWave();
      // While the run is not playing, the check is repeated every update, so the wave goes out as
      // soon as play resumes instead of a full cooldown later.
      co_yield isPlaying ? Wait::For().Seconds(defenseSpawnCooldown) : Wait::For().Updates(1);
    }
    Close();
  }
}

void Portal::SendDefenceWave() {
  const Ref<Director> director = Managers::Inst()->director;
  const int day = director->CurrentDayForSpawning();
  const Ref<Wave> wave = director->GetWaveProfileForDay(day)->portalDefenceWave;
  // A unit that came home since the last wave may have set a new closing time, which would shut
  // the portal in the middle of its defence.
  _closeDelayTime.reset();
  const std::vector<EnemyBlueprint> enemies =
      Managers::Inst()->enemies->GetEnemies(wave, day, day, director->CurrentIslandDays());
  if (!enemies.empty()) SpawnEnemies(enemies, false);
}

ROUTINE(Portal::AttackBehaviour);
Routine::Steps Portal::AttackBehaviour() {
  // A peer without world authority drops out of this loop at once, so lashes are started only by
  // the peer that has it.
  while (canAttack && _damageable->hitPoints() > 0 && NetworkBigBoss::HasWorldAuth()) {
    if (!IsStanding() || !_closeThreatScanner.IsAny()) {
      co_yield Wait::For().Seconds(0.1f);
      continue;
    }
    while (IsStanding() && _closeThreatScanner.IsAny()) {
      if (!IsRunPlaying()) {
        co_yield Wait::ForUpdate;
        continue;
      }
      if (state == State::Closed) {
        // Since canAttack gates this routine, Open plays AttackOpen here, which takes the place of
        // the Attack trigger for a portal that was shut.
        Open(false);
      } else {
        PlayTrigger(APAttack);
      }
      co_yield Wait::For().Seconds(attackCooldown);
    }
  }
}

void Portal::OnAttack() {
  ShakeCameraAt(position());
  StrikeBox(*this, {0.f, StrikeHeight}, {attackRange, 0.f},
            [this](Ref<Damageable> victim) { victim->ReceiveDamage(hitDamage, object(), DamageSource::Ogre); });
}

// Co-op and saves

void Portal::PassthroughAnimationSend(int animCode) { _animSync->Send(animCode); }

void Portal::SetAnimation(int animCode) {
  if (NetworkBigBoss::HasWorldAuth() || _damageable->invulnerable || animCode == Damageable::APDie) return;
  // Triggers stay set until a transition uses them, so one left over from an earlier message could
  // otherwise fire after the new one.
  _animator->ResetAllTriggers();
  if (animCode == APDestroy) {
    _animator->SetTrigger(APClose);
    if (type != Type::Cliff) playerBlocker->SetActive(false);
  }
  if (animCode == APOpen || animCode == APOpenAttack) RestartLoop();
  if (animCode == APClose) FadeLoop();
  _animator->SetTrigger(animCode);
}

void Portal::GetSerializationData() { ByteBuffer::Write(state); }

void Portal::DeserializeFromData() {
  state = ByteBuffer::Read<State>();
  if (state == State::Destroyed && type == Type::Cliff) return MakeImpassable(true);
  const bool isRuin = state == State::Destroyed || state == State::Rebuilding || state == State::Crumbled;
  // Crumbled and Rebuilding look the same as Destroyed to a joining peer, and Passable looks the
  // same as Open.
  _animator->SetTrigger(isRuin ? APDestroy : state == State::Closed ? APClose : APOpen);
}

SavedRecord Portal::RetrieveData() { return PortalData{_spawnQueue, state, _rebuildTimeRemaining, _holdOpen}; }

void Portal::ApplyData(const SavedRecord& record) {
  auto data = record.As<PortalData>();
  const Ref<EnemyManager> enemies = Managers::Inst()->enemies;
  // Saved units whose type has no prefab are dropped before they can reach the queue.
  std::erase_if(data.spawnQueue, [&](const EnemyBlueprint& blueprint) { return !enemies->GetPrefab(blueprint.type); });
  if (!data.spawnQueue.empty()) SpawnEnemies(data.spawnQueue, true);
  // Has to follow SpawnEnemies, which lifts the hold when told to close afterwards. Set any
  // earlier, the saved hold would be lost whenever units were still queued.
  _holdOpen = data.holdOpen;

  if (data.state == State::Open) {
    Open(data.holdOpen);
  } else if (data.state == State::Closed) {
    // Saved units have just opened the portal through SpawnEnemies, so this shuts it again unless
    // it is held or under assault.
    Close();
  } else if (data.state == State::Rebuilding) {
    state = State::Rebuilding;
    _rebuildTimeRemaining = data.rebuildTimeRemaining;
    Log::Info("Loading: {0}", _rebuildTimeRemaining);
    SetCrumbleState();
  } else if (data.state == State::Destroyed) {
    SetDestroyed();
    if (horseRearTriggerObject) horseRearTriggerObject->SetActive(false);
    if (type == Type::Cliff) return MakeImpassable(true);
    SetCrumbleState();
  }
}
