#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/engine.h"

class Skein;
class SkeinEvent;
class SkeinValueBase;
class Wait;

/// What the routine engine and the library around it fail with.
class PanicException : public TracedError {
 public:
  using TracedError::TracedError;
};

/// Every text with which the routine engine fails or warns. A `Validate` function throws when its rule is broken; the
/// engine itself is lenient, so most are there for a caller who wants to be strict before a request.
namespace Panic {

template <class... Args>
PanicException Get(std::string_view text, const Args&... args) {
  return PanicException(Format(text, args...));
}

/// Keeps the place where the inner failure was thrown.
template <class... Args>
PanicException Get(const std::exception& inner, std::string_view text, const Args&... args) {
  PanicException failure = Get(text, args...);
  if (const auto* traced = dynamic_cast<const TracedError*>(&inner)) failure.trace = traced->trace;
  return failure;
}

template <class... Args>
[[noreturn]] void Throw(std::string_view text, const Args&... args) {
  throw Get(text, args...);
}

namespace Skein {

struct CalleeStoppedException : PanicException {
  using PanicException::PanicException;
};
struct SkipFailException : PanicException {
  using PanicException::PanicException;
};

PanicException GetHang(const ::Skein& rtn);
PanicException GetWaitFailed(const ::Skein& rtn);
PanicException GetInvalidWait(const ::Skein& rtn);
PanicException GetGotosNotUsed(const ::Skein& rtn);
CalleeStoppedException GetCalleeStoppedException(const ::Skein& caller, const ::Skein& callee);
SkipFailException GetSkipFailException(const ::Skein& current, int clauseIdx, std::string_view clause);

[[noreturn]] void ThrowSupportFailure(std::string_view owner, std::string_view method, const std::exception& failure);
/// `stateType` is the readable name of the state object's type.
[[noreturn]] void ThrowSupportCastFailure(std::string_view stateType);
[[noreturn]] void ThrowResponderRemove(const SkeinEvent& evt);
void WarnSupportFailure(std::string_view owner, std::string_view method, const std::exception& failure);
void WarnAssemblyInvalid(const ::Skein& rtn, const std::exception& failure, bool gonnaRebuild = false);
void WarnClauseArrayExpansion(const ::Skein& rtn, int oldLen, int newLen, const std::string& fileName, int lineNum);
void LogResponderException(std::string_view eventName, std::string_view responderName, const std::exception& failure);

// Requests.
void ValidateInRoutine();
void ValidateHasOwner(bool needsOne = true);
void ValidateStart(const ::Skein& startee, bool resetIfStarted);
void ValidateCall(const ::Skein& callee, const ::Skein& current);
void ValidateStop(const ::Skein& rtn);
void ValidatePause(const ::Skein& rtn);
void ValidateResume(const ::Skein& rtn);
void ValidateReset(const ::Skein& rtn);
void ValidateMarkResetPoint(const ::Skein& rtn);
void ValidateTrigger(const ::Skein& rtn);
void ValidateInternalGoto(const ::Skein& rtn, std::optional<int> id = {});
void ValidateDirectGoto(const ::Skein& rtn);
void ValidateCoroutineUpdate(const ::Skein& rtn, int coroutineStack);
void ValidateArgIndex(const ::Skein& rtn, int arg);

// Waits.
void ValidateClause(uint8_t ci, uint8_t rev, const ::Skein& rtn);
void ValidateClausesNotFull(const ::Skein& rtn, int length);
/// The engine's own limit: a clause array holds 235 slots, since the codes above them are special.
void ValidateClauseRoom(const ::Skein& rtn, int length);
void ValidateSpecialYield(uint8_t idx);
void ValidateClauseRevision(const ::Skein& rtn, uint8_t rev, uint8_t ci);
void ValidateOperands(Wait wa, Wait wb, const ::Skein& rtn, bool isSequence);
void ValidateWaitTotal(const ::Skein& rtn, int total);
void ValidateWaitForSeconds(const ::Skein& rtn, float seconds);
void ValidateEvent(const ::Skein& rtn, const SkeinEvent* evt);
void ValidateValue(const ::Skein& rtn, const SkeinValueBase* value);
void ValidateSkeinValueSet(const SkeinValueBase& value);
void ValidateResponderRemove(const SkeinEvent& evt, const void* responder);

}  // namespace Skein

namespace DynamicProperty {
void ValidateDynamicProperty(const ::Skein* obj, std::string_view fieldName, int paramIdx);
/// `wanted` is the name of the property's type.
void ValidateFieldIndex(const ::Skein& obj, int paramIdx, const std::type_info& type, std::string_view wanted);
void WarnDynamicSupportOutdated(std::string_view methodName);
}  // namespace DynamicProperty

namespace ReflectionX {
/// Accessors by name need a declaring type and a field name; an empty name stands for a missing one.
void ValidateCreateDynamicMethod(std::string_view declaringType, std::string_view fieldType, std::string_view fieldName,
                                 bool getter);
/// For a constant that no instruction can load; `value` is its text.
[[noreturn]] void ThrowInvalidReturn(std::string_view value);
[[noreturn]] void ThrowMissingIteratorMethod(std::type_index type);
/// Whether the type is the state object of a routine that the engine knows.
void ValidateIteratorType(std::type_index type);
/// A state object's steps always yield `Routine::Yield`, so the typed check is the same.
template <class T>
void ValidateIteratorType(std::type_index type) {
  ValidateIteratorType(type);
}
}  // namespace ReflectionX

namespace Enumerable {
/// `present` tells whether a sequence was given.
void ValidatePooled(bool present, int cap);
}  // namespace Enumerable

}  // namespace Panic
