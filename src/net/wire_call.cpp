/*
 * Holds the two checks around a remote call's arguments, one made when its receiver is built and
 * one after the arguments are read.
 */
#include "net/wire_call.h"

namespace WireCall {

void RequireNames(const TypeInfo& enumeration) {
  if (!enumeration.enumerators.empty()) return;
  Log::Exception(TracedError("The handler of a remote call takes an enumeration that has no ENUM_NAMES"));
}

void RequireAllRead() {
  const int expected = ByteBuffer::PollIndex();
  // Six bytes read and two left over are reported as expected 6, received 8.
  const int surplus = ByteBuffer::PollDataAvailableLength();
  if (surplus == 0) return;
  throw BadMessage(Format("Incorrect data signature: expected {1} bytes, received {0}", expected + surplus, expected));
}

}  // namespace WireCall
