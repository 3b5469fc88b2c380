#pragma once

#include "engine/animation/animator.h"
#include "net/authority_req.h"
#include "net/rpcable.h"

class AnimationEventBroadcaster;
class Fire;
class InputPlayer;
class Player;

/// A ruler's special power, on the ruler's figure. This class reads the button, keeps the peers in step and shows the
/// cooldown on the torch. The effect itself is called by the ruler's "Special" clip, and the power is ready again only
/// when the torch's "Recover" clip has reported its end.
class RulerAbility : public Component, public IRPCable, public IAuthorityReq {
  REFLECTED

 public:
  enum class CooldownIndicatorType { DowsesTorch, ChangesLightColor, DimLight };

  virtual bool CanActivate() const;
  virtual bool CanCancel() const { return !CanActivate(); }
  virtual void Activate();
  /// End a lasting effect early: for the game's reasons, or at the player's wish.
  virtual void DeactivateRulerAbility() {}
  virtual void CancelRulerAbility() {}

  /// The torch has recovered from the last use.
  bool IsReady() const { return isCooldownAnimationOver; }
  void StartAbilityOnCooldownIndicator();
  /// Gives up the net id, for the next figure of this monarch to take.
  void CleanCRPCHeader();

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

  float cooldown = 0.f;
  /// When the running cooldown ends, in seconds since the scene was loaded.
  float nextActivationTime = 0.f;
  Ref<SceneObject> torchObject;
  Color cooldownTorchColor = Color::magenta;
  float cooldownLightIntensity = 0.f;

 protected:
  static constexpr int APSpecial = Animator::StringToHash("Special");

  virtual int playerOneAbilityNetID() const = 0;
  virtual int playerTwoAbilityNetID() const = 0;

  /// Whether the monarch's own player has just pressed the button.
  bool WasButtonPressed() const;
  /// Starts a cooldown of that length. One that is running already goes on to its own end.
  void StartCooldown(float seconds);
  /// Shows cooldowns on that torch from now on, and makes the power ready.
  void SetupRulerTorch(Ref<SceneObject> torch);
  void SendDeactivate() { _deactivate.Send(); }

  CooldownIndicatorType _cooldownIndicatorType = CooldownIndicatorType::DowsesTorch;
  Ref<Player> player;
  Ref<Animator> animator;
  Ref<Animator> torchAnimator;
  InputPlayer* controllerInput = nullptr;  ///< None for a monarch of the other peer.
  TaskHandle abilityCooldownRoutine;

 private:
  void UpdateControllerInput();
  void ManageObjectOnNetworkUsingPlayerId();
  void OnNetworkPresenceChange();
  void ReleaseTorch();
  Task FlourishTorch();
  Task SignalCooldownOver(float abilityCooldown);
  void StopAbilityOnCooldownIndicator();
  Ref<Fire> torchFire() const;
  Task LerpLightColor(Color from, Color to, float duration);
  Task LerpLightIntensity(float target, float duration);
  void BlendLightColor(Color from, Color to);
  void BlendLightIntensity(float target);

  Ref<AnimationEventBroadcaster> _recoverEventBroadcaster;
  TaskHandle _flourish;
  TaskHandle _activeColorLerpRoutine;
  TaskHandle _activeLightLerpRoutine;
  bool isCooldownAnimationOver = false;
  Color _originalTorchColor;
  float _originalLightIntensity = 1.f;

  PeerCall<> _activate{this, &RulerAbility::Activate};
  PeerCall<> _deactivate{this, &RulerAbility::DeactivateRulerAbility};
  PeerCall<> _cancel{this, &RulerAbility::CancelRulerAbility};
};
