#include "monarch/player.h"

#include "common/color/color_functions.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "common/units/fixed_transform.h"
#include "common/units/mover.h"
#include "common/units/target_cacher.h"
#include "economy/payable.h"
#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "flow/game.h"
#include "monarch/player_camera.h"
#include "monarch/rider.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "presentation/blend/blender.h"
#include "presentation/blend/blender_state.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "services/text/language.h"
#include "units/damageable.h"
#include "units/droppables/coin.h"
#include "units/wallet/coin_bag.h"
#include "units/wallet/wallet.h"
#include "world/nature/grass.h"

REFLECT(Player, Component) {
  FIELD(torchBrightnessThreshold);
  FIELD(crownPrefab);
  FIELD(keyDownThreshold);
  FIELD(touchPressedThreshold);
  FIELD(timeBetweenCoinsForTouchSupport);
  FIELD(timeBeforeTransaction);
  FIELD(timeBeforeCancel);
  FIELD(overflowCoinsWaterProbability);
  FIELD(coinDropSound);
  FIELD(coinLaunchSound);
  FIELD(gemLaunchSound);
  FIELD(lostCrownSound);
  FIELD(pickupCrownSound);
  FIELD(changeSteedSound);
  FIELD(pickupPassengerSound);
  FIELD(dumpPassengerSound);
  FIELD(playerId);
  FIELD(hasCrown);
}

namespace {

constexpr int APSpeed = Animator::StringToHash("Speed");

constexpr float MaxAcceleration = 0.5f;
/// The second monarch rides this much nearer to the camera.
constexpr float DepthPerPlayer = -0.025f;
constexpr float AutoDropInterval = 1.f;

/// At or below this stamina the steed's breath shows.
constexpr float PuffingStamina = 0.2f;
/// A meal that is still this fresh keeps while the steed stands.
constexpr float FreshMealShare = 0.9f;
/// The ground is probed under the steed's head.
constexpr float ProbeAhead = 0.5f;

std::string NameOf(int playerId) { return Format("Player {0}", playerId + 1); }

/// A blow knocks things the way its dealer moves, or else the way it faces.
float KnockDirection(const SceneMember& damager) {
  constexpr float movingSpeed = 0.2f;
  const Ref<Rigidbody> body = damager.GetComponent<Rigidbody>();
  return body && std::abs(body->velocity().x) > movingSpeed ? Mathf::Sign(body->velocity().x) : damager.localScale().x;
}

}  // namespace

void Player::OnCreate() {
  _wallet = GetComponent<Wallet>();
  mover = GetComponent<Mover>();
  damageable = GetComponent<Damageable>();
  _rigidbody = GetComponent<Rigidbody>();
  _grassLayer = LayerMask::Of(Layers::NotGrassable);
  _forestLayer = LayerMask::Of(Layers::Forest);
  _skinColor = ColorFunctions::RandomSkinColor();
  timeBetweenCoins = timeBetweenCoinsForTouchSupport;
  hasCrown = true;
  Language::SetGender(_model);
  // Named as the island's save knows him, since the save is applied before the realm sets him up.
  if (playerId == 0 || playerId == 1) setName(NameOf(playerId));
}

void Player::OnEnable() { Managers::Inst()->targetCache->RegisterLowPriorityTarget(damageable); }

void Player::OnStart() {
  actionState = ActionState::Stand;
  mover->maxAccelerationPerFrame = MaxAcceleration;
  damageable->OnReceiveDamage.Subscribe(this, &Player::HandleOnReceiveDamage);
  CampaignSaveData::OnCoatOfArmsChanged.Subscribe(this, &Player::SetupPlayerModel);
  SetupPlayerModel();
  if (!hasCrown) UpdateVulnerability();
}

void Player::OnDisable() {
  _isPickingUpCrown = false;
  if (const Ref<Managers> managers = Managers::Inst()) managers->targetCache->DeregisterLowPriorityTarget(damageable);
}

