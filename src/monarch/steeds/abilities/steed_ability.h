#pragma once

#include "engine/engine.h"
#include "monarch/player_types.h"
#include "monarch/steeds/steed_type.h"

class Player;
class Steed;

/// A gift of one kind of steed, as a component on the steed's object.
class SteedAbility : public Component {
 public:
  float abilityCoolDown = 1.f;

  virtual void OnSetSteedMode(SteedMode /*newMode*/) {}
  virtual void Activate() {}
  virtual void Deactivate() {}

  void OnCreate() override;
  void OnDisable() override { Deactivate(); }

 protected:
  Ref<Steed> steed;
  Ref<Player> rider;
  float nextActivationTime = 0.f;
  bool abilityActive = false;
};

/// An ability that answers what the rider does, on the peer where that rider is played.
class RiderDrivenAbility : public SteedAbility {
 public:
  void OnSetSteedMode(SteedMode newMode) override;

 protected:
  virtual void OnRiderActionStateChanged(PlayerActionState oldState, PlayerActionState newState) = 0;
};
