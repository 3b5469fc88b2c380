// How the guide chooses its hint, and what it does while it gives it.

#include "citizens/habits/bearings.h"
#include "common/scene/managers.h"
#include "economy/payable.h"
#include "economy/payable_manager.h"
#include "engine/animation/animator.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "units/wallet/wallet.h"
#include "wildlife/guide/ghost.h"
#include "wildlife/guide/ghost_hint_object_text.h"
#include "wildlife/guide/ghost_hint_trigger.h"
#include "world/challenge/challenge_data.h"
#include "world/nature/grass.h"
#include "world/world.h"

ROUTINE(Ghost::ProximityCoinDropping).Waits(1);

namespace {

// Hashed once at compile time, so setting the animator's flags needs no string lookup.
constexpr int APCanPoint = Animator::StringToHash("CanPoint");
constexpr int APIsCarrying = Animator::StringToHash("IsCarrying");

constexpr float ShownAlpha = 0.7f;
constexpr float FadeSeconds = 0.5f;
constexpr float LookAgainSeconds = 2.f;
constexpr float AppearAhead = 10.f;    // In front of the monarch, by the way it faces.
constexpr float ArrivedMargin = 0.5f;  // Player one has come this near to a waiting ghost.
// Longer than the default stationaryTimeThreshold of 3 seconds, so a new hint begins as if the
// monarch had been standing for some time.
constexpr float StationaryAtStart = 10.f;
constexpr float GrassSearchRange = 1000.f;
constexpr float GrazingRange = 10.f;
constexpr float ServedPlayerBonus = 1.f;  // The monarch served so far keeps the ghost at a small disadvantage.

/// A fixed string hash, as the order of the queue must not change from one run to the next.
int32_t NameHash(const std::string& name) {
  // Each name is hashed once and remembered, as the sort asks for the same names again and again.
  static std::unordered_map<std::string, int32_t> known;
  const auto [entry, isNew] = known.try_emplace(name, 0);
  if (isNew) {
    uint32_t hash = 2166136261u;
    // This is FNV-1a. The unsigned type lets the product wrap without undefined behaviour, and
    // reading bytes as unsigned char gives the same hash where plain char is signed. The result
    // may be negative, which does no harm since only the order counts.
    for (const unsigned char c : name) hash = (hash ^ c) * 16777619u;
    entry->second = static_cast<int32_t>(hash);
  }
  return entry->second;
}

bool AnyCrownedMonarch() { return Bearings::HasRealm() && bool(Bearings::Realm().GetNearestPlayer(0.f, true)); }

}  // namespace

// The ghost's main loop. GetValidHint picks a hint and shows the ghost, WaitForPlayer holds it
// until the monarch comes by, and NewHint starts the texts, the movement and the restrictions.
// MoveToObject then watches until another hint is due, and EndHint undoes what NewHint set up
// before the loop begins again.
struct Ghost::Behaviour : Routine::StateObject<Ghost> {
  struct Locals {
    bool hasUpdatedStats = false;
    // True while the ghost is out of sight. Only then may GetValidHint place it anew, so it does
    // not jump when one hint follows another directly.
    bool isFaded = true;
  } locals;

  static void Declare(Routine::Declaration<Behaviour> routine) {
    routine.Logged()
        .Section<&Behaviour::Begin>()
        .Section<&Behaviour::GetValidHint>(State::GetValidHint)
        .Section<&Behaviour::WaitForPlayer>(State::WaitForPlayer)
        .Section<&Behaviour::NewHint>(State::NewHint)
        .Section<&Behaviour::MoveToObject>(State::MoveToObject);
  }

  Routine::Steps Begin() {
    locals = {};
    while (!self->HasObjectHintText()) co_yield Wait::ForUpdate;
    self->_currentPlayer = Bearings::Realm().playerOne;
    co_yield Routine::Goto(State::GetValidHint);
  }

