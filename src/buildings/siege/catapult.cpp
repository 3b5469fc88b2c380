/*
 * Runs a siege engine through a cycle of states: pushed to its post, cranked, loaded, fired and
 * cranked again. With authority, OnUpdate decides when to leave Moving, Reloading and Ready, while
 * the firing animation ends Firing. SetState does what entering a state needs, from wheels and
 * barrels to the message for the peer. Workers act through the job methods: the number pushing
 * sets the speed, and a finished reload job winds the arm. The peer feeds received states and arm
 * angles into the same setters. Saved data is parked by ApplyData until OnStart.
 */
#include "buildings/siege/catapult.h"

#include "buildings/siege/payable_workshop.h"
#include "citizens/jobs/job_priorities.h"
#include "citizens/worker.h"
#include "common/scene/managers.h"
#include "common/units/target_cacher.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "net/bad_message.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"
#include "units/projectiles/launchable.h"

REFLECT(Catapult, Workable) {
  FIELD(crankRate);
  FIELD(scanRange);
  FIELD(BorderDistance);
  FIELD(LaunchAngle);
  FIELD(maxLead);
  FIELD(_speedPerWorker);
  FIELD(frontWheel);
  FIELD(rearWheel);
  FIELD(flippable);
  FIELD(arm);
  FIELD(rope);
  FIELD(spoon);
  FIELD(storedBarrelParent);
  FIELD(storedBarrels);
  FIELD(windingUpSound);
  FIELD(fireSound);
  FIELD(wreckPrefab);
  FIELD(boulderPrefab);
  FIELD(barrelPrefab);
  FIELD(side);
  METHOD(ArmImpactFromAnimation);
  METHOD(ReleaseProjectileFromAnimation);
  METHOD(FiringDoneFromAnimation);
}

REFLECT(CatapultData) {
  FIELD(side);
  FIELD(state);
  FIELD(oilBarrels);
}

ENUM_NAMES(Catapult::State, Disabled, Moving, Ready, Firing, Reloading);

namespace {

constexpr int kLeftNetId = 910;
constexpr int kRightNetId = 911;
constexpr int kReady = Animator::StringToHash("Ready");
constexpr int kFire = Animator::StringToHash("Fire");

constexpr float kScansPerSecond = 2.f;
constexpr float kScanHeight = 2.f;
// It stands at its post within this much.
constexpr float kPostTolerance = 0.1f;
constexpr int kPushers = 4;
constexpr float kPushSeconds = 2.f;
constexpr float kAimSeconds = 5.f;
constexpr float kCrankOffset = 0.875f;
// The rope's picture is 4 pixels long for each unit of its scale.
constexpr float kRopePixelsPerScale = 0.25f;
constexpr float kPixelsPerUnit = 32.f;

constexpr Color kBuffGlow{1.f, 0.f, 0.f, 0.2f};
constexpr Color kBuffEndGlow{1.f, 1.f, 1.f, 1.f};
constexpr Color kNoGlow{1.f, 1.f, 1.f, 0.f};

Dominion& Realm() { return *Managers::Inst()->dominion; }

bool ShouldSend() { return NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp(); }

}  // namespace

int Catapult::FixedNetId(Side side) { return side == Side::Left ? kLeftNetId : kRightNetId; }

// Life

