/*
 * Winds, aims and fires a bolt thrower. Workers' steps in OnJobFinish carry it from Reloading to
 * Ready and load the bolt on the way; OnUpdate then picks a target, turns towards it and calls
 * Fire, which goes back to Reloading. The side with world authority runs this cycle and sends the
 * work count and the angle, from which the peer only draws the frames and the pitch.
 */
#include "buildings/siege/ballista.h"

#include "buildings/siege/bolt.h"
#include "citizens/jobs/job_priorities.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/util.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "flow/game.h"
#include "flow/game_types.h"
#include "net/crpc_header.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"

REFLECT(Ballista, Workable) {
  FIELD(_workHeight);
  FIELD(minRange);
  FIELD(shootRange);
  FIELD(shootForce);
  FIELD(maxLead);
  FIELD(angleRange);
  FIELD(pitchSpeed);
  FIELD(reloadWork);
  FIELD(useOccupyTowerDistance);
  FIELD(boltPrefab);
  FIELD(body);
  FIELD(boltPosition);
  FIELD(bodySprite);
  FIELD(reloadFrames);
  FIELD(windingUpSound);
  FIELD(fireSound);
}

ENUM_NAMES(Ballista::State, Reloading, Firing, Ready);

namespace {

constexpr float kScansPerSecond = 2.f;
constexpr float kScanHeight = 6.f;
// It shoots once its aim is this close.
constexpr float kAimTolerance = 0.1f;
// Targets farther than this are led by half their speed.
constexpr float kLeadDistance = 4.f;
constexpr float kLeadFactor = 0.5f;
constexpr float kAngleSendStep = 1.f;

Dominion& Realm() { return *Managers::Inst()->dominion; }

// Nothing is sent before the client has caught up, since GetSerializationData hands it the count
// and the angle.
bool ShouldSend() { return NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp(); }

}  // namespace

void Ballista::OnCreate() {
  _enemyScanner = Scanner(object(), LayerMask::Of("Enemies"), shootRange, kScansPerSecond, kScanHeight, true);
  // A negative reach behind moves the near edge of the scan forward, to match the minimum that
  // CanStillHit demands.
  _enemyScanner.rangeBehind = -minRange;
}

void Ballista::OnStart() { Realm().AddWork(this); }

void Ballista::OnDestroy() {
  if (!Managers::InstExists() || !Managers::Inst()->dominion) return;
  const Ref<Game> game = Managers::Inst()->game;
  if (game && game->state() == Game::State::Quitting) return;
  Realm().RemoveWork(this);
}

bool Ballista::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  if (parentHeaderRef && parentHeaderRef->isCurrent()) {
    Log::Error(this, "Attempted to re-register already regsitered RPC component 'Ballista'!");
    return false;
  }
  return IRPCable::BeginRegisteringRPCs(headerRef);
}

// As a place of work

bool Ballista::JobAvailable() const {
  if (!useOccupyTowerDistance) return true;
  const Dominion& realm = Realm();
  const float campfire = realm.campfirePosition;
  const float border = realm.GetBorderSide(realm.GetBorderSideForPosition(x()), true);
  // With the campfire at 0, the border at 50 and a distance of 10, a ballista at 45 is manned and
  // one at 40 is not.
  return std::abs(x() - campfire) > std::abs(border - campfire) - realm.occupyTowerDistance;
}

int Ballista::GetJobPriority() const { return Managers::Inst()->jobPriorities->towerPrio; }

WorkAnimation Ballista::GetWorkAnimation() const {
  return _state == State::Reloading ? WorkAnimation::Hammer : WorkAnimation::None;
}

bool Ballista::OnJobFinish(Ref<Worker>) {
  if (!NetworkBigBoss::HasWorldAuth() || _state != State::Reloading) return true;
  ++_currentWork;
  ShowReloadFrame();
  // With 20 steps to a shot, the tenth loads the bolt. If the spawn gives nothing, the next step
  // tries again.
  if (!_bolt && _currentWork >= reloadWork / 2) LoadBolt();
  if (_currentWork >= reloadWork) {
    _state = State::Ready;
    _currentWork = 0;
  }
  // Sent after the reset, so the last step of a reload arrives as 0.
  if (ShouldSend()) _reloadStateCall.Send(_currentWork);
  return true;
}

void Ballista::ShowReloadFrame() {
  if (reloadFrames.empty() || reloadWork <= 0 || !bodySprite) return;
  // Integer division spreads the frames over the work: with 5 frames and 20 steps, step 10 shows
  // frame 2 and step 20 shows frame 4.
  const int frame = _currentWork * (static_cast<int>(reloadFrames.size()) - 1) / reloadWork;
  bodySprite->sprite = reloadFrames.at(std::clamp(frame, 0, static_cast<int>(reloadFrames.size()) - 1));
}

