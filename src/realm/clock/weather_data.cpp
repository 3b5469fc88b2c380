/*
 * Writes and reads a day's weather and a queued track through ByteBuffer; the buffer holds bare
 * values, so each reader must take the fields in its writer's order and widths.
 */
#include "realm/clock/weather_data.h"

#include "net/byte_buffer.h"

void WeatherData::WriteDatastream() const {
  ByteBuffer::Write(dayNum, static_cast<int16_t>(weatherType), static_cast<int16_t>(season));
}

void WeatherData::ReadFromDatastream() {
  dayNum = ByteBuffer::ReadInt();
  weatherType = CheckedEnum<BlenderState::Weather>(ByteBuffer::ReadShort());
  season = CheckedEnum<Season>(ByteBuffer::ReadShort());
}

void MusicTrackData::WriteToDatastream() const { ByteBuffer::Write(dayNum, startTime, trackName); }

void MusicTrackData::ReadFromDatastream() { ByteBuffer::ReadInto(dayNum, startTime, trackName); }