void Catapult::OnCreate() {
  // The side is settled first because the realm slot and the network id below depend on it.
  // Standing exactly at the campfire counts as left.
  side = Realm().campfirePosition < x() ? Side::Right : Side::Left;

  _animator = GetComponent<Animator>();
  _damageable = GetComponent<Damageable>();
  _rigidbody = GetComponent<Rigidbody>();
  _rigidbody->setCenterOfMass(InverseTransformPoint(frontWheel->position()));
  cachedFrontWheelColl = frontWheel->GetComponent<CircleCollider>();
  cachedRearWheelColl = rearWheel->GetComponent<CircleCollider>();

  _enemyScanner = Scanner(flippable, LayerMask::Of("Enemies"), scanRange.max, kScansPerSecond, kScanHeight, true);
  // A negative reach behind moves the near edge forward: with the default range it looks from 5 to
  // 15 ahead and leaves out what is too close to hit.
  _enemyScanner.rangeBehind = -scanRange.min;

  _damageable->OnDeath.Subscribe(this, &Catapult::HandleOnDeath);
  for (const Ref<SceneObject>& barrel : storedBarrels) barrel->SetActive(false);
  if (storedBarrelParent) {
    _barrelParentLocalPosition = storedBarrelParent->localPosition();
    storedBarrelParent->SetActive(false);
  }

  Realm().SetCatapult(this, side);
  const int netId = FixedNetId(side);
  // The id is fixed for each side, so an earlier catapult still holding it has to give it up
  // before this one registers.
  if (const Ref<SceneObject> previous = NetworkPostbox::GetObjectFromID(netId, CRPCType::Dynamic)) {
    if (previous != object()) NetworkPostbox::DeregisterObject(previous, netId, CRPCType::Dynamic);
  }
  NetworkPostbox::RegisterObject(object(), netId, CRPCType::Dynamic);
  FollowAuthority();
}

void Catapult::HandleAuthorityChange(bool newAuthorityState) {
  _hasAuthority = newAuthorityState;
  if (_animator) _animator->setEnabled(newAuthorityState);
}

void Catapult::OnEnable() { Managers::Inst()->targetCache->RegisterPriorityTarget(_damageable); }

void Catapult::OnDisable() {
  if (Managers::InstExists() && Managers::Inst()->targetCache) {
    Managers::Inst()->targetCache->DeregisterPriorityTarget(_damageable);
  }
}

void Catapult::OnStart() {
  setLocalScale(Vector3(1.f));
  if (_data) return ApplySavedState();
  SetState(State::Moving);
  SetArmAngle(0.f);
}

void Catapult::ApplySavedState() {
  const Saved saved = std::exchange(_data, std::nullopt).value();
  side = saved.side;
  setDirection(static_cast<int>(side));
  const Ref<SceneObject> shop = Scenes::FindWithTag(side == Side::Left ? "LeftWorkshop" : "RightWorkshop");
  if (const Ref<PayableWorkshop> workshop = shop ? shop->GetComponent<PayableWorkshop>() : nullptr) {
    workshop->Adopt(this);
  }
  // The saved count includes a barrel that was in the spoon. It must be set before SetState, as
  // entering Ready takes one out again: 3 saved become 2 in store and 1 loaded.
  queuedOilBarrels = std::max(saved.oilBarrels, 0);
  SetState(saved.state == State::Disabled ? State::Moving : saved.state);
}

void Catapult::OnDestroy() {
  DeregisterWithNetworkBoss();
  if (_damageable) _damageable->OnDeath.Unsubscribe(this, &Catapult::HandleOnDeath);
  if (Managers::InstExists() && Managers::Inst()->dominion) {
    Realm().RemoveWork(this);
    // A replacement may already have the slot, so it is emptied only if it still holds this
    // catapult.
    if (Realm().catapults[side] == this) Realm().SetCatapult(nullptr, side);
  }
  // While shown, the barrels hang under the game layer and not under this object, so they would
  // outlive it.
  if (storedBarrelParent) Destroy(storedBarrelParent);
}

void Catapult::HandleOnDeath(Ref<SceneObject>) {
  // One that came back from a save may have found no workshop.
  if (owningWorkshop) owningWorkshop->OnCatapultDestroyed();
  const Ref<SceneObject> wreck = Instantiate(wreckPrefab, position(), rotation());
  wreck->setLocalScaleX(static_cast<float>(_direction));
  Destroy(object());
}

// Facing and position

void Catapult::setDirection(int direction) {
  _direction = direction;
  flippable->setLocalScaleX(static_cast<float>(direction));
  const Ref<Rigidbody> wheel = direction == 1 ? frontWheel : rearWheel;
  _rigidbody->setCenterOfMass(InverseTransformPoint(wheel->position()));
}

