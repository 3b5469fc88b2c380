// A house of residents who wait to be hired. The host fills it, sends them out and scares them off; the client only
// shows who waits at the door.
#include "economy/citizen_house_payable.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/scanner.h"
#include "net/net_log.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "realm/director.h"
#include "realm/dominion.h"

REFLECT(CitizenHousePayableData) {
  FIELD(numberOfAvaliableCitizens);
  FIELD(timePassedSinceLastSpawn);
}

REFLECT(CitizenHousePayable, Payable) {
  FIELD(_cooldownOfSpawning);
  FIELD(_enemyCloseDistance);
  FIELD(_cooldownPenaltyPercent);
  FIELD(_spawnUnit);
  FIELD(citizens);
}

namespace {

// An enemy that comes and goes between two checks leaves the residents undisturbed.
constexpr float EnemyCheckInterval = 5.f;
constexpr float EnemyScanHeight = 8.f;

}  // namespace

// Lets the component register once. A repeat returns false before the base class sees it, and is
// logged only if the network log shows the Info level.
bool CitizenHousePayable::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  if (IsRegistered()) {
    if (NetLog::ShouldDisplay(NetworkingLogLevel::Info))
      Log::Error(this, "Attempted to re-register already registered RPC component!");
    return false;
  }
  return Payable::BeginRegisteringRPCs(headerRef);
}

// The count starts at zero, so every figure is hidden to match it. Empty slots in the list are
// allowed and are passed over.
void CitizenHousePayable::OnCreate() {
  Payable::OnCreate();
  _enemiesLayer = LayerMask::Of("Enemies");
  for (const Ref<SceneObject>& figure : citizens) {
    if (figure) figure->SetActive(false);
  }
}

void CitizenHousePayable::OnEnable() {
  Payable::OnEnable();
  if (NetworkBigBoss::HasWorldAuth()) _enemyCheck = StartTask(CheckForEnemies());
}

// Clearing the handle matters as much as stopping the task: the next OnEnable stores a fresh watch
// in it, and a second OnDisable finds nothing to stop.
void CitizenHousePayable::OnDisable() {
  Payable::OnDisable();
  if (_enemyCheck) StopTask(_enemyCheck);
  _enemyCheck = nullptr;
}

// The one place that writes the count, so the count and the visible figures cannot drift apart.
// The count is held between zero and the number of figures; with 4 figures and a count of 2,
// indexes 0 and 1 show and 2 and 3 are hidden.
void CitizenHousePayable::ShowWaiting(int count) {
  _numberOfAvaliableCitizens = std::clamp(count, 0, int(citizens.size()));
  for (int index = 0; index < std::ssize(citizens); ++index) {
    if (citizens[size_t(index)]) citizens[size_t(index)]->SetActive(index < _numberOfAvaliableCitizens);
  }
}

void CitizenHousePayable::SpawnPeasant() {
  if (_numberOfAvaliableCitizens >= std::ssize(citizens)) return;
  ShowWaiting(_numberOfAvaliableCitizens + 1);
}

void CitizenHousePayable::DeSpawnPeasants() { ShowWaiting(0); }

// Runs the wait for the next resident on the host. Time stands still while the house is full or
// the director is not playing, so a full house builds up no stock of residents to release at once.
void CitizenHousePayable::OnUpdate() {
  if (!NetworkBigBoss::HasWorldAuth() || _numberOfAvaliableCitizens >= std::ssize(citizens)) return;
  const Ref<Managers> managers = Managers::Inst();
  const Ref<Director> director = managers ? managers->director : nullptr;
  if (!director || !director->playing) return;
  _timePassedSinceLastSpawn += Time::deltaTime() * director->clockSpeedModifier;
  if (_timePassedSinceLastSpawn < _cooldownOfSpawning) return;
  // The surplus is carried over instead of being dropped: with a cooldown of 10 and a timer at
  // 10.3, the next wait starts at 0.3.
  _timePassedSinceLastSpawn -= _cooldownOfSpawning;
  SpawnPeasant();
  _spawnPeasantCall.Send();
}

