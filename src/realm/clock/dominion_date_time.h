#pragma once

#include "net/byte_buffer.h"

/// A day and an hour, as the host tells them to a client.
struct DominionDateTime {
  DominionDateTime() = default;
  DominionDateTime(int day, float time, int year) : currentYear(year), currentDay(day), currentTime(time) {}

  /// Messages leave the year out.
  void Transfer(auto& stream) { stream(currentDay, currentTime); }
  void WriteDatastream() const { ByteBuffer::Write(currentDay, currentTime, currentYear); }
  void ReadFromDatastream() { ByteBuffer::ReadInto(currentDay, currentTime, currentYear); }

  int currentYear = 0;
  int currentDay = 0;
  float currentTime = 0.f;
};
