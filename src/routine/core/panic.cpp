/*
 * Holds the checks and messages for misuse of routines, waits, events and dynamic support. The
 * Validate functions mostly pass a condition and its message to FailIf, which raises the error
 * through Panic::Throw, and they return quietly when the condition is fine. The Get functions only
 * build an exception for the caller to throw, while the Warn and Log functions write to the log
 * and let the caller carry on. Several checks depend on their order, because a later one
 * dereferences or indexes what an earlier one has tested.
 */
#include "routine/core/panic.h"

#include <cxxabi.h>

#include <cstdlib>
#include <limits>
#include <memory>

#include "routine/core/clause.h"

namespace {

// The arguments are evaluated before the test, even when nothing is broken. They must therefore be
// valid on the good path too, and a costly description is built on each call.
template <class... Args>
void FailIf(bool broken, std::string_view text, const Args&... args) {
  if (broken) Panic::Throw(text, args...);
}

std::string FileOf(const std::string& path) {
  // Without a slash, rfind returns npos, and adding 1 wraps it to 0, so the whole path is kept.
  // "a/b.cpp" becomes "b.cpp".
  return path.empty() ? "[unknown file]" : path.substr(path.rfind('/') + 1);
}
// The caller says which number means an unknown line: AtSource passes -1 and
// WarnClauseArrayExpansion passes 0.
std::string LineOf(int line, int unknown) { return line == unknown ? "[unknown line]" : std::to_string(line); }

std::string ReadableName(std::type_index type) {
  // The demangled buffer comes from malloc and is released with free; a null result falls back to
  // the raw name.
  const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                         &std::free);
  return name ? name.get() : type.name();
}

PanicException AtSource(std::string_view text, const Skein& rtn) {
  // Fills {0} with the routine, {1} with the file and {2} with the line, so texts given to it must
  // use the numbers that way.
  return Panic::Get(text, rtn, FileOf(rtn.fileName), LineOf(rtn.lineNumber, -1));
}

}  // namespace

