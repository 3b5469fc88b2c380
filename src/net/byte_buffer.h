#pragma once

#include "engine/engine.h"
#include "engine/os/bytes.h"
#include "net/bad_message.h"

/// The one buffer in which the arguments of remote calls and the catch-up data of components are written and read.
///
/// There is only one, so read everything before acting: spawning an object or playing a sound overwrites the rest.
/// Reading past the received bytes, or a number that is not finite, throws BadMessage. Writing past the capacity throws
/// std::length_error.
namespace ByteBuffer {

inline constexpr int kCapacity = 8192;

/// A record that travels as its own fields.
template <class T>
concept Streamable = requires(T record) {
  record.WriteDatastream();
  record.ReadFromDatastream();
};

// Writing

void PrepWriteBuffer();

void Write(bool value);
void Write(uint8_t value);
void Write(int16_t value);
void Write(int value);
void Write(int64_t value);
void Write(float value);
void Write(const Vector2& value);
void Write(const Vector3& value);
void Write(const Vector4& value);
void Write(const Color& value);  ///< A byte a channel.
void Write(std::string_view text);
inline void Write(const char* text) { Write(std::string_view(text)); }
void WriteRotation(const Vector3& eulerAngles);
void WriteBytes(ByteView bytes);  ///< As they are, with no count.

/// An enumeration takes 32 bits.
template <class Enum>
  requires std::is_enum_v<Enum>
void Write(Enum value) {
  Write(static_cast<int>(value));
}

template <Streamable Record>
void Write(const Record& record) {
  record.WriteDatastream();
}

/// A 32-bit count, then the items.
template <class T>
void Write(const std::vector<T>& items) {
  Write(static_cast<int>(items.size()));
  for (const T& item : items) Write(item);
}

/// Only as the last value: it is there when bytes are left.
template <class T>
void Write(const std::optional<T>& value) {
  if (value) Write(*value);
}

template <class... Values>
  requires(sizeof...(Values) > 1)
void Write(const Values&... values) {
  (Write(values), ...);
}

// These put a value in front of all that has been written.
void PrependAnimCode(int animCode);
void PrependFloat(float value);
void PrependVec2(const Vector2& value);
void PrependVec3(const Vector3& value);
void PrependMsgCode(int16_t code);
void PrependMsgAndRPCCodes(int msgCode, int rpcCode);
void PrependCRPCCodes(int msgCode, int objectID, int functionID);

int PollCurrentWriteLength();
ByteView Written();
/// A copy of what has been written.
Bytes Finalise();

// Reading

/// Turns to reading what has just been written.
void RewindHeader();
void PrepReadBuffer(ByteView bytes);

bool ReadBool();
uint8_t ReadByte();
int16_t ReadShort();
int ReadInt();
int64_t ReadLong();
float ReadFloat();
Vector2 ReadVector2();
Vector3 ReadVector3();
Vector4 ReadVector4();
Color ReadColor();
Vector3 ReadQuaternion();  ///< As Euler angles.
std::string ReadString();
ByteView ReadBytes(int count);
/// The 32-bit length of a list, checked against the bytes that are left.
int ReadCount();

int PollIndex();
int PollDataAvailableLength();
ByteView GetUnreadBytes();

/// Reads whatever Write can write. An enumeration must have ENUM_NAMES, and is checked against them.
template <class T>
T Read() {
  if constexpr (std::is_enum_v<T>) {
    return CheckedEnum<T>(ReadInt());
  } else if constexpr (Streamable<T>) {
    T record;
    record.ReadFromDatastream();
    return record;
  } else if constexpr (requires(T& optional) { optional.has_value(); }) {
    return PollDataAvailableLength() > 0 ? T(Read<typename T::value_type>()) : std::nullopt;
  } else {
    T items;
    for (int count = ReadCount(); count > 0; --count) items.push_back(Read<typename T::value_type>());
    return items;
  }
}

// clang-format off
template <> inline bool Read() { return ReadBool(); }
template <> inline uint8_t Read() { return ReadByte(); }
template <> inline int16_t Read() { return ReadShort(); }
template <> inline int Read() { return ReadInt(); }
template <> inline int64_t Read() { return ReadLong(); }
template <> inline float Read() { return ReadFloat(); }
template <> inline Vector2 Read() { return ReadVector2(); }
template <> inline Vector3 Read() { return ReadVector3(); }
template <> inline Vector4 Read() { return ReadVector4(); }
template <> inline Color Read() { return ReadColor(); }
template <> inline std::string Read() { return ReadString(); }
// clang-format on

/// The mirror of Write(a, b, c). Nothing is assigned unless all of it can be read.
template <class... Values>
void ReadInto(Values&... values) {
  std::tie(values...) = std::tuple<Values...>{Read<Values>()...};
}

/// The bytes that one value of a fixed-size argument takes. Any other type is refused when the program is built.
template <class T>
constexpr int GetSize() {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, uint8_t>)
    return 1;
  else if constexpr (std::is_same_v<T, int16_t>)
    return 2;
  else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, Color>)
    return 4;
  else if constexpr (std::is_same_v<T, Vector2>)
    return 8;
  else if constexpr (std::is_same_v<T, Vector3>)
    return 12;
  else
    static_assert(false, "Couldn't find type in buffer size lookup table!");
}

// Debugging aids
void LogWritten(std::string_view prepend);
void LogReadable();

}  // namespace ByteBuffer
