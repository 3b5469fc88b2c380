#pragma once

#include "net/byte_buffer.h"

/// A day and an hour, as the host tells them to a client.
struct DominionDateTime {
  /// Messages leave the year out.
  void Transfer(auto& stream) { stream(currentDay, currentTime); }
  void WriteDatastream() const { ByteBuffer::Write(currentDay, currentTime, currentYear); }
  void ReadFromDatastream() { ByteBuffer::ReadInto(currentDay, currentTime, currentYear); }

  int currentDay = 0;
  float currentTime = 0.f;
  int currentYear = 0;
};