  Routine::Steps GetValidHint() {
    // On the host the trigger decides. On a client the trigger stays null and _activeReceivedHint
    // takes what the host sent, which is why the test below accepts either.
    self->GetBestGhostHint(self->_currentTrigger, self->_activeReceivedHint);
    const bool found = self->_currentTrigger || (!HasAuthority() && self->_activeReceivedHint);
    if (!found) {
      locals.isFaded = true;
      self->_spriteFX->FadeTo(FadeSeconds, 0.f);
      co_yield Wait::For().Seconds(LookAgainSeconds);
      co_yield Wait::ForUpdate;
      co_yield Routine::Goto(State::GetValidHint);
    }
    if (locals.isFaded && !self->ShouldWaitForPlayer()) {
      self->UpdatePlayer();
      if (const Ref<Player> monarch = self->_currentPlayer) {
        Vector3 at = self->position();
        // Placed ahead of the monarch by the sign of its scale: at x 30 facing right the ghost
        // appears at 40, facing left at 20. A ghost that has to wait is left where it stands.
        at.x = monarch->x() + AppearAhead * monarch->worldScale().x;
        self->setPosition(at);
      }
    }
    locals.isFaded = false;
    self->_spriteFX->FadeTo(FadeSeconds, ShownAlpha);
    co_yield Routine::Goto(self->ShouldWaitForPlayer() ? State::WaitForPlayer : State::NewHint);
  }

  Routine::Steps WaitForPlayer() {
    while (true) {
      self->UpdatePlayer();
      const Ref<Player> monarch = self->_currentPlayer;
      // Ends once the monarch is less than 0.5 to the left of the ghost, or anywhere to its right.
      // With the ghost at 10, a monarch at 9.6 gives -0.4 and counts as arrived, while one at 9
      // gives -1 and does not.
      if ((monarch && monarch->x() - self->x() > -ArrivedMargin) || !self->ShouldWaitForPlayer()) {
        // Cleared for good as far as this loop goes, so the next pass through GetValidHint leads
        // to NewHint.
        self->waitForPlayer = false;
        co_yield Routine::Goto(State::GetValidHint);
      }
      co_yield Wait::ForUpdate;
    }
  }

  Routine::Steps NewHint() {
    const Ref<GhostHintData> hint = self->CurrentHintData();
    // The trigger may have lost its hint since it was chosen. MoveToObject then sorts out what
    // comes next, and the lines below may rely on a hint.
    if (!hint) co_yield Routine::Goto(State::MoveToObject);
    locals.hasUpdatedStats = false;
    self->_lastHintTime = Time::timeSinceSceneLoad();
    self->_animator->SetBool(APIsCarrying, bool(hint->carryingSprite));
    if (self->_objectHint) self->_objectHint->SetOffset(hint->offsetFromGhost);
    self->ShowCarriedSprite(hint);
    Managers::Inst()->director->clockSpeedModifier = hint->clockSpeedModifier;
    if (HasAuthority()) self->SendNewHint(hint);
    self->_animator->SetBool(APCanPoint, hint->shouldPoint);
    self->TopUpCoins(*hint);
    // Reads the payment rule through CurrentHintData, so _currentTrigger or _activeReceivedHint
    // must be set by now, as GetValidHint has done.
    self->ApplyCoinRestriction();

    self->_setHintTextPosition->Stop();
    (void)self->_showObjectText->Start({.resetIfStarted = true});
    self->_timeStationary = StationaryAtStart;

    self->SetLayer(hint->playerFollow);
    (void)self->_beckonRoutine->Start({.resetIfStarted = true});
    // All three movements are stopped before the switch starts one, so that two never steer the
    // ghost at once.
    self->_chasePlayerRoutine->Stop();
    self->_hangAroundPlayerRoutine->Stop();
    self->_defaultMovementRoutine->Stop();
    (void)self->_beckonDirectionRoutine->Start({.resetIfStarted = true});

    switch (hint->movementBehaviour) {
      case GhostHintData::MovementBehaviour::HangAroundPlayer:
        (void)self->_hangAroundPlayerRoutine->Start({.resetIfStarted = true});
        break;
      case GhostHintData::MovementBehaviour::Chase:
        // Unlike the other movements, the chase is waited for, so no other hint is looked for
        // until it ends.
        co_yield self->_chasePlayerRoutine->Start({.resetIfStarted = true});
        break;
      default: (void)self->_defaultMovementRoutine->Start({.resetIfStarted = true}); break;
    }

    // The section stays here for the whole display time, so a better hint cannot replace this one
    // earlier. Reaching the end counts as having shown it, and hasUpdatedStats keeps EndHint from
    // counting it again.
    if (HasAuthority() && !locals.hasUpdatedStats && hint->minimumDisplayTime > 0.f) {
      co_yield Wait::For().Seconds(hint->minimumDisplayTime);
      // Asked for again after the wait, since the trigger may have lost its hint in the meantime.
      const Ref<GhostHintData> shown = self->CurrentHintData();
      if (shown && shown->statToIncrement != Stat::Null) {
        Managers::Inst()->stats->Increment(shown->statToIncrement);
        locals.hasUpdatedStats = true;
      }
    }
    co_yield Routine::Goto(State::MoveToObject);
  }

