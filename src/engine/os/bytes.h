/*
 * Converts between text and raw bytes. AsBytes and AsText borrow, so their result lasts only as
 * long as the source's storage, while ToBytes makes a copy.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

/// Raw data, owned or borrowed.
using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

inline ByteView AsBytes(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }
inline std::string_view AsText(ByteView bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
inline Bytes ToBytes(std::string_view text) { return {text.begin(), text.end()}; }
