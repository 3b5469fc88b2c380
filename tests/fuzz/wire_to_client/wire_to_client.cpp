// Messages to a client from a host that may be anything at all.

#include "fuzz_support.h"
#include "wire_peer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareForFuzzing();
  WirePeer::Get(WirePeer::Role::Client).Visit({data, size});
  return 0;
}
