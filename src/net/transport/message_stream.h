#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/engine.h"
#include "engine/os/bytes.h"
#include "net/bad_message.h"

// A message lists its fields once, in wire order, and the same list serves both directions:
//
//   void Transfer(auto& stream) { stream(rankP1, rankP2); }
//
// Numbers are little-endian. Texts and byte blocks follow a 16-bit count, lists a 32-bit count.

// Builds the body of a message. A text or block that is too long throws std::length_error.
class MessageWriter {
 public:
  template <class... Fields>
  void operator()(Fields&... fields) {
    (Write(fields), ...);
  }

  // A world coordinate in 16 bits.
  void Coordinate(float value);

  template <class Enum>
  void Short(Enum value) {
    Write(static_cast<int16_t>(value));
  }

  // What has been written to the argument buffer, after a 16-bit count.
  void Arguments();
  // The same after a 32-bit count.
  void WholeArgumentBuffer();

  Bytes body;

 private:
  void Write(bool value);
  void Write(int16_t value);
  void Write(int value);
  void Write(float value);
  void Write(const Color& value);
  void Write(const std::string& text);
  void Write(const Bytes& block);
  void WriteSized(ByteView bytes, size_t limit);
  void Append(ByteView bytes) { body.insert(body.end(), bytes.begin(), bytes.end()); }

  template <class Item>
    requires std::is_class_v<Item>
  void Write(std::vector<Item>& items) {
    Write(static_cast<int>(items.size()));
    for (Item& item : items) item.Transfer(*this);
  }
};

// Reads the body of a message. Whatever is missing or impossible throws BadMessage; bytes left over are legal.
class MessageReader {
 public:
  explicit MessageReader(ByteView body) : _unread(body) {}

  template <class... Fields>
  void operator()(Fields&... fields) {
    (Read(fields), ...);
  }

  void Coordinate(float& value);

  template <class Enum>
  void Short(Enum& value) {
    int16_t number = 0;
    Read(number);
    value = CheckedEnum<Enum>(number);
  }

  // Puts the arguments into the argument buffer, ready to be read. A count of 0 or less leaves it empty.
  void Arguments();
  // Puts the bytes into the argument buffer after what is there, and leaves it for writing.
  void WholeArgumentBuffer();

 private:
  void Read(bool& value);
  void Read(int16_t& value);
  void Read(int& value);
  void Read(float& value);
  void Read(Color& value);
  void Read(std::string& text);
  void Read(Bytes& block);
  ByteView Take(size_t count);
  ByteView TakeSized();

  template <class Item>
    requires std::is_class_v<Item>
  void Read(std::vector<Item>& items) {
    int count = 0;
    Read(count);
    if (count < 0) throw BadMessage("A list has a negative length");
    items.clear();
    while (count-- > 0) items.emplace_back().Transfer(*this);  // A false count runs out of bytes, not of memory.
  }

  ByteView _unread;
};

template <class Message>
Bytes Serialize(Message message) {
  MessageWriter writer;
  message.Transfer(writer);
  return std::move(writer.body);
}

template <class Message>
Message Deserialize(ByteView body) {
  Message message;
  MessageReader reader(body);
  message.Transfer(reader);
  return message;
}
