/*
 * Places linked portals one use at a time, and closes them all with the use after the last
 * template is spent. TriggerItemAbility decides this only where world authority lies, acts there
 * and sends the same step to the peer. The list _placedPortals is the shared state: its length
 * picks the next template and sound, and RemoveTrackedPortal shortens it as portals close.
 * _hasClosedPortalsManually keeps one closing from starting the cooldown twice.
 */
#include "powers/items/heimdal_item.h"

#include "common/scene/managers.h"
#include "flow/game.h"
#include "flow/program_director.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "powers/items/heimdal_portal.h"
#include "services/audio/audio_emitter.h"
#include "world/world.h"

REFLECT(HeimdalItem, ItemOfPower) {
  FIELD(_portalPlaceDistance);
  FIELD(_portalTemplates);
  FIELD(_placePortalSounds);
  FIELD(_clearPortalSound);
  FIELD(_abilitySound);
}

namespace {

Ref<Game> TheGame() { return Managers::InstExists() ? Managers::Inst()->game : nullptr; }

}  // namespace

int HeimdalItem::GetRpcId(int playerId) const {
  return playerId == 0 ? NetworkPostbox::P1HeimdalItemID : NetworkPostbox::P2HeimdalItemID;
}

bool HeimdalItem::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef,
                                        "Attempted to re-register already registered RPC component 'HeimdalItem'");
}

void HeimdalItem::OnEnable() {
  ItemOfPower::OnEnable();
  if (const Ref<Game> game = TheGame()) game->OnP2JoinLeave.Subscribe(this, &HeimdalItem::OnP2JoinLeave);
}

void HeimdalItem::OnDisable() {
  ItemOfPower::OnDisable();
  if (const Ref<Game> game = TheGame()) game->OnP2JoinLeave.Unsubscribe(this, &HeimdalItem::OnP2JoinLeave);
  // Portals are closed with the item, without a cooldown.
  ClosePortalsNow();
}

void HeimdalItem::TriggerItemAbility() {
  ItemOfPower::TriggerItemAbility();
  if (!NetworkBigBoss::HasWorldAuth()) return;
  // With two templates, the first and second use each open a portal and the third closes both.
  if (_placedPortals.size() < _portalTemplates.size()) {
    _hasClosedPortalsManually = false;
    const Ref<SceneMember> holder = _player ? Ref<SceneMember>(_player) : Ref<SceneMember>(this);
    // The x scale carries the facing: with a distance of 2, a holder at x 10 and scale -1 gets the
    // portal at x 8.
    const float facing = std::trunc(holder->localScale().x);
    Vector3 place = holder->position();
    place.x += _portalPlaceDistance * facing;
    OpenPortal(place);
    _openPortal.Send(place);
  } else {
    TriggerCloseAllPortals();
    _closePortals.Send();
    if (_abilitySound) _abilitySound->Play(position());
  }
}

// Only a position is passed in; template and sound follow from how many portals are tracked here.
// Peers must therefore open portals in the same order to get the same ones.
void HeimdalItem::OpenPortal(Vector3 portalPosition) {
  const size_t index = _placedPortals.size();
  if (index >= _portalTemplates.size() || !_portalTemplates[index]) {
    Log::Error(this, "Invalid Heimdal portal index in {0}. Are portal templates set in prefab?", object()->name());
    return;
  }
  const Ref<World> world = Managers::InstExists() ? Managers::Inst()->world : nullptr;
  const Ref<HeimdalPortal> portal =
      Instantiate(_portalTemplates[index], portalPosition, 0.f, world ? world->gameLayer : nullptr);
  // Without this the list would keep closed portals, and their places would never be free for new
  // ones.
  portal->OnPortalClosing.Subscribe(this, &HeimdalItem::RemoveTrackedPortal);
  // Each new portal is linked both ways with the one placed before it; the first stays unlinked
  // until then.
  if (index > 0) {
    const Ref<HeimdalPortal> previous = _placedPortals.back();
    if (previous) previous->setOtherPortal(portal);
    portal->setOtherPortal(previous);
  }
  _placedPortals.push_back(portal);
  if (_abilitySound) _abilitySound->Play(position());
  if (index < _placePortalSounds.size()) {
    if (_placePortalSounds[index]) _placePortalSounds[index]->Play(position());
  } else {
    Log::Error(this, "Invalid Heimdal portal index. Are portal placement sounds set in HeimdalItem.prefab?");
  }
}

// The only place in this class that starts the cooldown. An empty list, or a closing already under
// way, leaves it alone.
void HeimdalItem::TriggerCloseAllPortals() {
  if (_placedPortals.empty() || _hasClosedPortalsManually) return;
  ClosePortalsNow();
  StartCooldown();
  OnCooldownStarted();
}

void HeimdalItem::ClosePortalsNow() {
  _hasClosedPortalsManually = true;
  if (_placedPortals.empty()) return;
  if (_clearPortalSound) _clearPortalSound->Play(-1);
  // Closing may call RemoveTrackedPortal, which erases from the list, so the loop walks a copy.
  for (const Ref<HeimdalPortal>& portal : std::vector(_placedPortals)) {
    if (portal) portal->CloseInSeconds(0.f);
  }
}

void HeimdalItem::DeactivateAbility() {
  ClosePortalsNow();
  // Cleared at once, so that this forced end does not block a later closing by hand.
  _hasClosedPortalsManually = false;
}

void HeimdalItem::RemoveTrackedPortal(Ref<HeimdalPortal> portal) {
  if (portal) portal->OnPortalClosing.Unsubscribe(this, &HeimdalItem::RemoveTrackedPortal);
  std::erase(_placedPortals, portal);
  // Portals that are already gone count for none either.
  std::erase_if(_placedPortals, [](const Ref<HeimdalPortal>& placed) { return !placed; });
  // Once the last portal is gone, the next set can be closed by hand again.
  if (_placedPortals.empty()) _hasClosedPortalsManually = false;
}

void HeimdalItem::OnP2JoinLeave(bool hasP2Joined) {
  if (!hasP2Joined || ProgramDirector::IsClient()) return;
  // Sent in the order of placing, since the receiver picks each template by its own count.
  for (const Ref<HeimdalPortal>& portal : _placedPortals) {
    if (portal) _openPortal.Send(portal->position());
  }
}
