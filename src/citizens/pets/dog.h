#pragma once

#include "citizens/habits/unit_animator.h"
#include "citizens/pets/dog_status.h"
#include "common/color/serializable_color.h"
#include "common/units/side.h"
#include "net/authority_req.h"
#include "net/sync/animation_sync.h"
#include "routine/handles.h"
#include "saves/persistent.h"

class AudioEmitter;
class Boat;
class Droppable;
class Mover;
class Player;
class Portal;
class SpriteRendererFX;

struct DogData {
  SerializableColor color;
  int dogId = 0;
  int attackDirection = 0;
};

/// A monarch's dog. It keeps close, barks towards danger, howls at the worst of it, and comes along on the boat.
class Dog : public Component,
            public Persistent::IBehaviour,
            public IAuthorityReq,
            public IAnimReceiver,
            public IRPCable {
  REFLECTED

 public:
  using DogType = ::DogType;
  using DogPosition = ::DogPosition;
  using DogStatus = ::DogStatus;
  enum class State { Follow = 1, StartIdle = 2, Idle = 4, Bark = 8, Howl = 16, PickedUp = 32, JumpOnBoat = 64 };

  /// Makes it the dog of one of the campaign's two slots, known to the realm and the peer.
  void SetupDog(int dogID);
  int DogId() const { return dogId; }
  Color color() const;
  void setColor(Color color);
  State state() const;

  void DoJumpOnBoat(Ref<Boat> boat);

  void SetAnimation(int animCode) override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerExit(Ref<Collider> other) override;

  int preferedPlayer = 0;  ///< 1 or 2; 0 takes to the nearest monarch.

  float walkSpeed = 2.f;
  float acceleration = 3.f;
  float rubberBandDistOverride = 0.3f;
  Vector2 idleMoveFrequency{3.f, 10.f};  ///< The least and most seconds between strolls.
  float idleWanderDist = 5.f;
  float followOffsetDist = 1.5f;  ///< The gap it leaves behind the steed.
  float startFollowingDist = 6.f;
  float boatJumpDelay = 8.f;

  float greedReactionDist = 20.f;
  float portalReactionDist = 8.f;
  float greedDangerArea = 4.f;             ///< With an enemy this near the monarch, the dog stands right by him.
  float greedProtectPlayerDist = 0.5f;     ///< How far in front of him it then barks,
  float greedBarkPositionDistance = 1.5f;  ///< and how far when the threat is distant.
  Vector2 greedBarkForTime{1.3f, 2.5f};
  float barkCooldownTime = 2.f;
  float howlCooldownTime = 10.f;
  int numberOfBloodMoonHowls = 3;
  Ref<AudioEmitter> barkSound;
  Ref<AudioEmitter> howlSound;

 private:
  struct Behaviour;

  /// How far the nearest threat of one kind is on each side.
  struct Threats {
    Sided<float> toDog{Mathf::MaxValue, Mathf::MaxValue};
    Sided<float> toPlayer{Mathf::MaxValue, Mathf::MaxValue};

    float Nearest(Side side) const { return std::min(toDog[side], toPlayer[side]); }
  };

  struct BarkTarget {
    int direction = 0;
    float distance = Mathf::MaxValue;
    bool isProtecting = false;
  };

  static constexpr int kBarking = Animator::StringToHash("Barking");
  static constexpr int kGuarding = Animator::StringToHash("Guarding");
  static constexpr int kHowling = Animator::StringToHash("Howling");
  static constexpr int kJump = Animator::StringToHash("Jump");
  static constexpr int kSpeed = Animator::StringToHash("Speed");
  static constexpr int kIdleIndex = Animator::StringToHash("IdleIndex");
  static constexpr int kTaken = Animator::StringToHash("Taken");

  // Its monarch
  void UpdateTargetPlayer();
  Ref<Player> ChoosePlayer() const;
  void ClearTargetPlayer() { _targPlayer = nullptr; }
  void RecalculateFollowDistance();
  void UpdateSpeed();

  // Danger
  void SenseThreats();
  bool IsWithinReach(const Threats& threats, Side side, float range) const;
  bool IsGreedInRange(Side side) const { return IsWithinReach(_greed, side, greedReactionDist); }
  bool IsPortalInRange(Side side) const { return IsWithinReach(_portals, side, portalReactionDist); }
  bool isOnGuard() const;
  void KeepGuard();
  void Enemies_OnEnemiesSpawned(Ref<Portal> portal);
  void SetBarking();
  void StartHowling(int repetitions);
  void StopHowling();
  void OnAnimBark();
  void OnAnimHowl();
  void OnAnimBarkComplete();
  void OnAnimHowlComplete();
  void OnAnimIdleComplete();

  // Deciding (dog_behaviour.cpp)
  ISkein<> CreateBehaviour();
  State SelectState() const;
  void OnStateChange(int previous, int next);
  bool ShouldFollow() const;
  BarkTarget GetBarkTargetInfo() const;
  float GetRandomTargetPos() const;
  /// Where it waits by the boat, `offset` behind it, kept on the pier's landward side.
  float QuaysideSpot(float offset) const;

  void HandleOnPickedUpChanged(bool pickedUp);
  void JumpAboard();
  void SettleAboard(int direction);
  void RecvEmbark(Side direction);
  int netId() const;

  Ref<Mover> _mover;
  Ref<Droppable> _droppable;
  Ref<SpriteRendererFX> _spriteFX;
  UnitAnimator _animator;
  ISkein<> behaviour;

  int dogId = -1;
  Ref<Player> _targPlayer;
  Ref<Boat> _boat;  ///< Set once it has been told to board.
  float moveSpeed = 3.f;
  float followDistForTargPlayer = 0.f;

  Threats _greed;
  Threats _portals;
  int barkingDirection = 0;
  float currBarkCooldown = 0.f;
  int attackDirection = -1;  ///< Towards the portal that last sent a wave.
  bool isHowling = false;
  int numberOfHowls = 1;
  float currHowlCooldown = 0.f;

  HostCall<int> _embark{this, &Dog::RecvEmbark};
};
