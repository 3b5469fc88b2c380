#pragma once

#include "engine/os/bytes.h"

/// The gzip file format, in memory.
namespace Gzip {

inline constexpr size_t kDefaultSizeLimit = size_t{512} << 20;

Bytes Compress(ByteView plain);

/// Throws std::runtime_error when the data is not gzip, is damaged or cut short, or unpacks to more than `sizeLimit`.
Bytes Decompress(ByteView packed, size_t sizeLimit = kDefaultSizeLimit);

}  // namespace Gzip
