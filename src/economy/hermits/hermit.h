#pragma once

#include "common/units/state_machine.h"
#include "economy/payable.h"
#include "engine/animation/tween.h"
#include "net/sync/animation_sync.h"
#include "saves/persistent.h"

class Droppable;
class FixedTransform;
class Mover;
class Rigidbody;

struct HermitData {
  int state = 0;
  bool beenToCastle = false;
};

/// A recluse who knows one special upgrade. Freed from his cabin he idles near the camp; paid, he rides behind the
/// monarch to the building that he can improve. Enemies can carry him off like any loot. The host runs him.
class Hermit : public Payable, public Persistent::IBehaviour, public IAnimReceiver {
 public:
  using HermitType = ::HermitType;
  using HermitPosition = ::HermitPosition;
  using HermitStatus = ::HermitStatus;

  enum class State { IdlingInArea = 0, Halt = 1, Building = 2, Riding = 3, GoToBoat = 5 };

  /// Empty for Total.
  static std::string_view GetHermitTag(HermitType type);
  /// Total for an id that is no hermit's.
  static HermitType GetHermitTypeFromNetId(int netId);
  int GetNetworkIDFromTag() const;

  State currentState() const { return _fsm.current<State>(); }
  bool onBoat() const;
  Ref<Persistent> persistent() const { return GetComponent<Persistent>(); }

  // Riding. The monarch calls these as it takes him up and puts him down.
  void Mount(Ref<SceneObject> seat);
  void SetPlayer(Ref<Player> player);
  void SendOnHermitRide(int playerId) const;
  void Dismount(bool forceNetworkSync);
  /// His upgrade was bought: he hops about the site for a while.
  void Build() { _fsm.GoToState(State::Building); }

  /// The boat is about to sail, and will wait for him if he is free to come.
  void OnBoatReady();
  void SendHermitStolen() const { _stolenCall.Send(); }

  bool CanPay(Ref<Player> player) override;
  void Pay() override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnTriggerExit(Ref<Collider> other) override;
  void OnDisable() override;
  void OnDestroy() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;
  void SetAnimation(int animCode) override;

  HermitType hermitType = HermitType::Horse;
  float walkSpeed = 0.5f;
  float dismountCooldown = 5.f;  ///< Seconds of night that he rides through before he may refuse to go on.

 private:
  // His behaviour, in hermit_behaviour.cpp.
  void BuildStateMachine();
  StateMachine::Steps IdleInArea();
  StateMachine::Steps Halt();
  StateMachine::Steps Building();
  void Ride();
  StateMachine::Steps GetOnBoat();
  void ClimbAboard();
  bool ShouldHalt() const { return !_hasHaltedForPlayer && IsSelected(); }
  bool ShouldRide() const;
  bool ShouldDismount();
  bool ShouldGetOnBoat() const;

  void ShowRiding(bool riding);
  void SaveWhereabouts(HermitPosition position) const;
  void OnPickedUp();
  void OnDropped();
  void StopAndRide();
  void OnDayEnd() { _dismountTimer = 0.f; }
  Task DelayedMount(int playerId);

  void RecvHermitRide(int playerId);
  void RecvHermitColour(Color emblem, Color skin);
  void RecvHermitStolen();

  PeerCall<int> _rideCall{this, &Hermit::RecvHermitRide};  ///< The rider's id, or -1 for getting off.
  HostCall<Color, Color> _colourCall{this, &Hermit::RecvHermitColour};
  HostCall<> _stolenCall{this, &Hermit::RecvHermitStolen};

  Ref<Animator> _animator;
  Ref<AnimationSync> _animSync;
  Ref<Droppable> _droppable;
  Ref<FixedTransform> _fixedTransform;
  Ref<Mover> _mover;
  Ref<PositionSync> _positionSync;
  Ref<Rigidbody> _rigidbody;
  Ref<SpriteRendererFX> _spriteFX;

  StateMachine _fsm;
  Ref<Player> _playerPassengerTo;
  Tween _hopTween;
  float _dismountTimer = 0.f;
  bool _hasBeenInsideDominion = false;  ///< Until he has seen the realm he puts up with any night ride.
  bool _hasHaltedForPlayer = false;
};

namespace HermitX {

/// The last hermit of that type in the list, or none.
Ref<Hermit> Get(std::span<const Ref<Hermit>> hermits, HermitType type);

}  // namespace HermitX
