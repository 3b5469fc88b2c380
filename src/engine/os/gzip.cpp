/*
 * Packs and unpacks gzip data in memory with zlib. Compress and Decompress each set up a stream
 * and hand it to Pump, which runs the matching zlib step until the stream ends and gathers the
 * output chunk by chunk.
 */
#include "engine/os/gzip.h"

#define ZLIB_CONST
#include <zlib.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Adding 16 to the window bits makes zlib use the gzip header and trailer instead of its own.
constexpr int kGzipWindowBits = MAX_WBITS + 16;
constexpr int kMemoryLevel = 8;

using StreamCloser = std::unique_ptr<z_stream, int (*)(z_stream*)>;

// Runs all of the input through deflate or inflate.
Bytes Pump(z_stream& stream, int (*step)(z_stream*, int), ByteView input, size_t sizeLimit) {
  stream.next_in = input.data();
  stream.avail_in = static_cast<uInt>(input.size());
  Bytes output;
  std::array<uint8_t, 16384> chunk;
  for (;;) {
    stream.next_out = chunk.data();
    stream.avail_out = chunk.size();
    const int status = step(&stream, Z_FINISH);
    // Takes the filled part of the chunk: with 384 of the 16384 bytes left over, 16000 are
    // appended.
    output.insert(output.end(), chunk.begin(), chunk.end() - stream.avail_out);
    // Checked after each chunk, so the output passes the limit by at most one chunk before this
    // throws.
    if (output.size() > sizeLimit) throw std::runtime_error("The gzip data unpacks to more than is allowed");
    if (status == Z_STREAM_END) return output;
    // A full chunk means that more output may be waiting. Room left over without the end of the
    // stream means that the input is damaged or ran out.
    const bool needsRoom = (status == Z_OK || status == Z_BUF_ERROR) && stream.avail_out == 0;
    if (!needsRoom) throw std::runtime_error(std::string("Bad gzip data: ") + (stream.msg ? stream.msg : "cut short"));
  }
}

}  // namespace

namespace Gzip {

Bytes Compress(ByteView plain) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY)) {
    throw std::bad_alloc();
  }
  // Created once the setup has succeeded; it frees zlib's memory even when Pump throws.
  const StreamCloser closer(&stream, deflateEnd);
  return Pump(stream, deflate, plain, SIZE_MAX);
}

Bytes Decompress(ByteView packed, size_t sizeLimit) {
  z_stream stream{};
  if (inflateInit2(&stream, kGzipWindowBits)) throw std::bad_alloc();
  const StreamCloser closer(&stream, inflateEnd);
  return Pump(stream, inflate, packed, sizeLimit);
}

}  // namespace Gzip
