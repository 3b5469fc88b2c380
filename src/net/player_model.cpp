/*
 * Writes and reads the fields in one shared order, which must change in both methods together. The
 * steed id travels in 16 bits, enough for the fixed ids below 1000.
 */
#include "net/player_model.h"

#include "net/byte_buffer.h"

void PlayerModel::WriteDatastream() const {
  ByteBuffer::Write(skinColour, primaryColour, secondaryColour, emblemColour, monarchType, uint8_t(playerId),
                    int16_t(steedNetID), steedType, crownType, rulerItemType);
}

void PlayerModel::ReadFromDatastream() {
  // Locals of the written widths, since both fields are wider ints.
  uint8_t player = 0;
  int16_t steed = 0;
  ByteBuffer::ReadInto(skinColour, primaryColour, secondaryColour, emblemColour, monarchType, player, steed, steedType,
                       crownType, rulerItemType);
  playerId = player;
  steedNetID = steed;
}
