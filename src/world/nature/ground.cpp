/*
 * Carries the offset and size of the ground's box collider into save records and the network
 * buffer, and applies them again through SetShape, which needs a BoxCollider on the same object.
 */
#include "world/nature/ground.h"

#include "engine/physics/collider.h"
#include "net/byte_buffer.h"

REFLECT(GroundData) {
  FIELD(colliderOffset);
  FIELD(colliderSize);
}

REFLECT(Ground, Component) {}

void Ground::SetShape(Vector2 offset, Vector2 size) {
  const Ref<BoxCollider> box = GetComponent<BoxCollider>();
  box->setOffset(offset);
  box->setSize(size);
}

SavedRecord Ground::RetrieveData() {
  const Ref<BoxCollider> box = GetComponent<BoxCollider>();
  return GroundData{box->offset(), box->size()};
}

void Ground::ApplyData(const SavedRecord& record) {
  const auto data = record.As<GroundData>();
  SetShape(data.colliderOffset, data.colliderSize);
}

void Ground::GetSerializationData() {
  const Ref<BoxCollider> box = GetComponent<BoxCollider>();
  ByteBuffer::Write(box->offset(), box->size());
}

void Ground::DeserializeFromData() {
  Vector2 offset, size;
  // Must follow the order in which GetSerializationData writes, or offset and size would change
  // places.
  ByteBuffer::ReadInto(offset, size);
  SetShape(offset, size);
}