namespace Panic::Skein {

// Inside this namespace, plain Skein names the namespace itself, so the class needs the leading
// colons.
PanicException GetHang(const ::Skein& rtn) {
  return AtSource(
      "'{0}' exceeded the maximum allowed number of executions without waiting, stopping, or pausing at {1}:{2}.", rtn);
}

PanicException GetWaitFailed(const ::Skein& rtn) {
  return AtSource("'{0}' failed its wait condition at {1}:{2}.", rtn);
}
PanicException GetInvalidWait(const ::Skein& rtn) { return Get("'{0}' used an invalid wait!", rtn); }

PanicException GetGotosNotUsed(const ::Skein& rtn) {
  return Get("Tried to use the goto mechanism without [Routine.UsesGoto] ({0})!", rtn);
}

CalleeStoppedException GetCalleeStoppedException(const ::Skein& caller, const ::Skein& callee) {
  return CalleeStoppedException(Format("Callee '{0}' of '{1}' was stopped!", callee, caller));
}

SkipFailException GetSkipFailException(const ::Skein& current, int clauseIdx, std::string_view clause) {
  return SkipFailException(
      Format("'{0}' broke down during a skip at clause {1}: \"{2}\"!", current, clauseIdx, clause));
}

void ThrowSupportFailure(std::string_view owner, std::string_view method, const std::exception& failure) {
  // The failure is passed twice: first as an argument of its own to Get, then as the value for {2}
  // in the text.
  throw Get(failure, "Skein failed to use reflection to support {0}.{1}!\nException: {2}", owner, method, failure);
}

void ThrowSupportCastFailure(std::string_view stateType) {
  Throw(
      "The the method given to Skein.Create(...) was too different from the routine ({0}) it returned! To minimise the "
      "chance of fallback or failure, please only directly pass routine methods (those using 'yield return') to "
      "Skein.Create(...). This can also be caused by the method not using one or more of the parameters.",
      stateType);
}

void ThrowResponderRemove(const SkeinEvent& evt) {
  Throw("Called Remove(...) on '{0}' with an unrelated responder!", evt.name);
}

void WarnSupportFailure(std::string_view owner, std::string_view method, const std::exception& failure) {
  Log::Warning("Skein failed to generate a support class for {0}.{1} and will use reflection instead!\nException: {2}",
               owner, method, failure);
}

void WarnAssemblyInvalid(const ::Skein& rtn, const std::exception& failure, bool gonnaRebuild) {
  // Logged as an error although the function returns normally; the sentence about rebuilding
  // appears only when the caller is about to do it.
  Log::Error("Skein's dynamic support assemblies for '{0}' appear to be invalid or out of date!{1}Ex: '{2}'", rtn,
             gonnaRebuild ? " Support will be rebuilt now." : "", failure);
}

void WarnClauseArrayExpansion(const ::Skein& rtn, int oldLen, int newLen, const std::string& fileName, int lineNum) {
  Log::Warning("'{0}' had to expand its clause array from {1} to {2} at {3}:{4}!", rtn, oldLen, newLen,
               FileOf(fileName), LineOf(lineNum, 0));
}

void LogResponderException(std::string_view eventName, std::string_view responderName, const std::exception& failure) {
  // The failure is logged instead of thrown on, so this call does not interrupt the code that
  // notifies the responders.
  Log::Exception(Get(failure, "During '{0}', '{1}' threw {2}!", eventName, responderName, failure));
}

void ValidateInRoutine() { FailIf(!::Skein::inOne(), "Called a method that doesn't apply outside of a routine!"); }

void ValidateHasOwner(bool needsOne) {
  // Being in a routine is tested first, so current() is dereferenced only when there is one. A
  // caller that needs no owner passes anywhere.
  FailIf(needsOne && !(::Skein::inOne() && ::Skein::current()->owner()),
         "Tried to use the co-routine mechanism with no owning ScriptedComponent!");
}

void ValidateStart(const ::Skein& startee, bool resetIfStarted) {
  // A routine that is executing is refused even with resetIfStarted; that flag only permits
  // restarting one that is running but not executing.
  FailIf(startee.executing(), "Tried to start '{0}' while it was executing!", startee);
  FailIf(startee.running() && !resetIfStarted,
         "Tried to start '{0}' when it was started or paused, without specifying 'resetIfStarted'!", startee);
}

void ValidateCall(const ::Skein& callee, const ::Skein& current) {
  // A plain if is used because FailIf would evaluate *other even when there is no caller. Testing
  // for the caller first also gives the message that names it, before the general one for a
  // started routine.
  if (const ISkein<> other = callee.caller()) {
    Throw("Tried to call '{0}' in '{1}' when it was already being called by '{2}'!", callee, current, *other);
  }
  FailIf(callee.running(), "Tried to call '{0}' in '{1}' when it was already started!", callee, current);
}

void ValidateStop(const ::Skein& rtn) {
  FailIf(rtn.moving(), "Called Stop() on '{0}' from inside its own method!", rtn);
}

void ValidatePause(const ::Skein& rtn) {
  // Both tests are needed: a started routine can be in the middle of executing, and one that is
  // not executing may never have been started.
  FailIf(rtn.executing(), "Tried to pause '{0}' while it was executing!", rtn);
  FailIf(!rtn.started(), "Tried to pause '{0}' when it was not started!", rtn);
}

void ValidateResume(const ::Skein& rtn) {
  FailIf(!rtn.pausedInCallStack(), "Tried to resume '{0}' when it was not paused!", rtn);
}
void ValidateReset(const ::Skein& rtn) {
  FailIf(rtn.moving(), "Called Reset() on '{0}' from inside its own method!", rtn);
}

void ValidateMarkResetPoint(const ::Skein& rtn) {
  FailIf(rtn.moving(), "Called MarkResetPoint() on '{0}' from inside its own method!", rtn);
}

void ValidateTrigger(const ::Skein& rtn) {
  FailIf(rtn.executing(), "Tried to trigger '{0}' while it was executing!", rtn);
}

void ValidateInternalGoto(const ::Skein& rtn, std::optional<int> id) {
  // Support for gotos is tested before the id, so a routine without them gets the message about
  // the missing attribute, not one about an unknown id. An empty id skips the second test.
  if (!rtn.support().usesGoto()) throw GetGotosNotUsed(rtn);
  FailIf(id && !rtn.IsValidGoto(*id), "Specified unknown goto id ({0}) in {1}!", id, rtn);
}

void ValidateDirectGoto(const ::Skein& rtn) {
  // Called without an id, this checks only that the routine uses gotos; whether the target exists
  // is not tested here.
  ValidateInternalGoto(rtn);
  FailIf(rtn.executing(), "Tried to call Goto() on '{0}' while it was executing!", rtn);
}

void ValidateCoroutineUpdate(const ::Skein& rtn, int coroutineStack) {
  FailIf(coroutineStack == 0, "'{0}' was stepped by the scheduler, or directly, while nothing in it needs polling!",
         rtn);
}

void ValidateArgIndex(const ::Skein& rtn, int arg) {
  // With 2 arguments, the indices 0 and 1 pass and 2 fails. A routine without arguments refuses
  // every index.
  FailIf(arg < 0 || arg >= rtn.argCount(), "Specific invalid argument index {0} in '{1}' (arg count {2})!", arg, rtn,
         rtn.argCount());
}

void ValidateClause(uint8_t ci, uint8_t rev, const ::Skein& rtn) {
  // The revision goes along with the index because a slot is reused: the index alone cannot tell a
  // current wait from an older one in the same slot.
  if (!rtn.IsValidClause(ci, rev)) throw GetInvalidWait(rtn);
}

void ValidateClausesNotFull(const ::Skein& rtn, int length) {
  constexpr int MaxLength = std::numeric_limits<int16_t>::max();
  // The length is the one before growing, so 32766 passes and 32767 is refused.
  FailIf(length >= MaxLength, "'{0}' tried to expand its clause array beyond the maximum of {1}!", rtn, MaxLength);
}

void ValidateClauseRoom(const ::Skein& rtn, int length) {
  // Again the current length: at MaxClauses there is no room for another clause.
  FailIf(length >= ::Skein::MaxClauses, "'{0}' tried to expand its clause array beyond the maximum of {1}!", rtn,
         ::Skein::MaxClauses);
}

void ValidateSpecialYield(uint8_t /*idx*/) {}  // every code is accepted

void ValidateClauseRevision(const ::Skein& rtn, uint8_t rev, uint8_t ci) {
  constexpr uint8_t MaxRevision = std::numeric_limits<uint8_t>::max();
  // A clause's revision is a uint8_t, so one more step after 255 would wrap to 0, the value of a
  // clause that is not waiting to be yielded. 254 can still be raised.
  FailIf(rev == MaxRevision, "'{0}' tried revise a clause {1} ({2}) beyond the maximum allowed revisions ({3})!", rtn,
         ci, rtn.GetClauseDescription(ci), MaxRevision);
}

void ValidateOperands(Wait wa, Wait wb, const ::Skein& rtn, bool isSequence) {
  // In a sequence the second operand has to be met after the first, so one that is already met is
  // refused unless the first is None.
  FailIf(isSequence && wb == Wait::PreMet && wa != Wait::None,
         "Called a Wait sequence operator with a second operand that's already met!");
  // The tests below use ci as a slot number, so they are left out as soon as either operand is
  // special.
  if (wa.isSpecial() || wb.isSpecial()) return;

  FailIf(wa.ci == wb.ci, "Called a Wait operator during '{0}' using the same operand twice! (Clause {1}: \"{2}\")", rtn,
         wa.ci, rtn.GetClauseDescription(wa.ci));
  for (const Wait operand : {wa, wb}) {
    // An operand may belong to one operator only, which keeps the clauses a tree. Walks such as
    // SetOperandDepth rely on this and would visit a shared slot twice.
    FailIf((rtn.GetClauseFlags(operand.ci) & ::Skein::Clause::Operand) != 0,
           "Called a Wait operator during '{0}' using an operand that was already used with another operator! (Clause "
           "{1}: \"{2}\")",
           rtn, operand.ci, rtn.GetClauseDescription(operand.ci));
  }
}

void ValidateWaitTotal(const ::Skein& rtn, int total) {
  // Clause::total is a uint16_t, so 65535 is the highest total that fits; 65536 would be stored as
  // 0, which a tally of 0 already equals. A total of 0 itself is accepted.
  FailIf(total < 0 || total > std::numeric_limits<uint16_t>::max(),
         "Specified an invalid or excessive wait total ({0}) during '{1}'!", total, rtn);
}

void ValidateWaitForSeconds(const ::Skein& rtn, float seconds) {
  FailIf(seconds < 0, "Specified an invalid amount of time ({0}) during '{1}'!", seconds, rtn);
}

void ValidateEvent(const ::Skein& rtn, const SkeinEvent* evt) {
  FailIf(!evt, "Attempted to use a missing ISkeinEvent during {0}!", rtn);
}
void ValidateValue(const ::Skein& rtn, const SkeinValueBase* value) {
  FailIf(!value, "Specified a null ISkeinValue during '{0}'!", rtn);
}

void ValidateSkeinValueSet(const SkeinValueBase& value) {
  // Refuses an assignment made while an earlier assignment to the same value is still being
  // announced, for example by something that reacts to it.
  FailIf(value.happening().isTrue(), "Assigned to SkeinValue '{0}' while already doing so!", value.name);
}

void ValidateResponderRemove(const SkeinEvent& evt, const void* responder) {
  // Covers just the null responder; one that is given but unrelated to the event is reported by
  // ThrowResponderRemove.
  FailIf(!responder, "Called Remove(null) on '{0}'!", evt.name);
}

}  // namespace Panic::Skein

