/*
 * Keeps a double beside a mounted monarch, copying his position, facing and actions until its time
 * runs out. SetPlayerAndSteedType ties it to its steed and ruler and starts its tasks; until then
 * OnUpdate does nothing. The peer with authority over the ruler measures the speed, picks the
 * actions and counts down the time, then sends each to the other peer, whose double follows those
 * messages. Position is not sent: each peer takes it from its own copy of the ruler. Damage is
 * handled apart from this, by remembering who has struck before.
 */
#include "powers/abilities/clone_ruler_ability_behaviour.h"

#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "common/units/target_cacher.h"
#include "enemies/units/troll.h"
#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "net/network_postbox.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "units/damage_source.h"
#include "units/damageable.h"

REFLECT(CloneRulerAbilityBehaviour, Component) {
  FIELD(rulerAnimator);
  FIELD(rulerAnimatorSync);
  FIELD(crown);
  FIELD(cursedCrown);
}

namespace {

constexpr int APRear = Animator::StringToHash("Rear");
constexpr int APEat = Animator::StringToHash("Eat");
constexpr int APSpeed = Animator::StringToHash("Speed");
constexpr int APSpit = Animator::StringToHash("Spit");
constexpr int APManualAttack = Animator::StringToHash("ManualAttack");
constexpr float SpeedReportInterval = 0.05f;

bool IsOwner(const Ref<Player>& ruler) { return ruler && ruler->hasLocalAuthority; }

// Null when the managers do not exist, so that OnDisable can run after they are gone.
Ref<TargetCacher> Targets() { return Managers::InstExists() ? Managers::Inst()->targetCache : nullptr; }

}  // namespace

void CloneRulerAbilityBehaviour::OnCreate() {
  damageable = GetComponent<Damageable>();
  RegisterWithNetworkBoss();
  NetworkPostbox::RegisterObject(object(), NetworkPostbox::PlayerSteedCloneID, CRPCType::Dynamic);
}

void CloneRulerAbilityBehaviour::OnEnable() {
  if (!damageable) return;
  if (const Ref<TargetCacher> targets = Targets()) targets->RegisterPriorityTarget(damageable);
  damageable->OnReceiveDamage.Subscribe(this, &CloneRulerAbilityBehaviour::OnRecieveDamage);
}

void CloneRulerAbilityBehaviour::OnDisable() {
  DeregisterWithNetworkBoss();
  NetworkPostbox::DeregisterObject(object(), NetworkPostbox::PlayerSteedCloneID, CRPCType::Dynamic);
  // The steed points back at its double, and the link has to go with it.
  if (_steed) _steed->clone = nullptr;
  if (!damageable) return;
  if (const Ref<TargetCacher> targets = Targets()) targets->DeregisterPriorityTarget(damageable);
  damageable->OnReceiveDamage.Unsubscribe(this, &CloneRulerAbilityBehaviour::OnRecieveDamage);
}

void CloneRulerAbilityBehaviour::SetPlayerAndSteedType(Ref<Steed> steed, Ref<Player> ruler, float duration,
                                                       float positionTime, float xPosOffset, Color overlay) {
  Ruler = ruler;
  _steed = steed;
  offsetFromPlayer = 0.f;
  steedAnimator = GetComponent<Animator>();
  steedAnimatorSync = GetComponent<AnimationSync>();
  rulerRigidbody = ruler->mover ? ruler->mover->rigidbody : nullptr;
  const bool cursed = ruler->CrownType() == CrownType::Cursed;
  if (crown) crown->SetActive(!cursed);
  if (cursedCrown) cursedCrown->SetActive(cursed);
  for (const Ref<SpriteRendererFX>& fx : GetComponentsInChildren<SpriteRendererFX>(true)) fx->setOverlay(overlay);
  steed->clone = this;
  // Only the owner counts down and measures. The other peer's double has no timer of its own and
  // ends when the destroy call arrives.
  if (IsOwner(ruler)) {
    StartTask(Expire(duration), "Expire");
    StartTask(ReportSpeed(), "ReportSpeed");
  }
  // The scale's sign turns the offset to the side the ruler faces: an offset of 2 with a scale of
  // -1 gives -2. It is fixed at this moment and does not swap sides when he turns later.
  StartTask(SlideOut(xPosOffset * ruler->localScale().x, positionTime), "SlideOut");
}