  Routine::Steps MoveToObject() {
    Ref<GhostHintTrigger> chosenTrigger;
    while (true) {
      // Reset on every pass because GetBestGhostHint leaves the trigger untouched on a client.
      // There both triggers stay null, and only a change of the received hint ends the loop.
      chosenTrigger = nullptr;
      Ref<GhostHintData> chosenHint;
      self->GetBestGhostHint(chosenTrigger, chosenHint);
      self->UpdatePlayer();
      // The last condition is for the host: if the current trigger is gone and no other is found,
      // both are null and compare equal, and without it the loop would go on with nothing to show.
      const bool ends = chosenTrigger != self->_currentTrigger ||
                        (!HasAuthority() && chosenHint != self->CurrentHintData()) ||
                        (HasAuthority() && (!self->_currentTrigger || !chosenTrigger));
      if (ends) break;
      co_yield Wait::ForUpdate;
    }
    EndHint(bool(chosenTrigger));
    co_yield Routine::Goto(State::GetValidHint);
  }

  // Order matters here. The hint is read for the statistics first, then the routines stop, then
  // the current hint is cleared, and only after that are the restrictions applied again.
  void EndHint(bool anotherWasChosen) {
    const Ref<GhostHintData> hint = self->CurrentHintData();
    if (HasAuthority() && !locals.hasUpdatedStats) {
      // Counts the hint when its own requirements no longer hold, for example when the player has
      // done what it asked. A hint that only gave way to a better one still meets them and is not
      // counted. Without a crowned monarch nothing is counted either.
      if (hint && hint->statToIncrement != Stat::Null && AnyCrownedMonarch() &&
          !self->MeetsRequirements(*hint, hint->unlockCriteria)) {
        Managers::Inst()->stats->Increment(hint->statToIncrement);
      }
      locals.hasUpdatedStats = true;
    }
    // When another trigger was chosen, NewHint will send its hint soon, so no empty one is sent in
    // between. On a client this call does nothing.
    if (!anotherWasChosen) self->SendNewHint(nullptr);
    Managers::Inst()->director->clockSpeedModifier = 1.f;

    self->_defaultMovementRoutine->Stop();
    self->_hangAroundPlayerRoutine->Stop();
    self->_chasePlayerRoutine->Stop();
    self->_beckonRoutine->Stop();
    (void)self->_setBeckonTextPosition->Start(nullptr, true, {.resetIfStarted = true});

    self->_currentTrigger = nullptr;
    self->_activeReceivedHint = nullptr;
    if (self->carryingObject) self->carryingObject->object()->SetActive(false);
    (void)self->_showObjectText->Start({.resetIfStarted = true});

    locals.hasUpdatedStats = false;
    // With no current hint this takes the unrestricted branch, which lifts whatever the ended hint
    // had forbidden.
    self->ApplyCoinRestriction();
  }
};