void Player::SetupAsPlayer(int id) {
  if (id != 0 && id != 1) {
    Log::Error("Invalid player ID passed to player initialisation! Expect 0 or 1, received {0}", id);
    return;
  }
  playerId = id;
  isOnBoat = false;

  const Ref<Game> game = Managers::Inst()->game;
  const bool isHost = NetworkBigBoss::HasWorldAuth();
  if (Managers::COOP_ENABLED || (isHost && id == 0)) {
    AimPlayerCamera(id, object(), true);
    if (id == 0) game->SendInputTo(this);
    if (id == 1) game->SendSecondaryInputTo(this);
  } else if (id == 0) {
    hasLocalAuthority = false;
  } else {
    object()->SetActive(!isHost);
  }

  _coinBag = _wallet->SetupAsPlayer(id);
  _coinBag->SetPlayer(this);
  // A purse loaded with the island was filled before it had a bag to show it in.
  if (hasLocalAuthority && (_wallet->coins() > 0 || _wallet->gems() > 0)) _wallet->ShowCoinBag();
  setName(NameOf(id));
  damageable->invulnerable = false;
  if (const Ref<FixedTransform> depth = GetComponent<FixedTransform>()) {
    if (!_templateDepth) _templateDepth = depth->z;
    depth->SetFixZ(*_templateDepth + float(id) * DepthPerPlayer);
  }
  OnSetupPlayerId();
}

Ref<Player> Player::OtherMonarch() const {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  return playerId == 0 ? dominion->playerTwo : dominion->playerOne;
}

int Player::coins() const { return _wallet->coins(); }
int Player::gems() const { return _wallet->gems(); }
bool Player::IsTired() const { return _steed && _steed->tiredTimer > 0.f; }  // a joining client may have none yet

float Player::currentSpeed() const {
  return hasLocalAuthority ? mover->ActualSpeed() : _steed->animator->GetFloat(APSpeed);
}

// Input

void Player::ReceiveInput(InputPlayer& input) {
  PlayerInput wishes = PlayerInput::Read(input);
  // The key went down while the monarch was not listening, as when the menu was still closing: it counts as pressed
  // now, so that holding it pays.
  const bool listenedLastFrame = _lastInputFrame == Time::frameCount() - 1;
  if (wishes.payKey && !(listenedLastFrame && _payKeyWasHeld)) wishes.payKeyDown = true;
  _payKeyWasHeld = wishes.payKey;
  _lastInputFrame = Time::frameCount();
  if (!_tunnel) {
    wishes.Drive(*this);
  } else if (!NetworkBigBoss::HasWorldAuth()) {
    _inputCall.Send(int16_t(wishes.ToMask()));
  } else if (_inputChannel) {
    wishes.Drive(*_inputChannel);
  }
}

void Player::ReleaseInput() {
  CancelTransaction();
  SetActionState(ActionState::Stand);
}

void Player::SetTunnelInput(bool tunnel) {
  _tunnel = tunnel;
  if (!NetworkBigBoss::HasWorldAuth()) _tunnelingCall.Send(tunnel);
}

void Player::SetInputRouting(bool value, Ref<IUnitController> unitController, Ref<IUnitControllable> controllable) {
  _inputChannel = controllable;
  SetTunnelInput(value);
  if (!NetworkBigBoss::HasWorldAuth()) return;
  if (unitController && controllable) controllable->AssumeControl(playerId, unitController);
  _tunnelingCall.Send(value);
}

// Upkeep

void Player::OnUpdate() {
  _rearingTimer += Time::deltaTime();
  _eatTimer += Time::deltaTime();
  _lastEatBeganTimer += Time::deltaTime();

  if (hasLocalAuthority && autoDropCoins && coins() > 0 && Time::time() > lastAutoDropTime + AutoDropInterval) {
    lastAutoDropTime = Time::time();
    _wallet->DropCoin(false, PickUpPolicy::AnybodyExceptDropper);
  }
  if (!_steed) return;
  UpdateSteedCondition();
  SetGroundType(ProbeGround(), false);
  UpdateTorch();
}

void Player::UpdateSteedCondition() {
  Steed& steed = *_steed;
  const bool mealKeeps = IsStationary() && steed.wellFedTimer >= FreshMealShare * steed.wellFedDuration;
  if (!mealKeeps && steed.wellFedTimer >= 0.f) steed.wellFedTimer -= Time::deltaTime();
  if (!hasLocalAuthority) return;

  const bool puffs = (isMoving() || IsStationary()) && (IsTired() || steed.stamina <= PuffingStamina);
  if (puffs != steed.puffActive()) {
    steed.setPuffActive(puffs);
    _staminaCall.Send(puffs);
  }
  const bool sparkles = isRunning() && steed.wellFedTimer >= 0.f;
  if (sparkles != steed.footSparklesActive()) {
    steed.setFootSparklesActive(sparkles);
    _sparkleCall.Send(sparkles);
  }
}