// The side's sign takes the post inwards: on the right, a border at x 40 and a distance of 3.5 put
// it at 36.5.
float Catapult::PostX() const { return Realm().GetBorderSide(side, true) - BorderDistance * static_cast<float>(side); }

bool Catapult::IsInPosition() const { return std::abs(PostX() - x()) <= kPostTolerance; }

// States

void Catapult::SetState(State state) {
  _state = state;
  std::optional<bool> showBarrels;
  switch (state) {
    case State::Disabled: break;
    case State::Moving:
      Realm().AddWork(this);
      SetArmAngle(0.f);
      SendArmAngle();
      _animator->setEnabled(false);
      frontWheel->setKinematic(false);
      rearWheel->setKinematic(false);
      setDirection(static_cast<int>(side));
      // An oil barrel in the spoon goes back to the store here, so being pushed on does not use it
      // up.
      if (NetworkBigBoss::HasWorldAuth()) UnloadProjectile();
      showBarrels = false;
      break;
    case State::Ready:
      Realm().AddWork(this);
      CreateProjectile();
      _animator->Play(kReady);
      showBarrels = true;
      break;
    case State::Firing:
      _animator->setEnabled(true);
      _animator->SetTrigger(kFire);
      if (fireSound) fireSound->Play(position());
      showBarrels = true;
      break;
    case State::Reloading:
      Realm().AddWork(this);
      _rigidbody->setVelocity({0.f, 0.f});
      _animator->setEnabled(false);
      showBarrels = true;
      break;
  }
  if (showBarrels && storedBarrelParent && storedBarrelParent->activeSelf() != *showBarrels) {
    SetBarrelParentState(*showBarrels);
  }
  // A catapult that sees an enemy as it becomes ready fires at once, and the peer hears of that instead.
  if (ShouldSend() && !(state == State::Ready && _enemyScanner.IsAny())) {
    // ShouldSend fails without world authority, so a state that came from the host is not sent
    // back.
    _stateCall.Send(static_cast<uint8_t>(state));
  }
}

void Catapult::RecvStateUpdate(uint8_t state) {
  const auto received = static_cast<State>(state);
  // The byte comes from the network: 0 to 4 name states, and a 5 is refused before anything
  // changes.
  if (!IsDefined(received)) throw BadMessage(Format("no catapult state {0}", state));
  SetState(received);
}

void Catapult::OnUpdate() {
  if (!_hasAuthority) return;
  switch (_state) {
    case State::Reloading:
      // Entering Moving lowers the arm to 0, so the next check cannot also make it ready in the
      // same frame.
      if (!IsInPosition()) SetState(State::Moving);
      if (arm->localRotation() >= ArmMaxAngle) SetState(State::Ready);
      break;
    case State::Ready: UpdateReady(); break;
    case State::Moving: UpdateMoving(); break;
    default: break;
  }
  // The animator can turn the arm without going through SetArmAngle, so the rope is fitted again
  // each frame.
  HandlePostArmChange();
}

void Catapult::UpdateReady() {
  enemy = _enemyScanner.GetAny();
  if (enemy) {
    const Ref<Damageable> target = enemy->GetComponent<Damageable>();
    if (target && target->IsDamagedBy(DamageSource::BoulderFriendly)) fireNow = true;
  }
  if (fireNow) {
    fireNow = false;
    SetState(State::Firing);
    // From here a barrel counts as thrown: with 2 in store and 1 in the spoon, a save taken before
    // this says 3 and one taken after says 2.
    currentLaunchableIsOil = false;
  }
  if (!IsInPosition()) SetState(State::Moving);
}

void Catapult::UpdateMoving() {
  if (IsInPosition()) {
    SetState(State::Reloading);
    speed = 0.f;
  } else {
    const float pushers = static_cast<float>(_currentActors.size());
    // Four pushers at the default 0.15 each give 0.6 units a second towards the post; with nobody
    // pushing it stands still.
    speed = Mathf::Sign(PostX() - x()) * _speedPerWorker * pushers;
  }
  _rigidbody->setVelocity({speed, 0.f});
}

