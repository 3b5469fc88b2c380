/*
 * Writes and reads the catch-up and destruction records through ByteBuffer, field by field, so
 * each reader must follow the order of its writer. Lists carry a one-byte count, unlike the 32-bit
 * one that ByteBuffer gives a vector.
 */
#include "net/crpc_data.h"

#include "net/byte_buffer.h"

ENUM_NAMES(CRPCType, Dynamic, SemiStatic);

REFLECT(IRPCData) {
  FIELD(typeName);
  FIELD(data);
}

namespace {

template <class Item>
void WriteShortList(const std::vector<Item>& items) {
  // 255 items pass and 256 throw, since the cast below would turn 256 into 0.
  if (items.size() > UINT8_MAX) throw std::length_error(Format("{0} items do not fit a one-byte count", items.size()));
  ByteBuffer::Write(static_cast<uint8_t>(items.size()));
  for (const Item& item : items) ByteBuffer::Write(item);
}

template <class Item>
void ReadShortList(std::vector<Item>& items) {
  // The one-byte count limits the list to 255 items, whatever the peer sends.
  items.resize(ByteBuffer::ReadByte());
  for (Item& item : items) item = ByteBuffer::Read<Item>();
}

}  // namespace

void IRPCData::WriteDatastream() const {
  ByteBuffer::Write(typeName);
  WriteShortList(data);
}

void IRPCData::ReadFromDatastream() {
  typeName = ByteBuffer::ReadString();
  ReadShortList(data);
}

void CRPCData::WriteDatastream() const {
  ByteBuffer::Write(NetID, PrefabID);
  WriteShortList(ComponentData);
}

void CRPCData::ReadFromDatastream() {
  ByteBuffer::ReadInto(NetID, PrefabID);
  ReadShortList(ComponentData);
}

void CRPCDestruction::WriteDatastream() const { WriteShortList(NetIDs); }

void CRPCDestruction::ReadFromDatastream() { ReadShortList(NetIDs); }