namespace Panic::DynamicProperty {

void ValidateDynamicProperty(const ::Skein* obj, std::string_view fieldName, int paramIdx) {
  // This test comes first because the next one dereferences obj for its message. The text names
  // the field if there is a name, otherwise the parameter's index.
  FailIf(!obj, "Specified a null obj while trying to create a DynamicProperty for {0}!",
         fieldName.empty() ? Format("parameter {0}", paramIdx) : std::string(fieldName));
  // Either a field name or an index of at least 0 is enough to identify the property.
  FailIf(fieldName.empty() && paramIdx < 0,
         "Specified a null fieldName and invalid paramIdx while trying to create a DynamicProperty of {0}!", *obj);
}

void ValidateFieldIndex(const ::Skein& obj, int paramIdx, const std::type_info& type, std::string_view wanted) {
  const auto& slots = obj.support().slots;
  // The upper bound has to be tested before the slot is read below.
  FailIf(paramIdx >= std::ssize(slots),
         "Specified an invalid paramIdx while trying to create a DynamicProperty<{0}> of {1}!", wanted, obj);
  // The types must be identical; a related type, such as a base class, does not pass.
  FailIf(*slots[paramIdx].type != type,
         "Specified an invalid parameter type (expected {0}) while trying to create a DynamicProperty<{1}> of {2}!",
         slots[paramIdx].typeName, wanted, obj);
}

void WarnDynamicSupportOutdated(std::string_view methodName) {
  Log::Warning(
      "Warning! Failed to find {0}! Your dynamic support assembly is likely out of date and needs to be rebuilt!",
      methodName);
}

}  // namespace Panic::DynamicProperty