bool CitizenHousePayable::CanPay(Ref<Player> player) {
  return Payable::CanPay(player) && _numberOfAvaliableCitizens > 0;
}

// Takes the resident who appeared last. The unit itself is spawned by the host alone, while the
// count falls on whichever peer runs this.
void CitizenHousePayable::Pay() {
  if (_numberOfAvaliableCitizens <= 0) return;
  // Must be read before ShowWaiting lowers the count: with 3 waiting, the one who leaves stands at
  // index 2.
  const Ref<SceneObject> door = citizens[size_t(_numberOfAvaliableCitizens - 1)];
  if (NetworkBigBoss::HasWorldAuth() && _spawnUnit) Pool::Spawn(_spawnUnit, door ? door->position() : position());
  ShowWaiting(_numberOfAvaliableCitizens - 1);
  if (const Ref<Managers> managers = Managers::Inst(); managers && managers->stats) {
    managers->stats->Increment(Stat::CitizensRecruited);
  }
  // Caps the progress towards the next resident, and never adds to it. With a cooldown of 100 and
  // a share of 0.8, a timer at 95 drops to 80, while one at 30 stays at 30.
  _timePassedSinceLastSpawn = std::min(_timePassedSinceLastSpawn, _cooldownOfSpawning * _cooldownPenaltyPercent);
}

bool CitizenHousePayable::IsEnemyClose() const {
  return bool(Scanner::ScanAny(localScale(), position(), _enemyCloseDistance, _enemiesLayer, _enemyCloseDistance,
                               EnemyScanHeight));
}

// Runs on the host from OnEnable to OnDisable. The cheap tests come first, so the scan is made
// only for a house outside the walls with somebody in it.
Task CitizenHousePayable::CheckForEnemies() {
  while (true) {
    const Ref<Managers> managers = Managers::Inst();
    const Ref<Dominion> dominion = managers ? managers->dominion : nullptr;
    if (_numberOfAvaliableCitizens > 0 && dominion && !dominion->IsWithinWalls(x()) && IsEnemyClose()) {
      // A timer at 50 falls to 40 with a share of 0.8. Since the house is emptied next, enemies
      // who linger do not cut it again until a new resident has come.
      _timePassedSinceLastSpawn *= _cooldownPenaltyPercent;
      DeSpawnPeasants();
      _despawnPeasantsCall.Send();
    }
    // Stands outside the condition so that each pass waits; without it the loop would never give
    // control back.
    co_yield Task::Seconds(EnemyCheckInterval);
  }
}

SavedRecord CitizenHousePayable::RetrieveData() {
  return CitizenHousePayableData{_numberOfAvaliableCitizens, _timePassedSinceLastSpawn};
}

// Adds the saved residents to those already shown, so it expects a house that is still empty. A
// negative count adds nobody. A NaN time must not get through: it would fail the cooldown test in
// OnUpdate on each frame and fill the house at one resident a frame.
void CitizenHousePayable::ApplyData(const SavedRecord& record) {
  const auto data = record.As<CitizenHousePayableData>();
  // Those beyond the figures would not show: a damaged count is not counted out one by one.
  const int saved = std::min(data.numberOfAvaliableCitizens, int(citizens.size()));
  for (int spawned = 0; spawned < saved; ++spawned) SpawnPeasant();
  _timePassedSinceLastSpawn = std::isfinite(data.timePassedSinceLastSpawn) ? data.timePassedSinceLastSpawn : 0.f;
}

void CitizenHousePayable::GetSerializationData() { ByteBuffer::Write(_numberOfAvaliableCitizens); }

// Empties the house first, because SpawnPeasant adds to what is there. The timer is not sent, as
// the client never advances it.
void CitizenHousePayable::DeserializeFromData() {
  int waiting = 0;
  ByteBuffer::ReadInto(waiting);
  DeSpawnPeasants();
  for (int spawned = 0; spawned < std::min(waiting, int(citizens.size())); ++spawned) SpawnPeasant();
}
