/*
 * Turns a button press into a ruler's power and carries its cooldown through to the end. OnUpdate
 * runs Activate or CancelRulerAbility here first and then sends the same call to the peer.
 * Activate fires the figure's trigger and starts a timer; the timer asks the torch to recover, and
 * the torch's animation event leads to StopAbilityOnCooldownIndicator. The flag
 * isCooldownAnimationOver ties these steps together and is what CanActivate asks. OnEnable and
 * OnDisable pair up the subscriptions, the net registration and the controller.
 */
#include "powers/abilities/ruler_ability.h"

#include "common/scene/managers.h"
#include "common/units/animation_x.h"
#include "engine/input/input.h"
#include "engine/input/input_player.h"
#include "engine/render/light.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "presentation/light/fire.h"
#include "services/input/input_action_ids.h"

ENUM_NAMES(RulerAbility::CooldownIndicatorType, DowsesTorch, ChangesLightColor, DimLight);

REFLECT(RulerAbility, Component) {
  FIELD(cooldown);
  FIELD(torchObject);
  FIELD(cooldownTorchColor);
  FIELD(cooldownLightIntensity);
  FIELD(_cooldownIndicatorType);
  METHOD(StartAbilityOnCooldownIndicator);
}

namespace {

constexpr float colorLerpDuration = 1.f;
constexpr float lightLerpDuration = 0.5f;
constexpr int APRecover = Animator::StringToHash("Recover");
// The torch's idle flourish comes every so many whole seconds.
constexpr int FlourishMinSeconds = 20;
constexpr int FlourishMaxSeconds = 60;

[[noreturn]] void BadIndicator(RulerAbility::CooldownIndicatorType type) {
  throw std::out_of_range(Format("No such cooldown indicator: {0}", static_cast<int>(type)));
}

}  // namespace

void RulerAbility::OnCreate() {
  animator = GetComponent<Animator>();
  player = GetComponentInParent<Player>(true);
}

void RulerAbility::OnEnable() {
  // Looked up again on each enable, because the figure may by now sit under another player than at
  // creation.
  player = GetComponentInParent<Player>(true);
  if (player) player->OnSetupPlayerId.Subscribe(this, &RulerAbility::UpdateControllerInput);
  NetworkBigBoss::OnNetworkPresenceChange.Subscribe(this, &RulerAbility::OnNetworkPresenceChange);
  RegisterWithNetworkBoss();
  controllerInput = nullptr;
  UpdateControllerInput();
  ManageObjectOnNetworkUsingPlayerId();
  // This also sets the ready flag, so a figure that is enabled again starts without a cooldown,
  // whatever nextActivationTime still says.
  SetupRulerTorch(torchObject);
}

void RulerAbility::OnDisable() {
  NetworkBigBoss::OnNetworkPresenceChange.Unsubscribe(this, &RulerAbility::OnNetworkPresenceChange);
  CleanCRPCHeader();
  if (_recoverEventBroadcaster) {
    _recoverEventBroadcaster->AnimationEventTriggered.Unsubscribe(this, &RulerAbility::StopAbilityOnCooldownIndicator);
  }
  if (player) player->OnSetupPlayerId.Unsubscribe(this, &RulerAbility::UpdateControllerInput);
  DeregisterWithNetworkBoss();
  controllerInput = nullptr;
}

// Both kinds of early end are run, so that a subclass overriding either one drops its lasting
// effect when a peer comes or goes.
void RulerAbility::OnNetworkPresenceChange() {
  DeactivateRulerAbility();
  CancelRulerAbility();
}

// With world authority, playerId 1 reads controller 1; on a client the same monarch reads
// controller 0. An unset id (-1) or a monarch without local authority leaves the pointer null, and
// WasButtonPressed then stays false.
void RulerAbility::UpdateControllerInput() {
  controllerInput = nullptr;
  if (!player || player->playerId == -1 || !player->hasLocalAuthority) return;
  // A client has one monarch of its own, whom the first controller drives.
  controllerInput = &Input::GetPlayer(NetworkBigBoss::HasWorldAuth() ? player->playerId : 0);
}

// Also has to cope with being called when the object is already registered: a current header with
// the wanted id is kept, and one with another id is given up before the new registration. A
// playerId other than 0 or 1 registers nothing.
void RulerAbility::ManageObjectOnNetworkUsingPlayerId() {
  if (!player) return;
  int wanted = -1;
  if (player->playerId == 0) wanted = playerOneAbilityNetID();
  if (player->playerId == 1) wanted = playerTwoAbilityNetID();
  if (wanted == -1) return;
  if (parentHeaderRef && parentHeaderRef->isCurrent()) {
    if (parentHeaderRef->netID == wanted) return;
    CleanCRPCHeader();
  }
  NetworkPostbox::RegisterObject(object(), wanted, CRPCType::Dynamic);
}