namespace Panic::ReflectionX {

void ValidateCreateDynamicMethod(std::string_view declaringType, std::string_view fieldType, std::string_view fieldName,
                                 bool getter) {
  const std::string_view kind = getter ? "getter" : "setter";
  // An empty field type is not refused, only shown as unknown in the messages below.
  const std::string_view shownType = fieldType.empty() ? "[unknown]" : fieldType;
  if (declaringType.empty()) {
    Throw("Specified a null type while trying to create a dynamic {0} for {1} {2}.{3}!", kind, shownType, declaringType,
          fieldName);
  }
  if (fieldName.empty()) {
    Throw("Specified a null fieldName while trying to create a dynamic {0} for {1} {2}.{3}!", kind, shownType,
          declaringType, fieldName);
  }
}

void ThrowInvalidReturn(std::string_view value) { Throw("Attempted to emit invalid return value {0}!", value); }

void ThrowMissingIteratorMethod(std::type_index type) {
  Throw("Failed to find a corresponding method for iterator type {0}!", ReadableName(type));
}

void ValidateIteratorType(std::type_index type) {
  // A type counts as an iterator when the dynamic support has a server for it. The readable name
  // is built on each call, also when the check passes.
  FailIf(!SkeinDynamicSupport::FindServer(type), "Specified non-iterator type '{0}'!", ReadableName(type));
}

}  // namespace Panic::ReflectionX

namespace Panic::Enumerable {

void ValidatePooled(bool present, int cap) {
  FailIf(!present, "specified a null enumerable when constructing a PooledEnumerable!");
  // Capacities from 1 to 100 pass, both ends included; 0 and 101 are refused.
  FailIf(cap < 1 || cap > 100, "specified an invalid initial capacity when constructing an PooledEnumerable!");
}

}  // namespace Panic::Enumerable
