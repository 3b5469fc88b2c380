#include "net/sync/direction_sync.h"

#include "net/network_big_boss.h"

REFLECT(DirectionSync, Component) {}

void DirectionSync::OnUpdate() {
  if (direction() == lastSentDirection || !parentHeaderRef || !NetworkBigBoss::HasClientCaughtUp()) return;
  lastSentDirection = direction();
  _sendDir.Send(lastSentDirection);
}

void DirectionSync::GetSerializationData() {
  lastSentDirection = direction();
  ByteBuffer::Write(lastSentDirection);
}

void DirectionSync::DeserializeFromData() { RecvDirection(ByteBuffer::ReadShort()); }

void DirectionSync::RecvDirection(int16_t sign) {
  if (sign != 1 && sign != -1) throw BadMessage(Format("{0} is no direction", sign));
  setLocalScaleX(std::abs(localScale().x) * sign);
  lastSentDirection = sign;  // an echo could cross the peer's next turn and undo it
}
