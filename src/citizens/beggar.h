#pragma once

#include "citizens/controllable_citizen.h"
#include "citizens/habits/enlistment.h"
#include "citizens/habits/unit_animator.h"
#include "common/units/scanner.h"
#include "net/authority_req.h"
#include "net/sync/animation_sync.h"
#include "routine/handles.h"
#include "saves/persistent.h"

class Baker;
class BeggarCamp;
class Character;
class Coin;
class Mover;

struct BeggarData {
  bool settler = false;
  bool despawnOnLoad = false;
  PersistentLink baker;
};

/// A vagrant. It hangs about its camp until a monarch's coin or a baker's loaf makes it a peasant.
class Beggar : public Component,
               public Persistent::IBehaviour,
               public IAuthorityReq,
               public IAnimReceiver,
               public ControllableCitizen {
 public:
  enum class State { Idle = 1, GrabCoin = 2, Duck = 4, GoToBaker = 8, PlayerControl = 16 };
  enum class EatingState { NotEating, Eating, Ate };

  /// Leaves the camp for a loaf.
  void ComeToBaker(Ref<Baker> baker);
  void ForgetBaker();
  bool hasFoundBaker() const { return bool(_baker); }
  /// At the bakery with a loaf, which it cannot be drawn away from.
  bool isEating() const { return _eatingState == EatingState::Eating; }
  bool ShouldPlayerControl() const { return isControlled(); }

  void UpdateActionState(int direction, bool startSprint, bool stopSprint, bool sprintKeyPressed,
                         bool sprintKeyDoubleTap) override;
  void UpdatePayState(bool payKey, bool payKeyDown, bool usingTouch) override;
  void SetAnimation(int animCode) override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

  float walkSpeed = 0.3f;
  float runSpeed = 0.95f;
  float coinSpotRange = 10.f;
  float timeToCamp = 50.f;        ///< Seconds after which one without a camp joins the nearest.
  float enemyScanInterval = 1.f;  ///< Seconds between two looks while it cowers.
  bool settler = false;           ///< A settler joins no camp and keeps to the castle.

  Ref<BeggarCamp> camp;

 private:
  struct Behaviour;
  bool collectsForMonarch() const override { return false; }
  bool ShouldCollectBread() const;
  Ref<Coin> FindCoin();
  bool CanSeeEnemy();
  float PickIdleSpot() const;
  void JoinCampWhenTired();
  void LeaveCamp();
  void HandleOnPickupPlayerCoin();
  void BecomePeasant();

  Ref<Character> _character;
  Ref<Mover> _mover;
  UnitAnimator _animator;
  Scanner _coinScanner;
  Scanner _enemyScanner;
  ISkein<> behaviour;
  Enlistment _enlistment;

  Ref<Baker> _baker;
  EatingState _eatingState = EatingState::NotEating;
  float _idleStarted = 0.f;
};
