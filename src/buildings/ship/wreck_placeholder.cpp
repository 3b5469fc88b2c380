/*
 * Makes the wreck known to the realm and, when asked to, lets the monarch arrive beside it.
 * Whether it is shown is one flag, carried alike by saves and by network catch-up, so a wreck
 * hidden by a lighthouse stays hidden.
 */
#include "buildings/ship/wreck_placeholder.h"

#include "buildings/ship/boat.h"
#include "citizens/habits/bearings.h"
#include "monarch/player.h"
#include "net/byte_buffer.h"
#include "realm/dominion.h"

REFLECT(WreckPlaceholder, Component) { FIELD(_shouldMovePlayer); }

REFLECT(WreckPlaceholderData) { FIELD(isActive); }

void WreckPlaceholder::OnCreate() { Bearings::Realm().wreckPlaceholder = this; }

void WreckPlaceholder::OnStart() {
  Bearings::Realm().wreckPlaceholder = this;
  // Reads and clears the flag in one step, so the move happens at most once for each time it is
  // set.
  if (!std::exchange(_shouldMovePlayer, false)) return;
  // The monarch arrives by this wreck, so no boat is waiting.
  if (const Ref<Boat> boat = Scenes::FindComponent<Boat>()) Destroy(boat->object());
  MovePlayer();
}

void WreckPlaceholder::MovePlayer() {
  if (const Ref<Player> player = Bearings::Realm().playerOne) player->setX(x());
}

SavedRecord WreckPlaceholder::RetrieveData() { return WreckPlaceholderData{activeSelf()}; }

void WreckPlaceholder::ApplyData(const SavedRecord& record) {
  object()->SetActive(record.As<WreckPlaceholderData>().isActive);
}

void WreckPlaceholder::GetSerializationData() { ByteBuffer::Write(activeSelf()); }

void WreckPlaceholder::DeserializeFromData() { object()->SetActive(ByteBuffer::ReadBool()); }
