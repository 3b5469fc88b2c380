/*
 * Provides a shared empty body and starts the argument buffer with a message code.
 */
#include "net/transport/messages.h"

#include "net/byte_buffer.h"

const Bytes& ByteMessageHelpers::EmptyArray() {
  static const Bytes empty;
  return empty;
}

void ByteMessageHelpers::PrepByteMessage(int16_t msgCode) {
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(msgCode);
}