// The behaviour uses these handles without null checks, so every one must exist before it gets
// past the wait in Begin.
void Ghost::CreateRoutines() {
  _behaviour = Skein::Create<Behaviour>(this, {.startNow = true});
  _setHintTextPosition = Skein::Create<&Ghost::SetObjectPositionAndText>(this);
  _showObjectText = Skein::Create<&Ghost::ShowObjectText>(this);
  _setBeckonTextPosition = Skein::Create<&Ghost::SetBeckonTextPosition>(this);
  _proximityCoinDropping = Skein::Create<&Ghost::ProximityCoinDropping>(this);
  _defaultMovementRoutine = Skein::Create<&Ghost::DefaultMovementRoutine>(this);
  _chasePlayerRoutine = Skein::Create<&Ghost::ChasePlayerRoutine>(this);
  _hangAroundPlayerRoutine = Skein::Create<&Ghost::HangAroundPlayerMovementRoutine>(this);
  _beckonRoutine = Skein::Create<&Ghost::BeckonTextRoutine>(this);
  _beckonDirectionRoutine = Skein::Create<&Ghost::BeckonDirectionRoutine>(this);
}

// The queue

void Ghost::AddToQueue(Ref<GhostHintTrigger> trigger) {
  if (!trigger) return;
  const auto sameHint = [&trigger](const Ref<GhostHintTrigger>& queued) {
    return queued && queued->hintData == trigger->hintData;
  };
  // Compares hints, not triggers, so two triggers that share a hint take one place between them
  // and the first to arrive keeps it.
  if (std::ranges::none_of(_sortedHintList, sameHint)) _sortedHintList.push_back(trigger);
}

bool Ghost::TriggerSort::operator()(const Ref<GhostHintTrigger>& left, const Ref<GhostHintTrigger>& right) const {
  // Null triggers sort behind all others and are equal among themselves, which keeps the order
  // strict.
  if (!left || !right) return bool(left) && !right;
  const auto key = [this](const Ref<GhostHintTrigger>& trigger) {
    const Ref<GhostHintData> hint = trigger->hintData;
    // Compared from left to right: a lower priority number wins, then the shorter distance to the
    // monarch. With the monarch at 0, priority 1 at distance 50 beats priority 2 at distance 5.
    // Position and name hashes break ties the same way each time, and the trigger on show wins
    // only if all else is equal. A trigger without a hint gets the largest number and goes last.
    return std::tuple(hint ? hint->priority : std::numeric_limits<int>::max(), std::abs(trigger->x() - playerPos),
                      trigger->x(), NameHash(trigger->object()->name()), hint ? NameHash(hint->name()) : 0,
                      trigger == currentTrigger ? 0 : 1);
  };
  return key(left) < key(right);
}

// The distances change as the monarch moves, so the comparison values are refreshed and the queue
// sorted before each choice. Without a monarch, distances are measured from 0.
void Ghost::QueueSort() {
  _sorter.playerPos = _currentPlayer ? _currentPlayer->x() : 0.f;
  _sorter.currentTrigger = _currentTrigger;
  std::stable_sort(_sortedHintList.begin(), _sortedHintList.end(), _sorter);
}

void Ghost::GetBestGhostHint(Ref<GhostHintTrigger>& trigger, Ref<GhostHintData>& hint) {
  if (!AnyCrownedMonarch()) {
    trigger = nullptr;
    hint = nullptr;
    return;
  }
  // A client takes the host's choice and does not look at its own queue. The trigger is left
  // alone, and callers count on it being null already.
  if (!HasAuthority()) {
    hint = _receivedHint;
    return;
  }
  if (!Managers::Inst()->game->playingOrInMenuWithClient()) {
    trigger = nullptr;
    hint = nullptr;
    return;
  }
  QueueSort();
  // The queue is in order of merit, so the first entry that is enabled, valid and meets its
  // requirements is the best one.
  for (const Ref<GhostHintTrigger>& queued : _sortedHintList) {
    if (!queued || !queued->isActiveAndEnabled()) continue;
    const Ref<GhostHintData> data = queued->hintData;
    if (!data || !data->isValid || !MeetsRequirements(*data, data->unlockCriteria)) continue;
    trigger = queued;
    hint = data;
    return;
  }
  trigger = nullptr;
}

