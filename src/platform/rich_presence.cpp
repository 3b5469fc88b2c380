/*
 * Chooses a status for the player from the menu, boat, cave and land, and sends the matching
 * record to the platform. Events merely change the argument of one endless routine, which does the
 * sending and spaces it out. The platform's answer either confirms the state or flags a failure,
 * which makes the routine send again.
 */
#include "platform/rich_presence.h"

#include "buildings/ship/boat.h"
#include "common/scene/managers.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/island_save_data.h"
#include "ui/menu/menu.h"
#include "world/cave/cave_helper.h"

ENUM_NAMES(RichPresence::RPState, InMenu, LandOne, LandTwo, LandThree, LandFour, LandFive, OnBoat, InCave, None);
ENUM_NAMES(RichPresence::RPJoinableCriteria, Any, JoinableOnly, UnjoinableOnly);

REFLECT(RichPresence::RichPresenceData) {
  FIELD(state);
  FIELD(xboxHookup);
  FIELD(locID);
  FIELD(joinableCriteria);
  FIELD(ps4LanguageStrings);
}

REFLECT(RichPresence, Manager) {
  FIELD(languageCodes);
  FIELD(richPresenceData);
}

namespace {

constexpr float SecondsBetweenSends = 20.f;
constexpr int NamedLands = 5;

bool IsJoinable() {
  return NetworkBigBoss::IsOnline() && NetworkBigBoss::HasWorldAuth() && !NetworkBigBoss::IsClientPresent();
}

}  // namespace

void RichPresence::Log(std::string_view text) {
  if (shouldLog) Log::Info("[RP]{0}", text);
}

void RichPresence::Init() {
  // Made before the subscriptions, because Refresh uses it unchecked. The menu events pass forced
  // flags so that the result does not depend on whether IsMenuShown has changed yet.
  _updateRoutine = Skein::Create<&RichPresence::PresenceUpdate_>(this);
  Menu::OnMenuOpen.Subscribe(this, [this] { Refresh(true, false); });
  Menu::OnMenuHide.Subscribe(this, [this] { Refresh(false, true); });
  NetworkBigBoss::OnNetworkPresenceChange.Subscribe(this, &RichPresence::ForceRefresh);
  if (!_platformInterface) SetPlatformInterface(std::make_shared<RichPresencePlatformInterfaceDebug>());
}

void RichPresence::SetPlatformInterface(std::shared_ptr<IRichPresencePlatformInterface> platformInterface) {
  _platformInterface = std::move(platformInterface);
  if (_platformInterface) _platformInterface->Init();
}

// The routine loops forever, so waiting for its completion would never end.
void RichPresence::OnLevelLoaded() { _updateRoutine->Start(DecideState(false, false), {.waitUntilCompleted = false}); }

void RichPresence::Refresh(bool forceMenuOpen, bool forceMenuClose) {
  _updateRoutine->SetArg0(DecideState(forceMenuOpen, forceMenuClose));
}

RichPresence::RPState RichPresence::DecideState(bool forceMenuOpen, bool forceMenuClose) {
  // Earlier tests win: menu, then sailing, then cave, then land.
  if (forceMenuOpen || (!forceMenuClose && Menu::IsMenuShown())) return RPState::InMenu;

  if (const Ref<Managers> managers = Managers::Inst()) {
    const Ref<Boat> boat = managers->dominion ? managers->dominion->boat : nullptr;
    if (boat && boat->state == BoatState::Sailing) return RPState::OnBoat;
    if (managers->caveHelper && managers->caveHelper->IsInCave()) return RPState::InCave;
  }

  const IslandSaveData* island = IslandSaveData::loaded();
  // Only lands 0 to 4 have a state; for example, land 2 gives LandThree. This relies on the five
  // land states being consecutive in the enum.
  if (!island || island->land < 0 || island->land >= NamedLands) return RPState::InMenu;
  return static_cast<RPState>(static_cast<int>(RPState::LandOne) + island->land);
}

const RichPresence::RichPresenceData* RichPresence::FindData(RPState state) const {
  const RPJoinableCriteria fitting =
      IsJoinable() ? RPJoinableCriteria::JoinableOnly : RPJoinableCriteria::UnjoinableOnly;
  // The first fit wins, so an Any record placed before a specific one hides it. The result points
  // into richPresenceData and is invalid once that vector reallocates.
  const auto found = std::ranges::find_if(richPresenceData, [&](const RichPresenceData& data) {
    return data.state == state &&
           (data.joinableCriteria == RPJoinableCriteria::Any || data.joinableCriteria == fitting);
  });
  return found == richPresenceData.end() ? nullptr : &*found;
}

void RichPresence::SetRichPresence(RPState richPresenceState) {
  Log("Setting rich presence: " + EnumName(richPresenceState));
  const RichPresenceData* data = FindData(richPresenceState);
  if (!_platformInterface || !data) return;
  // Both are stored before the call, since the platform may answer from within it.
  mostRecentData = data;
  _requestedState = richPresenceState;
  _platformInterface->SetRichPresence(*this, *data);
}

void RichPresence::RichPresenceResponse(bool hasFailed) {
  if (hasFailed) {
    // What the platform shows is unknown now, even if only the joinability was to change.
    _currentRPState = RPState::None;
    _updateRoutine->SetArg1(true);
  } else {
    _currentRPState = std::exchange(_requestedState, RPState::None);
  }
}

ROUTINE(RichPresence::PresenceUpdate_).Waits(1).Slots("newRPState", "hasFailed").Unstored(1);
Routine::Steps RichPresence::PresenceUpdate_(RPState& newRPState, bool& hasFailed) {
  while (true) {
    // The record is compared too, because a change of joinability can select another one for the
    // same state.
    if (_currentRPState != newRPState || FindData(newRPState) != mostRecentData) SetRichPresence(newRPState);
    // Both parts must hold: a failure reported after 5 seconds is retried at 20.
    co_yield Wait::For().RealSeconds(SecondsBetweenSends) &
        (Wait::Until().ArgChange(0) | Wait::For().ArgValue(1, true));
    // Cleared before the next send, so that a failure reported during that send is kept.
    hasFailed = false;
    co_yield Wait::ForUpdate;
  }
}
