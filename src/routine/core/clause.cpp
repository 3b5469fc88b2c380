/*
 * Turns a clause into readable text, tells whether it must be polled, and empties its slot.
 * ToString lets DescribeCondition choose the wording by the clause's type, then adds the event's
 * name and the counts. The helpers read the data that belongs to that type, so type and data must
 * agree. Release puts the type back to Clear and drops the references that the slot held.
 */
#include "routine/core/clause.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

/// The kind of a condition as its class is called, such as "SkeinFlag".
std::string KindOf(const SkeinCondition* condition) {
  if (!condition) return "null";
  const char* mangled = typeid(*condition).name();
  // With a null buffer, __cxa_demangle allocates its result with malloc, so free must release it,
  // not delete. On failure it returns null, and the mangled name is shown instead.
  const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr),
                                                         &std::free);
  return name ? name.get() : mangled;
}

std::string DescribeTarget(const SkeinValueBase& observed, int id, int comparison) {
  return Format("{0} Value Of ID {1}",
                comparison < 0   ? "<"
                : comparison > 0 ? ">"
                                 : "==",
                observed.ValueIDToString(id));
}

std::string DescribeValueWait(const Skein::Clause& clause) {
  if (!clause.skVal) return "Until A Destroyed Value On";
  const auto& wanted = clause.s.fsv;
  // The lambdas put off the dereference, so the branch for a missing id never reads that id. At
  // least one of the two ids must be set.
  const auto enter = [&] { return DescribeTarget(*clause.skVal, *wanted.enterValueID, wanted.enterValueComparison); };
  const auto exit = [&] { return DescribeTarget(*clause.skVal, *wanted.exitValueID, wanted.exitValueComparison); };

  std::string text = !wanted.exitValueID    ? "Until Entering " + enter()
                     : !wanted.enterValueID ? "Until Exitting " + exit()
                                            : "Until Switching From " + exit() + " To " + enter();
  // The value is named separately only when another event wakes the clause; otherwise ToString
  // appends the same name anyway.
  if (clause.event.get() != clause.skVal.get()) text += " (On " + clause.skVal->ToString() + ")";
  return text + " On";
}

std::string DescribeOperands(const Skein::Clause& clause) {
  std::string text;
  for (const uint8_t operand : clause.operands()) text += Format(text.empty() ? "{0:D2}" : ", {0:D2}", operand);
  return text + Format(" - ({0}/{1})", clause.s.opr.subtally, clause.s.opr.subtotal);
}

std::string DescribeArgWait(const Skein::Clause::Specific& wanted) {
  if (!wanted.arg) return "Until Arg  Changed";
  const std::string text = Format("Until Arg {0} Changed", *wanted.arg);
  return wanted.valWaitID ? Format("{0} To {1}", text, wanted.valWaitID->As<uint64_t>()) : text;
}

std::string DescribeCondition(const Skein::Clause& clause) {
  using Type = Skein::Clause::Type;
  const auto& seconds = clause.s.seconds;
  switch (clause.type) {
    case Type::Clear: return "Clear";
    case Type::UntilEvent: return "Until";
    case Type::ForSeconds: return Format("For Seconds ({0:0.00}/{1:0.00}) On", seconds.tallySecs, seconds.totalSecs);
    case Type::ForRealSeconds:
      // The second number is the time already waited: with a total of 5, an end time of 100 and a
      // clock at 98, 2 seconds remain and 3 is shown.
      return Format("For Real Seconds ({0} ({1}) On", seconds.totalSecs,
                    seconds.totalSecs - static_cast<float>(seconds.endTime - Time::realTimeAsDouble()));
    case Type::ForCondValue: return Format("Until {0} Is {1} On", KindOf(clause.cond), clause.s.value);
    case Type::ForFuncValue: return Format("Until Func<bool> Is {0} On", clause.s.value);
    case Type::ForSkeinValue: return DescribeValueWait(clause);
    case Type::Subtotal: return "Until Subtotal of " + DescribeOperands(clause);
    case Type::Sequence: return "Until Sequence " + DescribeOperands(clause);
    case Type::UntilTriggered: return clause.s.arg ? Format("Until Triggered {0}", *clause.s.arg) : "Until Triggered";
    case Type::Call: return "Call " + clause.callee->name();
    case Type::ForCoroutineUpdate: return "For Coroutine Update";
    case Type::GotoSelector: return "For Newly Selected Goto On";
    case Type::UntilArgChange: return DescribeArgWait(clause.s);
  }
  return {};
}

}  // namespace

bool Skein::Clause::isPolled() const {
  // A bound event settles the matter before the type is looked at. Types missing from the list
  // answer false even with no event.
  if (event.isBound()) return false;
  return type == Type::ForSeconds || type == Type::ForRealSeconds || type == Type::ForCondValue ||
         type == Type::ForFuncValue || type == Type::ForSkeinValue || type == Type::ForCoroutineUpdate ||
         type == Type::GotoSelector;
}

std::string Skein::Clause::ToString() const {
  std::string text = DescribeCondition(*this);
  // Release leaves tally and total alone, so the counts of a cleared slot are leftovers and are
  // not shown.
  if (type == Type::Clear) return text;
  if (event) text += " " + event->name;
  return text + Format(" - ({0}/{1})", tally, total);
}

void Skein::Clause::Release() {
  type = Type::Clear;
  flags = 0;
  goto_ = 0;
  event = nullptr;
  s = {};
  cond = nullptr;
  func = nullptr;
  gotoSelector = nullptr;
  skVal = nullptr;
  callee = nullptr;
}