// The header is needed for deregistering and flushing, so the reference is dropped last. A second
// call finds it null and does nothing.
void RulerAbility::CleanCRPCHeader() {
  if (!parentHeaderRef) return;
  NetworkPostbox::DeregisterObject(parentHeaderRef);
  parentHeaderRef->Flush();
  parentHeaderRef = nullptr;
}

bool RulerAbility::WasButtonPressed() const {
  return controllerInput && controllerInput->GetButtonDown(InputActionIds::ActivateRulerAbility);
}

void RulerAbility::OnUpdate() {
  if (!WasButtonPressed()) return;
  if (CanActivate()) {
    Activate();
    _activate.Send();
  } else if (CanCancel()) {
    // By default CanCancel is the opposite of CanActivate, so a press during the cooldown lands
    // here. The base CancelRulerAbility is empty, and such a press has an effect only where a
    // subclass overrides it.
    CancelRulerAbility();
    _cancel.Send();
  }
}

bool RulerAbility::CanActivate() const {
  if (!player || player->isInteractingWithTeleporter || player->isOnBoat || !isCooldownAnimationOver) return false;
  const Ref<Managers> managers = Managers::Inst();
  return managers && managers->game && managers->game->InPlayableState();
}

// Only the trigger and the timer start here. Without an animator the cooldown still runs, though
// no clip is there to call the effect.
void RulerAbility::Activate() {
  if (animator) animator->SetTrigger(APSpecial);
  StartCooldown(cooldown);
}

void RulerAbility::StartCooldown(float seconds) {
  isCooldownAnimationOver = false;
  // Started at second 100 with a length of 30, this gives 130. CanActivate does not look at this
  // time but at the flag above.
  nextActivationTime = Time::timeSinceSceneLoad() + seconds;
  // The handle of an earlier timer is overwritten, not stopped. A caller who wants to replace a
  // running cooldown must stop that task first, as VarkonRulerAbility does.
  abilityCooldownRoutine = StartTask(SignalCooldownOver(seconds), "SignalCooldownOver");
}

Task RulerAbility::SignalCooldownOver(float abilityCooldown) {
  co_yield Task::Seconds(abilityCooldown);
  // A torch that cannot play its recovery, or cannot report its end, would keep the power from ever being ready.
  if (!torchAnimator || !torchAnimator->isActiveAndEnabled() || !_recoverEventBroadcaster) {
    StopAbilityOnCooldownIndicator();
    co_return;
  }
  torchAnimator->ResetTrigger(APRecover);
  torchAnimator->SetTrigger(APRecover);
}

void RulerAbility::ReleaseTorch() {
  StopTask(_flourish);
  _flourish = nullptr;
  if (_recoverEventBroadcaster) {
    _recoverEventBroadcaster->AnimationEventTriggered.Unsubscribe(this, &RulerAbility::StopAbilityOnCooldownIndicator);
  }
  _recoverEventBroadcaster = nullptr;
}

// A null torch is allowed: animator and broadcaster become null, and SignalCooldownOver then makes
// the power ready by itself when the time is up.
void RulerAbility::SetupRulerTorch(Ref<SceneObject> torch) {
  // A torch that is given up keeps neither our listener nor a flourish of ours.
  ReleaseTorch();
  torchAnimator = torch ? torch->GetComponent<Animator>() : nullptr;
  _recoverEventBroadcaster = torch ? torch->GetComponent<AnimationEventBroadcaster>() : nullptr;
  if (_recoverEventBroadcaster) {
    _recoverEventBroadcaster->AnimationEventTriggered.Subscribe(this, &RulerAbility::StopAbilityOnCooldownIndicator);
  }
  isCooldownAnimationOver = true;
  // The flourish needs a torch animator that has the trigger, and a figure that is active to run
  // the task on.
  if (torchAnimator && torchAnimator->isActiveAndEnabled() && torchAnimator->HasParameter(APSpecial) &&
      activeInHierarchy()) {
    _flourish = StartTask(FlourishTorch(), "FlourishTorch");
  }
}

Task RulerAbility::FlourishTorch() {
  while (true) {
    const int seconds = Random::Range(FlourishMinSeconds, FlourishMaxSeconds);
    co_yield Task::Seconds(static_cast<float>(seconds));
    // The torch may have been destroyed during the wait.
    if (!torchAnimator) co_return;
    torchAnimator->ResetTrigger(APSpecial);
    torchAnimator->SetTrigger(APSpecial);
  }
}

