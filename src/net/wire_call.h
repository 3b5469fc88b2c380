#pragma once

#include <tuple>

#include "net/byte_buffer.h"
#include "net/network_compression.h"

// What per-object and static remote calls have in common. A call is declared with its *wire types*, the layout of its
// arguments. Its sender and handler may use other types that convert, such as an enumeration for a byte.

/// A wire type: a float within -range..range, in 16 bits.
template <int range>
struct Fraction {
  Fraction(float value = 0.f) : value(value) {}
  operator float() const { return value; }

  void WriteDatastream() const { ByteBuffer::Write(NetworkCompression::Downcast(value, range)); }
  void ReadFromDatastream() { value = NetworkCompression::Upcast(ByteBuffer::ReadShort(), range); }

  float value;
};

/// A wire type: a world position in three 16-bit values.
struct PackedPosition : Vector3 {
  PackedPosition(const Vector3& position = {}) : Vector3(position) {}

  void WriteDatastream() const { NetworkCompression::DowncastToBuffer(*this); }
  void ReadFromDatastream() { *this = NetworkCompression::UpcastVec3FromBuffer(); }
};

/// The only wire type of a call with no fixed layout. Its sender fills ByteBuffer and uses SendWritten; its handler
/// takes no parameters and reads ByteBuffer itself.
struct RawArguments {};

namespace WireCall {

/// Logs a fault for an enumeration that could not be checked on arrival.
void RequireNames(const TypeInfo& enumeration);
void RequireAllRead();

template <class... Types>
void RequireEnumNames() {
  (
      [] {
        if constexpr (std::is_enum_v<Types>) RequireNames(TypeOf<Types>());
      }(),
      ...);
}

template <class Parameter, class Wire>
Parameter ReadAs() {
  if constexpr (std::is_enum_v<Parameter> && std::is_integral_v<Wire>) {
    return CheckedEnum<Parameter>(ByteBuffer::Read<Wire>());
  } else {
    return static_cast<Parameter>(ByteBuffer::Read<Wire>());
  }
}

template <class... Wire>
struct Layout {
  template <class... Args>
  static void Write(const Args&... args) {
    static_assert(sizeof...(Args) == sizeof...(Wire), "Send takes one argument for each wire type");
    ByteBuffer::PrepWriteBuffer();
    (ByteBuffer::Write(static_cast<Wire>(args)), ...);
  }

  /// A function that reads and checks all the arguments, and only then gives them to `handler`.
  template <class... Parameters, class Handler>
  static std::function<void()> Receiver(Handler handler) {
    static_assert(sizeof...(Parameters) == sizeof...(Wire), "The handler takes one parameter for each wire type");
    RequireEnumNames<std::decay_t<Parameters>...>();
    return [handler] {
      std::tuple<std::decay_t<Parameters>...> arguments{ReadAs<std::decay_t<Parameters>, Wire>()...};
      if constexpr (sizeof...(Wire) > 0) RequireAllRead();
      std::apply(handler, std::move(arguments));
    };
  }
};

template <>
struct Layout<RawArguments> {
  template <class... Parameters, class Handler>
  static std::function<void()> Receiver(Handler handler) {
    static_assert(sizeof...(Parameters) == 0, "The handler reads ByteBuffer itself");
    return handler;
  }
};

}  // namespace WireCall
