#pragma once

#include "citizens/fisher.h"
#include "citizens/habits/enlistment.h"
#include "citizens/habits/unit_animator.h"
#include "common/units/scanner.h"
#include "net/sync/animation_sync.h"
#include "powers/ruler_area_effect_buff.h"
#include "routine/events/skein_value.h"
#include "saves/persistent.h"
#include "soldiers/formation_unit.h"

class Boat;
class Character;
class DegradableTool;
class FixedTransform;
class PikeHead;
class Wall;

struct PikemanData {
  Side fishingSide{};
  Side assignedSide{};
  PersistentLink assignedWall;
  int assignedReadiness = 0;
  int remainingPikeUses = 0;
  bool summonedToBoat = false;
};

/// The citizen with a pike. By night he stands in rank behind the wall and thrusts through it, by day he fishes. When
/// the pike is worn out he is a peasant again.
class Pikeman : public Fisher,
                public Persistent::IBehaviour,
                public IAnimReceiver,
                public IFormationUnit,
                public IRulerAreaEffectBuff,
                public IRPCable {
  REFLECTED

 public:
  static constexpr int defaultPikeUses = 12;

  enum class State {
    Sheltering = 1,
    Positioning = 2,
    Guarding = 4,  ///< Declared, but nothing leads into it.
    Pursuing = 8,  ///< Nothing leads into it either.
    Thrusting = 16,
    Held = 32,
    Grabbed = 64,
    Inert = 128,
    Fishing = 256,
    InFormation = 512,
    ShouldEmbark = 1024
  };

  struct GuardPosition {
    Side side = Side::Left;
    Ref<Wall> wall;
    int readiness = 0;  ///< 3 is the front rank; each one less stands a step further back.

    bool operator==(const GuardPosition&) const = default;
  };

  State state() const;
  void Assign(Ref<Wall> wall, int readiness) { assignedGP = {side, wall, readiness}; }
  void Hold();
  void Embark(Ref<Boat> boat);

  /// Takes over what is left of the pike; with none he keeps a fresh one.
  void GrabPike(Ref<DegradableTool> pike);
  /// False when that was the last use, and he has been demoted.
  bool DecrementPikeUses();

  bool IsAvailable() const override;

  std::span<const FormationUnitType> GetFormationUnitTypes() const override;
  bool CanJoinFormation(FormationType, Side) const override { return !_currentFormation; }
  bool TryRecruit(Ref<Formation> formation) override;
  Ref<Formation> GetFormation() const override { return _currentFormation; }
  void OnLeaveFormation() override { _currentFormation = nullptr; }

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

  float enemySpotRange = 5.5f;
  float runSpeed = 0.f;
  float returnToWallTime = 23.f;  ///< The hour by which he is back.
  Ref<PikeHead> damagingPike;
  Ref<AudioEmitter> thrustSound;
  Ref<AudioEmitter> fishingSound;

  int remainingPikeUses = defaultPikeUses;
  bool summonedToBoat = false;
  GuardPosition assignedGP;

 private:
  struct Behaviour;

  static constexpr int kThrusting = Animator::StringToHash("Thrusting");
  static constexpr int kLookAround = Animator::StringToHash("Look Around");
  static constexpr int kReadiness = Animator::StringToHash("Readiness");
  static constexpr int kFishing = Animator::StringToHash("Fishing");

  // Deciding and fishing (pikeman_behaviour.cpp)
  void CreateRoutines();
  State SelectState();
  void OnStateChange(int previous, int next);
  bool SpotEnemy();
  float GetWallTargetPos() const;
  Routine::Steps TakePose(int readiness);

  ISkein<> DoPreFishing() override { return doPreFishing; }
  ISkein<> DoFishingAction() override { return doFishingAction; }
  ISkein<> DoPostFishing() override { return doPostFishing; }
  ISkein<> OnFishingFinished() override { return onFishingFinished; }
  Routine::Steps doPreFishing_();
  Routine::Steps doFishingAction_();
  static Routine::Steps doPostFishing_();
  Routine::Steps onFishingFinished_();
  void StepBackFromWater();

  void OnFishCaught();
  void OnCatch();
  void RecvEmbark();

  float _zAxisOffsetWhileFishing = -0.11f;

  Ref<Character> _character;
  Ref<FixedTransform> _fixedTransform;
  UnitAnimator _animator;
  Scanner _enemyScanner;
  Enlistment _enlistment;
  ISkein<> behaviour;
  ISkein<> doPreFishing;
  ISkein<> doFishingAction;
  ISkein<> doPostFishing;
  ISkein<> onFishingFinished;

  SkeinValue<int> currAnim{0};  ///< The animator's state, which the behaviour keeps time with.
  Ref<SceneObject> _nearbyEnemy;
  Ref<Formation> _currentFormation;
  float oldZ = 0.f;  ///< His depth when he is not fishing.
  bool _isEmbarked = false;

  HostCall<> _embark{this, &Pikeman::RecvEmbark};
};
