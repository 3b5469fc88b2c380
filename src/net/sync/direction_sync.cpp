#include "net/sync/direction_sync.h"

#include "net/network_big_boss.h"

REFLECT(DirectionSync, Component) {}

// A pooled object comes back as a new one, and its copy on the peer knows nothing of its last life.
void DirectionSync::OnEnable() { lastSentDirection = 0; }

void DirectionSync::OnUpdate() {
  if (direction() == lastSentDirection || !parentHeaderRef || !NetworkBigBoss::HasClientCaughtUp()) return;
  const bool first = lastSentDirection == 0;
  lastSentDirection = direction();
  // A fresh copy takes the facing it was made with as its own: the peer that owns the object tells the true one, and
  // a copy's first word could turn the original. After that, a copy tells only a turn of its own.
  if (first && !NetworkBigBoss::HasWorldAuth()) return;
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