// Goes to Firing from whatever state it is in. With an empty spoon the animation is still
// triggered, and the release step throws nothing.
void Catapult::Fire() {
  SetState(State::Firing);
  currentLaunchableIsOil = false;
}

void Catapult::DebugFireContinuously() {
  if (_continuousFire) {
    StopTask(std::exchange(_continuousFire, nullptr));
    return;
  }
  _continuousFire = StartTask(FireWheneverReady());
}

Task Catapult::FireWheneverReady() {
  while (true) {
    if (_state == State::Ready && !fireNow) fireNow = true;
    co_yield Task::NextFrame();
  }
}

// The arm

void Catapult::SetArmAngle(float degrees) {
  arm->setLocalRotation(degrees);
  HandlePostArmChange();
}

void Catapult::SendArmAngle() const {
  if (!ShouldSend() || !_armRotateCall.CanSend()) return;
  // The write buffer is shared, so it is made ready just before use and only once sending is
  // certain. One float goes out, the length that RecvArmRotate insists on.
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(arm->localRotation());
  _armRotateCall.SendWritten();
}

void Catapult::RecvArmRotate() {
  constexpr int expected = sizeof(float);
  const int received = ByteBuffer::PollDataAvailableLength();
  if (received != expected) {
    Log::Error(this, "Incorrect data signature for function 'Catapult:RecvArmRotate': Expected {0}, received {1}",
               expected, received);
    return;
  }
  SetArmAngle(ByteBuffer::ReadFloat());
}

void Catapult::HandlePostArmChange() {
  if (!rope) return;
  const Vector3 attach = arm->TransformPoint(ArmAttach);
  const Vector2 d = Vector2(attach) - Vector2(rope->position());
  const float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg - rotation();
  rope->setLocalRotation(flippable->localScale().x == -1.f ? 90.f - angle : angle);
  // A distance of 2 units is 64 pixels, and at 4 pixels for each unit of scale the rope gets a
  // scale of 16.
  rope->setLocalScaleX(glm::length(d) * kPixelsPerUnit * kRopePixelsPerScale);
}

void Catapult::Crank() {
  const float current = arm->localRotation();
  // The step is a share of the 68 degree swing, capped at what is left. At a combined rate of 0.25
  // it is 17 degrees, so four steps finish from 0, while from 60 only 8 are added.
  const float step = std::min(ArmMaxAngle - current, (crankRate + crankRateIncrease) * ArmMaxAngle);
  SetArmAngle(current + step);
  SendArmAngle();
  if (windingUpSound && !(_windingUpEmitter && _windingUpEmitter->isPlaying())) {
    _windingUpEmitter = windingUpSound->Play(position());
  }
}

// As a place of work

int Catapult::GetMaxActors() const { return _state == State::Moving ? kPushers : 1; }

float Catapult::GetMinWorkTime() const {
  if (_state == State::Moving) return kPushSeconds;
  return _state == State::Ready ? kAimSeconds : 0.f;
}

int Catapult::GetJobPriority() const {
  const JobPriorities& priorities = *Managers::Inst()->jobPriorities;
  return NeedsWork() ? priorities.catapultHighPrio : priorities.catapultLowPrio;
}

bool Catapult::GetCanFlee() const { return !Realm().IsWithinWalls(x()); }

WorkAnimation Catapult::GetWorkAnimation() const {
  if (_state == State::Moving) return WorkAnimation::Push;
  return _state == State::Reloading ? WorkAnimation::Hammer : WorkAnimation::None;
}

float Catapult::GetJobOffset(Ref<Worker> worker) const {
  if (_state == State::Moving) return 0.f;
  if (_state == State::Reloading) return -static_cast<float>(_direction) * kCrankOffset;
  return worker ? worker->workPositionOffset : 0.f;
}