Ref<Fire> RulerAbility::torchFire() const {
  return torchAnimator ? torchAnimator->GetComponentInChildren<Fire>(true) : nullptr;
}

// Changes the torch's look only; readiness and timer are untouched. Subclasses whose effect lasts
// a while call it late, when the effect ends.
void RulerAbility::StartAbilityOnCooldownIndicator() {
  switch (_cooldownIndicatorType) {
    case CooldownIndicatorType::DowsesTorch:
      if (const Ref<Fire> fire = torchFire()) fire->StopFire();
      break;
    case CooldownIndicatorType::ChangesLightColor: {
      const Ref<Fire> fire = torchFire();
      const Ref<Light> light = fire ? fire->light() : nullptr;
      // Remembered from the live light, because StopAbilityOnCooldownIndicator blends back to this
      // value.
      if (light) _originalTorchColor = light->color;
      BlendLightColor(_originalTorchColor, cooldownTorchColor);
      break;
    }
    case CooldownIndicatorType::DimLight:
      if (const Ref<Fire> fire = torchFire()) _originalLightIntensity = fire->intensityMultiplier;
      BlendLightIntensity(cooldownLightIntensity);
      break;
    default: BadIndicator(_cooldownIndicatorType);
  }
}

// Reached from the torch's animation event, or straight from SignalCooldownOver when the torch
// cannot report. Light blends are merely started here, so the power is ready up to a second before
// the light is fully back.
void RulerAbility::StopAbilityOnCooldownIndicator() {
  switch (_cooldownIndicatorType) {
    case CooldownIndicatorType::DimLight: BlendLightIntensity(_originalLightIntensity); break;
    case CooldownIndicatorType::ChangesLightColor: BlendLightColor(cooldownTorchColor, _originalTorchColor); break;
    case CooldownIndicatorType::DowsesTorch:
      if (const Ref<Fire> fire = torchFire()) {
        // The fire component may be switched off, so it is enabled before it is lit.
        if (!fire->enabled()) fire->setEnabled(true);
        fire->StartFire();
      }
      break;
    default: BadIndicator(_cooldownIndicatorType);
  }
  isCooldownAnimationOver = true;
}

// The running blend is stopped first, since two tasks would otherwise write to the same light in
// turn. On an inactive figure no new blend starts, and the light stays as it is.
void RulerAbility::BlendLightColor(Color from, Color to) {
  StopTask(_activeColorLerpRoutine);
  _activeColorLerpRoutine = nullptr;
  if (!activeInHierarchy()) return;
  _activeColorLerpRoutine = StartTask(LerpLightColor(from, to, colorLerpDuration), "LerpLightColor");
}

void RulerAbility::BlendLightIntensity(float target) {
  StopTask(_activeLightLerpRoutine);
  _activeLightLerpRoutine = nullptr;
  if (!activeInHierarchy()) return;
  _activeLightLerpRoutine = StartTask(LerpLightIntensity(target, lightLerpDuration), "LerpLightIntensity");
}

Task RulerAbility::LerpLightColor(Color from, Color to, float duration) {
  const Ref<Fire> fire = torchFire();
  const Ref<Light> light = fire ? fire->light() : nullptr;
  if (!light) co_return;
  for (float t = 0.f; t < duration;) {
    t += Time::deltaTime();
    light->color = Color::Lerp(from, to, t / duration);
    // The light can disappear between two frames, hence the check after the wait.
    co_yield Task::NextFrame();
    if (!light) co_return;
  }
  // The last step seldom falls exactly on the duration, so the end colour is set outright.
  light->color = to;
  _activeColorLerpRoutine = nullptr;
}

Task RulerAbility::LerpLightIntensity(float target, float duration) {
  const Ref<Fire> fire = torchFire();
  if (!fire) co_return;
  // Read from the fire as it is now, so a blend that cuts another short carries on without a jump.
  // Going from 1 to 0.2 in 0.5 seconds, a first frame of 0.1 seconds gives 1 - 0.8 * 0.2 = 0.84.
  const float from = fire->intensityMultiplier;
  for (float t = 0.f; t < duration;) {
    t += Time::deltaTime();
    fire->intensityMultiplier = Mathf::Lerp(from, target, t / duration);
    co_yield Task::NextFrame();
    if (!fire) co_return;
  }
  fire->intensityMultiplier = target;
  _activeLightLerpRoutine = nullptr;
}