Task CloneRulerAbilityBehaviour::SlideOut(float offset, float seconds) {
  for (float t = 0.f; t <= seconds; t += Time::deltaTime()) {
    // With an offset of 2 over 1 second, half a second in gives 1. A time of zero still makes one
    // pass, which sets the full offset without dividing by zero.
    offsetFromPlayer = seconds > 0.f ? Mathf::Lerp(0.f, offset, t / seconds) : offset;
    co_yield Task::FixedStep();
  }
}

Task CloneRulerAbilityBehaviour::ReportSpeed() {
  while (true) {
    co_yield Task::Seconds(SpeedReportInterval);
    if (!rulerRigidbody) continue;
    // Set here as well as sent, so that OnUpdate reads the same field on both peers. At one report
    // every 0.05 seconds, that is at most 20 messages a second.
    speed = rulerRigidbody->velocity().x;
    _speed.Send(speed);
  }
}

Task CloneRulerAbilityBehaviour::Expire(float seconds) {
  co_yield Task::Seconds(seconds);
  DestroySceneObject();
}

void CloneRulerAbilityBehaviour::DestroySceneObject() {
  // This method also receives the destroy call. The receiving peer is not the owner, so it
  // destroys its double without sending the call back.
  if (IsOwner(Ruler)) _destroy.Send();
  Destroy(object());
}

void CloneRulerAbilityBehaviour::OnUpdate() {
  if (!_steed || !Ruler) return;
  const bool owner = IsOwner(Ruler);
  if (owner) {
    for (const Ref<Animator>& animator : {steedAnimator, rulerAnimator}) {
      if (!animator) continue;
      // A trigger stays set until a transition uses it. Clearing them each frame keeps an old one
      // from playing after the steed's action is over.
      for (const int trigger : {APEat, APSpit, APRear, APManualAttack}) animator->ResetTrigger(trigger);
    }
  }
  // The sign is dropped because the facing comes from the scale. This must come before
  // MirrorAction, whose SetAnimation puts the speed to zero for the action and would otherwise be
  // overwritten.
  SetSpeedParameter(std::abs(speed));
  if (owner) MirrorAction();
  setLocalScale(Ruler->localScale());
  // The double keeps its own depth and takes only x and y from the ruler.
  setPosition(Vector3(Ruler->x() + offsetFromPlayer, Ruler->y(), z()));
}

void CloneRulerAbilityBehaviour::SetSpeedParameter(float value) {
  for (const Ref<Animator>& animator : {steedAnimator, rulerAnimator}) {
    if (animator) animator->SetFloat(APSpeed, value);
  }
}

void CloneRulerAbilityBehaviour::MirrorAction() {
  switch (Ruler->actionState) {
    case PlayerActionState::Eat: SetAnimation(APEat); break;
    case PlayerActionState::Spit: SetAnimation(APSpit); break;
    case PlayerActionState::Rear: SetAnimation(APRear); break;
    case PlayerActionState::ManualAttack: SetAnimation(APManualAttack); break;
    default: break;
  }
}

void CloneRulerAbilityBehaviour::SetAnimation(int animCode) {
  // A relay that comes late must not start an action that the real steed is not taking.
  const Ref<Animator> real = _steed ? _steed->animator : nullptr;
  if (!real || !real->GetBool(animCode)) return;
  SetSpeedParameter(0.f);
  for (const Ref<Animator>& animator : {steedAnimator, rulerAnimator}) {
    if (animator) animator->SetTrigger(animCode);
  }
  // The peer that got here through a relay stops, so the action is not echoed back.
  if (!IsOwner(Ruler)) return;
  if (rulerAnimatorSync) rulerAnimatorSync->Send(animCode);
  if (steedAnimatorSync) steedAnimatorSync->Send(animCode);
}

void CloneRulerAbilityBehaviour::PassthroughAnimationSend(int animCode) {
  // Neither plays the action here nor asks the real steed, unlike SetAnimation.
  if (rulerAnimatorSync) rulerAnimatorSync->Send(animCode);
}

void CloneRulerAbilityBehaviour::OnRecieveDamage(int, Ref<SceneObject> damager, DamageSource source) {
  if (!damager) return;
  // The first blow from each damager is only noted, whatever its source. The second finds it in
  // the set and goes on to the troll check.
  if (!damagedByGreed.contains(damager)) {
    damagedByGreed.insert(damager);
    return;
  }
  // A troll strikes a double twice, and then sees through every double.
  if (source == DamageSource::Troll) {
    if (const Ref<Troll> troll = damager->GetComponent<Troll>()) troll->ignoreClone = true;
  }
}