bool Catapult::OnJobFinish(Ref<Worker>) {
  if (_state == State::Reloading && NetworkBigBoss::HasWorldAuth()) Crank();
  // Crank turns the arm but leaves the state alone, so even the last step returns true; the next
  // OnUpdate moves on to Ready.
  return NeedsWork();
}

// The ruler's buff

void Catapult::ActivateBuff(float duration, float strength) {
  _buffCall.Send(duration, strength);
  // Crank adds this to crankRate: a rate of 0.1 with a strength of 0.1 winds 13.6 degrees a step
  // in place of 6.8, until EndBuff clears it.
  crankRateIncrease = strength;
  isBuffed = true;
  StartTask(EndBuff(duration));
  Glow(kBuffGlow, duration);
}

Task Catapult::EndBuff(float duration) {
  co_yield Task::Seconds(duration);
  Glow(kBuffEndGlow, 0.f);
  crankRateIncrease = 0.f;
  isBuffed = false;
}

void Catapult::ForceDeactivate() { Glow(kNoGlow, 0.f); }

void Catapult::Glow(Color color, float duration) const {
  for (const Ref<SpriteRendererFX>& sprite : _damageable->spriteFXs())
    if (sprite) sprite->GlowOverlay(color, duration);
}

// Wheels

void Catapult::OnPositionUpdated(float diff) {
  TurnWheel(frontWheel, cachedFrontWheelColl, diff);
  TurnWheel(rearWheel, cachedRearWheelColl, diff);
}

void Catapult::TurnWheel(Ref<Rigidbody> wheel, Ref<CircleCollider> collider, float diff) const {
  if (!wheel || !collider || collider->radius() <= 0.f) return;
  // The wheel rolls without slipping: a move of 1 on a radius of 0.5 is about a third of a turn,
  // 115 degrees, clockwise for a positive diff. A zero radius would divide by zero, hence the
  // check above.
  wheel->setRotation(wheel->rotation() - 360.f * diff / (2.f * Mathf::PI * collider->radius()));
}

// Saves and the peer

SavedRecord Catapult::RetrieveData() {
  const int oil = queuedOilBarrels + (_projectile && currentLaunchableIsOil ? 1 : 0);
  return CatapultData{side, _state, oil};
}

void Catapult::ApplyData(const SavedRecord& record) {
  const auto data = record.As<CatapultData>();
  // Bad values are replaced, not refused: a side other than left becomes right, and an unknown
  // state becomes Moving. A negative barrel count is stored as it is and raised to 0 in
  // ApplySavedState.
  const Side savedSide = data.side == Side::Left ? Side::Left : Side::Right;
  const State savedState = IsDefined(data.state) ? data.state : State::Moving;
  if (data.oilBarrels < 0)
    Log::Error(this, "A catapult cannot hold {0} oil barrels; it loads with none", data.oilBarrels);
  _data = Saved{savedSide, savedState, data.oilBarrels};
}

void Catapult::GetSerializationData() {
  // DeserializeFromData reads these in the same order. The clamp keeps a large count from wrapping
  // in its one byte: 300 is sent as 255, not 44.
  ByteBuffer::Write(static_cast<uint8_t>(_state), static_cast<uint8_t>(std::clamp(queuedOilBarrels, 0, 255)),
                    arm->localRotation());
}

void Catapult::DeserializeFromData() {
  setLocalScale(Vector3(1.f));
  flippable->setLocalScaleX(side == Side::Left ? -1.f : 1.f);
  Log::Info(this, "Setup catapult on the {0} side", side);
  // The state goes first, because SetState shows or hides the barrels and, for Moving, zeroes the
  // arm. The count and the angle applied after it then have the last word.
  RecvStateUpdate(ByteBuffer::ReadByte());
  ApplyOilNum(ByteBuffer::ReadByte());
  const float angle = ByteBuffer::ReadFloat();
  SetArmAngle(_state == State::Moving ? 0.f : angle);
  frontWheel->setKinematic(false);
  rearWheel->setKinematic(false);
}