GroundType Player::ProbeGround() const {
  const Vector2 point(x() + ProbeAhead * localScale().x, y());
  if (Physics::OverlapPoint(point, _forestLayer)) return GroundType::Forest;

  // The first region found decides: grass once it has grown, or bare ground.
  std::array<Ref<Collider>, 1> found;
  if (Physics::OverlapPoint(point, _grassLayer, found) == 0) return GroundType::Normal;
  const Ref<SceneObject> patch = found[0]->parent();
  if (!patch || !patch->CompareTag(Tags::Grass)) return GroundType::Normal;
  const Ref<Grass> grass = patch->GetComponent<Grass>();
  return grass && grass->stage() >= 1 ? GroundType::Grass : GroundType::Normal;
}

void Player::SetGroundType(GroundType newType, bool reset) {
  if (!_steed || (newType == groundType && !reset)) return;
  _steed->SetGroundType(newType);
  groundType = newType;
  const bool isSlowed = newType == GroundType::Forest && !IsTransformed();
  mover->SetSpeedMultiplier(isSlowed ? _steed->forestSpeedMultiplier : 1.f, Mathf::Infinity);
}

bool Player::CanEatGroundType() const { return HasAnyFlag(_steed->eatGroundTypes, groundType); }

void Player::UpdateTorch() {
  _activeRider = _steed->activeRider;
  if (!_activeRider || !_activeRider->torch) return;
  const bool isLocalView = playerId == (NetworkBigBoss::HasWorldAuth() ? 0 : 1);
  const Color ambient = Blender::StateFor(isLocalView ? 0 : 1).ambientColor.value;
  _activeRider->torch->SetActive(ambient.grayscale() < torchBrightnessThreshold);
}

// Being hit

/// A hit costs the passenger, or else coins, or else the crown. A stealer goes straight for the crown.
void Player::HandleOnReceiveDamage(int damageMultiplier, Ref<SceneObject> damager, DamageSource source) {
  const bool isStealer = source == DamageSource::Stealer;
  const bool costsPassenger = passenger && !isStealer;
  const bool costsCrown = !costsPassenger && (isStealer || _wallet->IsEmpty());
  // What the hit costs the purse, before any coin drops, or the peer's copy of the purse would lose them twice. A hit
  // that costs the passenger or the crown leaves the coins where they are: told of it, a client would take them off its
  // own monarch's purse, whose count it reports back.
  _damageNoticeCall.Send(int16_t(costsPassenger || costsCrown ? 0 : Mathf::Clamp(damageMultiplier, 0, INT16_MAX)));

  const float direction = damager ? KnockDirection(*damager) : localScale().x;
  if (costsPassenger) {
    DumpPassenger(false);
  } else if (!costsCrown) {
    ScatterPurse(damageMultiplier, direction);
  } else if (hasCrown) {
    const Ref<IUnitControllable> unit = damager ? damager->GetComponent<IUnitControllable>() : nullptr;
    LoseCrown(Vector2(direction, 1.f) * Random::Range(3.f, 6.f), false, unit && unit->PlayerId != -1);
  }

  if (source == DamageSource::Ogre || source == DamageSource::BoulderEnemy) {
    CameraMarshaller::Inst()->GetCamera(0)->Shake(Vector2(position()));
  }
}

/// Gems go last and never sink; half of the coins do.
void Player::ScatterPurse(int count, float direction) {
  for (; count > 0 && _wallet->hasAnything(); --count) {
    const float sideways = direction * Random::Range(0.5f, 4.f);
    const Vector2 force(sideways, Random::Range(3.f, 5.f));
    const bool isGem = coins() == 0;
    if (!isGem && Random::Value() < 0.5f) {
      _wallet->DropCoin(force, PickUpPolicy::Blocked)->DropInWater();
    } else {
      _wallet->DropCoin(force, PickUpPolicy::Nobody, isGem);
    }
  }
}