// A criterion without a case of its own is never met, and during a challenge only hints marked for
// it can pass.
bool Ghost::MeetsRequirements(const GhostHintData& hint, GhostHintData::Criteria criteria) const {
  if (ChallengeData::Current() && !hint.displayInChallenges) return false;
  const Stats& stats = *Managers::Inst()->stats;
  switch (criteria) {
    case GhostHintData::Criteria::StatsOnly: return Achievement::CheckAll(hint.statRequirements, stats);
    // Beyond the statistics, the monarch must have a tired steed and grass within 10 of where it
    // is, so the hint ends once the steed has recovered.
    case GhostHintData::Criteria::Grazing: {
      const Ref<Player> monarch = _currentPlayer;
      const World& world = *Managers::Inst()->world;
      return monarch && monarch->steed() && monarch->IsTired() && world.HasGrass() &&
             Achievement::CheckAll(hint.statRequirements, stats) &&
             world.GetClosestGrass(monarch->x(), 1, GrazingRange);
    }
  }
  return false;
}

// What the ghost is showing, and where

Ref<GhostHintData> Ghost::CurrentHintData() const {
  if (!HasAuthority()) return _activeReceivedHint;
  return _currentTrigger ? Ref<GhostHintData>(_currentTrigger->hintData) : nullptr;
}

float Ghost::CurrentHintPosition() const {
  // A client has no trigger to ask, so the place of its hint text stands in for the position of
  // the hint.
  if (!HasAuthority()) return _activeReceivedHint && _objectHint ? _objectHint->x() : x();
  const Ref<GhostHintTrigger> trigger = _currentTrigger;
  const Ref<GhostHintData> hint = trigger ? Ref<GhostHintData>(trigger->hintData) : nullptr;
  if (!hint) return x();
  // A chasing ghost is itself the place to go to, so its distance to the hint is zero.
  if (hint->movementBehaviour == GhostHintData::MovementBehaviour::Chase) return x();
  if (hint->unlockCriteria == GhostHintData::Criteria::Grazing) {
    // The grass may have been eaten while the hint still shows; the ghost then stays where it is.
    const float from = _currentPlayer ? _currentPlayer->x() : x();
    const Ref<Grass> grass = Managers::Inst()->world->GetClosestGrass(from, 1, GrassSearchRange);
    return grass ? grass->x() : x();
  }
  return trigger->x();
}

bool Ghost::ShouldWaitForPlayer() const {
  const Ref<GhostHintData> hint = CurrentHintData();
  return waitForPlayer && !playerTwo && hint && hint->waitForPlayer;
}

float Ghost::PlayerDistanceToHint() const {
  // Infinity without a monarch, so tests for being near fail and ProximityCoinDropping keeps the
  // restriction.
  return _currentPlayer ? std::abs(_currentPlayer->x() - CurrentHintPosition()) : Mathf::Infinity;
}

void Ghost::UpdatePlayer() {
  const Dominion& realm = Bearings::Realm();
  const Ref<Player> one = realm.playerOne;
  const Ref<Player> two = realm.playerTwo;
  // With no second monarch in play, player one is served whatever the hint says, and
  // _currentPlayer may become null if there is none.
  if (!two || !two->isActiveAndEnabled()) {
    _currentPlayer = one;
    return;
  }
  const Ref<GhostHintData> hint = CurrentHintData();
  // Between hints in co-op the monarch served last is kept.
  if (!hint) return;
  switch (hint->playerFollow) {
    case GhostHintData::PlayerFollow::PlayerOneOnly: _currentPlayer = one; return;
    case GhostHintData::PlayerFollow::PlayerTwoOnly: _currentPlayer = two; return;
    case GhostHintData::PlayerFollow::ClosestPlayer: {
      if (!one) {
        _currentPlayer = two;
        return;
      }
      const float hintX = CurrentHintPosition();
      float distanceOne = std::abs(one->x() - hintX);
      float distanceTwo = std::abs(two->x() - hintX);
      // Stops the ghost from switching back and forth between two monarchs at about the same
      // distance. If it serves player one at distance 5 and player two is at 4.5, it compares 4
      // with 4.5 and stays with player one.
      if (_currentPlayer == one) distanceOne -= ServedPlayerBonus;
      if (_currentPlayer == two) distanceTwo -= ServedPlayerBonus;
      _currentPlayer = std::abs(distanceOne) <= std::abs(distanceTwo) ? one : two;
      return;
    }
  }
}