void Ballista::LoadBolt() {
  if (windingUpSound && !(_windingUpEmitter && _windingUpEmitter->isPlaying())) {
    _windingUpEmitter = windingUpSound->Play(position());
  }
  _bolt = Pool::Spawn(boltPrefab, boltPosition->position());
  if (!_bolt) return;
  _bolt->shootForce = shootForce;
  // The bolt becomes a child of the groove with a neutral local transform, so it follows the
  // body's pitch until it is launched.
  _bolt->object()->SetParent(boltPosition, false);
  _bolt->setLocalRotation(0.f);
  _bolt->setLocalPosition(Vector3(0.f));
  _bolt->setLocalScale(Vector3(1.f));
  _bolt->Hold();
}

// Aiming

void Ballista::OnUpdate() {
  if (!NetworkBigBoss::HasWorldAuth() || _state != State::Ready) return;
  _targetAngle = 0.f;
  if (_target && !CanStillHit(_target)) _target = nullptr;
  if (!_target) _target = FindToughestTarget();
  // Without a target the body stays at its last angle.
  if (!_target) return;
  Track(_target);
  if (std::abs(_currentAngle - _targetAngle) < kAimTolerance) Fire();
}

bool Ballista::CanStillHit(Ref<Damageable> target) const {
  // The distance is signed by the facing: with a scale of -1, a target 6 to the left is 6 ahead,
  // and one behind comes out negative and fails the minimum.
  const float ahead = (target->x() - x()) * localScale().x;
  return ahead >= minRange && ahead <= shootRange && target->IsDamagedBy(DamageSource::Bolt) &&
         target->activeInHierarchy();
}

// The one with the most hit points, the first of those in the scan.
Ref<Damageable> Ballista::FindToughestTarget() {
  Ref<Damageable> toughest;
  for (const Ref<SceneObject>& seen : _enemyScanner.GetAll()) {
    const Ref<Damageable> candidate = seen ? seen->GetComponent<Damageable>() : nullptr;
    if (!candidate || !candidate->IsDamagedBy(DamageSource::Bolt) || candidate->hitPoints() <= 0) continue;
    if (!toughest || candidate->hitPoints() > toughest->hitPoints()) toughest = candidate;
  }
  return toughest;
}

void Ballista::Track(Ref<Damageable> target) {
  const Ref<Collider> shape = target->GetComponent<Collider>();
  const Vector2 centre = shape ? shape->bounds().center() : Vector2(target->position());
  const Vector2 groove(boltPosition->position());
  Vector2 offset = centre - groove;
  const Ref<Rigidbody> mover = target->GetComponent<Rigidbody>();
  if (std::abs(offset.x) > kLeadDistance && mover) {
    // With maxLead at 5 the shift stays within 2.5, so a speed of 6 gives 2.5 instead of 3.
    offset.x += std::clamp(mover->velocity().x * kLeadFactor, -maxLead * kLeadFactor, maxLead * kLeadFactor);
  }
  Vector2 low{0.f}, high{0.f};
  const float gravityScale =
      boltPrefab && boltPrefab->GetComponent<Rigidbody>() ? boltPrefab->GetComponent<Rigidbody>()->gravityScale : 1.f;
  Util::ComputeTrajectoryAngle(offset, shootForce, low, high, gravityScale * Physics::gravity().y);
  // Multiplying by the facing gives a mirrored ballista the same pitch as one facing right. The
  // limit then holds: 20 degrees becomes 15 with the default range.
  _targetAngle = std::clamp(std::atan2(low.y, localScale().x * low.x) * Mathf::Rad2Deg, angleRange.min, angleRange.max);

  const float step = pitchSpeed * Time::deltaTime();
  // Turns by at most one step and never past the target angle: at 30 degrees a second and a frame
  // of 0.02 seconds, that is 0.6 degrees.
  SetAngle(_currentAngle + std::clamp(_targetAngle - _currentAngle, -step, step));
  // Measured from the last angle sent, so slow turning adds up until a whole degree is due,
  // without a message every frame.
  if (ShouldSend() && std::abs(_currentAngle - _lastSentAngle) >= kAngleSendStep) {
    _angleCall.Send(_currentAngle);
    _lastSentAngle = _currentAngle;
  }
}

void Ballista::SetAngle(float degrees) {
  _currentAngle = degrees;
  if (body) body->setLocalRotation(degrees);
}

void Ballista::Fire() {
  _state = State::Reloading;
  if (bodySprite && !reloadFrames.empty()) bodySprite->sprite = reloadFrames.front();
  if (fireSound) fireSound->Play(position());
  // The reference is emptied as the bolt leaves, because OnJobFinish loads a new one only when
  // none is held.
  if (_bolt) std::exchange(_bolt, nullptr)->Launch();
}

// The peer

void Ballista::RecvReloadState(int work) {
  if (NetworkBigBoss::HasWorldAuth()) return;
  _currentWork = work;
  // A count of 0 marks the end of a reload; drawing it would show the slack frame on a wound
  // ballista.
  if (work != 0) ShowReloadFrame();
}

void Ballista::RecvAngle(float degrees) { SetAngle(degrees); }

void Ballista::GetSerializationData() { ByteBuffer::Write(_currentWork, _currentAngle); }

void Ballista::DeserializeFromData() {
  RecvReloadState(ByteBuffer::ReadInt());
  RecvAngle(ByteBuffer::ReadFloat());
}
