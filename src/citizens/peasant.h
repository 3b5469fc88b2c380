#pragma once

#include "citizens/habits/enlistment.h"
#include "citizens/habits/tool_search.h"
#include "citizens/habits/unit_animator.h"
#include "common/units/ranges.h"
#include "common/units/scanner.h"
#include "net/authority_req.h"
#include "net/sync/animation_sync.h"
#include "routine/handles.h"

class Character;
class Damageable;
class Mover;

/// The citizen without a trade. It idles near the shops, runs for any tool it sees, and flees from enemies.
class Peasant : public Component, public IAuthorityReq, public IAnimReceiver {
 public:
  enum class State { Idling = 1, GrabbingTool = 2, Fleeing = 4, Stunned = 8, Grabbed = 16, Inert = 32 };
  enum class StunState { None, Flying, OnGround };

  /// Knocks the peasant off its feet. Nothing hurts it until it is up again.
  void Stun(int damageMultiplier);
  StunState stunState() const { return _stunState; }

  void SetAnimation(int animCode) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnFixedUpdate() override;
  void OnDisable() override;
  void OnTriggerStay(Ref<Collider> other) override;

  float walkSpeed = 0.6f;
  float runSpeed = 1.4f;
  float toolSpotRange = 20.f;
  float globalScanInterval = 0.f;      ///< Seconds between two looks for tools.
  Vector2 toolWanderOffset{6.f, 3.f};  ///< How far inside the wall it waits for a tool that lies outside by night.
  float fleeRange = 4.f;               ///< Also how far it keeps from the borders.
  float fleeRangeOutsideDominion = 16.f;

 protected:
  virtual ISkein<> CreateBehaviour();
  virtual bool ShouldGrabTool();
  virtual void HandleToolPickup(Ref<DroppableTool> tool);

  // The parts of the behaviour that a warrior peasant shares.
  Routine::Steps Loiter(float borderMargin);
  Routine::Steps FetchTool(FloatRange pauseWhenLost);
  Routine::Steps LieStunned();

  Ref<Mover> _mover;
  Ref<Character> _character;
  UnitAnimator _animator;
  Scanner _enemyScanner;
  StunState _stunState = StunState::None;

 private:
  struct Behaviour;

  State SelectState();
  bool ShouldFlee();
  ToolSearch::Wish ToolWish() const;
  void HandleOnReleased();
  void EndStun();

  Ref<Damageable> _damageable;
  ISkein<> behaviour;
  Enlistment _enlistment;
  ToolSearch _toolSearch;
  float _stunTimeout = 0.f;
  bool _originallyGrabsCoins = true;
};