// What the hint changes

void Ghost::ShowCarriedSprite(Ref<GhostHintData> hint) {
  if (!carryingObject) return;
  if (!hint->carryingSprite) {
    carryingObject->object()->SetActive(false);
    return;
  }
  carryingObject->material()->SetColor("_RecolorA", hint->carryignSpriteColor);
  carryingObject->object()->SetActive(true);
  carryingObject->sprite = hint->carryingSprite;
}

void Ghost::TopUpCoins(const GhostHintData& hint) {
  const Ref<Player> monarch = _currentPlayer;
  // Only the side that owns this monarch may fill its purse.
  if (!monarch || !monarch->hasLocalAuthority) return;
  const Ref<Wallet> wallet = monarch->wallet();
  // Fills up but never takes away: with a coinsTopUp of 5, a purse of 2 becomes 5 and one of 8
  // stays 8.
  if (wallet && wallet->coins() < hint.coinsTopUp) wallet->setCoins(hint.coinsTopUp);
}

void Ghost::SetCoinDropRestriction(bool restricted) {
  const Dominion& realm = Bearings::Realm();
  for (const Ref<Player>& monarch : {realm.playerOne, realm.playerTwo}) {
    if (monarch) monarch->coinDroppingEnabled = !restricted;
  }
}

void Ghost::ApplyCoinRestriction() {
  // Stopped first, or the routine of the previous hint would go on switching coin dropping after
  // the new rule is set. Each branch then sets both the payable block and the exclusive payable,
  // so nothing is left over from before.
  if (_proximityCoinDropping->running()) _proximityCoinDropping->Stop();
  PayableManager& payables = *Managers::Inst()->payables;
  const Ref<GhostHintData> hint = CurrentHintData();
  using Payment = GhostHintData::PaymentBehaviour;
  switch (hint ? hint->paymentBehaviour : Payment::Unrestricted) {
    case Payment::Unrestricted:
      SetCoinDropRestriction(false);
      payables.SetPayableBlock(false);
      payables.SetExclusivePayable({});
      break;
    case Payment::RestrictToDroppingProximity:
      // Paying is blocked throughout, while dropping coins is left to the routine, which allows it
      // only near the hint.
      payables.SetPayableBlock(true);
      payables.SetExclusivePayable({});
      (void)_proximityCoinDropping->Start();
      break;
    case Payment::RestrictToPayingObject: {
      SetCoinDropRestriction(true);
      payables.SetPayableBlock(false);
      const Ref<Payable> link = hint->PayableLink();
      // A linked payable takes precedence, and the hint's own tag is used only when there is no
      // link.
      payables.SetExclusivePayable(link ? link->tag() : hint->payableTag);
      break;
    }
    case Payment::TotalRestriction:
      SetCoinDropRestriction(true);
      payables.SetPayableBlock(true);
      payables.SetExclusivePayable({});
      break;
  }
}

// Switches only when the served monarch crosses minPlayerDist, 2.5 by default, but the switch
// applies to both monarchs. The two inner conditions are opposites, so one of them always waits a
// frame and the outer loop cannot spin. It ends only when ApplyCoinRestriction stops it.
Routine::Steps Ghost::ProximityCoinDropping() {
  while (true) {
    SetCoinDropRestriction(true);
    while (!(PlayerDistanceToHint() < minPlayerDist)) co_yield Wait::ForUpdate;
    SetCoinDropRestriction(false);
    while (PlayerDistanceToHint() < minPlayerDist) co_yield Wait::ForUpdate;
  }
}
