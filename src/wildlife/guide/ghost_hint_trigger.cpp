/*
 * Puts a hint into the queue of the ghost that should give it, and takes it out when the object is
 * disabled. OnStart launches Behaviour, which waits a second, then looks each frame for a realm, a
 * ghost and, if asked, a player nearby, and ends once the hint is queued. OnDisable and OnEnable
 * share requeOnEnable, so that a trigger that was withdrawn runs Behaviour again. Saves keep the
 * enabled flag and the hint's name, which FindHint turns back into a hint.
 */
#include "wildlife/guide/ghost_hint_trigger.h"

#include "citizens/habits/bearings.h"
#include "common/scene/managers.h"
#include "monarch/player.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "wildlife/guide/ghost.h"
#include "wildlife/guide/ghost_hint_data.h"

REFLECT(GhostHintTriggerData) {
  FIELD(IsGhostHintEnabled);
  FIELD(hintDataPath);
}

REFLECT(GhostHintTrigger, Component) {
  FIELD(hintData);
  FIELD(_isGhostHintEnabled);
  FIELD(_activateOnlyWhenPlayerNear);
  FIELD(_activationDistance);
}

ROUTINE(GhostHintTrigger::Behaviour);

namespace {

constexpr const char* HintFolder = "Ghost";

/// Only a bare name from the hints' own folder: a saved name never reaches anywhere else.
Ref<GhostHintData> FindHint(const std::string& name) {
  if (name.empty() || name.find_first_of("/\\.") != std::string::npos) return nullptr;
  const std::string path = Format("{0}/{1}", HintFolder, name);
  // The name is only compared with the hints in the folder, so an unknown one gives null: Foo has
  // to match the path Ghost/Foo exactly.
  for (const Ref<GhostHintData>& hint : Content::LoadAll<GhostHintData>(HintFolder)) {
    if (hint && hint->resourcePath() == path) return hint;
  }
  return nullptr;
}

}  // namespace

void GhostHintTrigger::OnStart() {
  // With no hint the routine is never created, and OnEnable then has nothing to restart. A hint
  // set after this point does not start it either.
  if (!hintData) return Log::Warning(object(), "No hint data for object {0}", object()->name());
  _behaviour = Skein::Create<&GhostHintTrigger::Behaviour>(this, {.startNow = true});
  requeOnEnable = false;
}

void GhostHintTrigger::OnEnable() {
  // The restart goes through the whole routine again, with its one second wait and its test of the
  // enabled flag.
  if (requeOnEnable && _behaviour) _behaviour->Start({.resetIfStarted = true});
}

void GhostHintTrigger::OnDisable() {
  // The ghost is known before the trigger joins its queue, so a trigger still waiting for a player
  // also comes through here and starts over when enabled.
  if (registeredGhost) {
    registeredGhost->RemoveFromQueue(this);
    requeOnEnable = true;
  }
}

Routine::Steps GhostHintTrigger::Behaviour() {
  co_yield Wait::For().Seconds(1.f);
  // The flag is read once per run, after the wait: a change within the first second counts, a
  // later one neither stops the search nor withdraws the hint.
  if (!_isGhostHintEnabled) co_return;
  while (true) {
    const Ref<Dominion> realm = Managers::InstExists() ? Managers::Inst()->dominion : nullptr;
    if (realm) {
      // The ghost is looked up at the end of a pass, so a first run queues the hint on the second
      // pass at the earliest. While the player is far, the lookup is repeated each frame.
      if (registeredGhost && (!_activateOnlyWhenPlayerNear || IsPlayerCloseEnough())) {
        registeredGhost->AddToQueue(this);
        requeOnEnable = false;
        co_return;
      }
      const bool forPlayerTwo = hintData && hintData->playerFollow == GhostHintData::PlayerFollow::PlayerTwoOnly;
      registeredGhost = realm->GetGhost(forPlayerTwo);
    }
    co_yield Wait::ForUpdate;
  }
}

bool GhostHintTrigger::IsPlayerCloseEnough() const {
  if (!hintData) return false;
  const Dominion& realm = Bearings::Realm();
  // A missing player counts as infinitely far. With a distance of 3 and players 5 and 2 away,
  // ClosestPlayer passes on the 2, while PlayerOneOnly fails on the 5.
  const float d1 = realm.playerOne ? std::abs(realm.playerOne->x() - x()) : Mathf::Infinity;
  const float d2 = realm.playerTwo ? std::abs(realm.playerTwo->x() - x()) : Mathf::Infinity;
  switch (hintData->playerFollow) {
    case GhostHintData::PlayerFollow::ClosestPlayer: return std::min(d1, d2) <= _activationDistance;
    case GhostHintData::PlayerFollow::PlayerOneOnly: return d1 <= _activationDistance;
    case GhostHintData::PlayerFollow::PlayerTwoOnly: return d2 <= _activationDistance;
  }
  return false;
}

SavedRecord GhostHintTrigger::RetrieveData() {
  // A trigger without a hint saves no name, and stays idle when it is loaded.
  return GhostHintTriggerData{_isGhostHintEnabled, hintData ? hintData->name() : std::string()};
}

void GhostHintTrigger::ApplyData(const SavedRecord& record) {
  const auto data = record.As<GhostHintTriggerData>();
  _isGhostHintEnabled = data.IsGhostHintEnabled;
  // This replaces the hint even when the name is empty or not found, which leaves the trigger with
  // none.
  hintData = FindHint(data.hintDataPath);
}
