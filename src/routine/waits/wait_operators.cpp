// Combinations stay flat where they can: `a | b | c` is one clause with three operands.

#include "routine/core/panic.h"
#include "routine/waits/wait_client.h"

namespace {

using Clause = Skein::Clause;

enum class Operator { Any, All, Sequence };

Clause::Type ClauseTypeOf(Operator op) {
  return op == Operator::Sequence ? Clause::Type::Sequence : Clause::Type::Subtotal;
}

Clause& ClauseOf(Wait wait) { return *WaitClient::Find(wait); }

bool IsCall(Wait wait) {
  const Clause* clause = WaitClient::Find(wait);
  return clause && clause->type == Clause::Type::Call;
}

/// Whether the clause is itself a combination by this operator, to which operands can be added.
bool IsChainOf(Operator op, const Clause& clause) {
  return clause.type == ClauseTypeOf(op) && clause.s.opr.subtotal == (op == Operator::Any ? 1 : clause.s.opr.count);
}

/// Room for the operands of two full clauses.
struct OperandList {
  void Add(uint8_t operand) { items.at(count++) = operand; }
  void Add(const Clause& chain) {
    for (const uint8_t operand : chain.operands()) Add(operand);
  }
  std::span<uint8_t> all() { return {items.data(), count}; }

  std::array<uint8_t, size_t{2} * Clause::MaxOperands> items{};
  size_t count = 0;
};

void FillOperands(Operator op, Clause& clause, std::span<const uint8_t> operands) {
  std::ranges::copy(operands, clause.s.opr.operands.begin());
  clause.s.opr.count = static_cast<uint8_t>(operands.size());
  clause.s.opr.subtotal = op == Operator::Any ? 1 : clause.s.opr.count;
  for (const uint8_t operand : operands) ClauseOf({operand, 0}).flags |= Clause::Operand;
}

/// Answers the host's new wait; its old one no longer names it.
Wait SetOperands(Operator op, Wait host, std::span<const uint8_t> operands) {
  Clause& clause = ClauseOf(host);
  FillOperands(op, clause, operands);
  return {host.ci, ++clause.rev};
}

/// A new clause is revised once already, by being taken.
Wait Wrap(Operator op, Wait a, Wait b) {
  const Wait host = WaitClient::Take(ClauseTypeOf(op), 1, true);
  ++ClauseOf(a).rev;
  ++ClauseOf(b).rev;
  FillOperands(op, ClauseOf(host), std::array{a.ci, b.ci});
  return host;
}

Wait Append(Operator op, Wait a, Wait b, bool aIsHost) {
  OperandList list;
  if (!aIsHost) list.Add(a.ci);
  list.Add(ClauseOf(aIsHost ? a : b));
  if (aIsHost) list.Add(b.ci);
  return SetOperands(op, aIsHost ? a : b, list.all());
}

Wait Merge(Operator op, Wait a, Wait b) {
  OperandList list;
  list.Add(ClauseOf(a));
  list.Add(ClauseOf(b));
  if (list.count <= Clause::MaxOperands) {
    WaitClient::Drop(b, false);
    return SetOperands(op, a, list.all());
  }
  // The first clause fills up and becomes the leading operand of the second.
  SetOperands(op, a, list.all().first(Clause::MaxOperands));
  const std::span<uint8_t> rest = list.all().subspan(Clause::MaxOperands - 1);
  rest.front() = a.ci;
  return SetOperands(op, b, rest);
}

Wait CombineClauses(Operator op, Wait a, Wait b) {
  const Clause& first = ClauseOf(a);
  const Clause& second = ClauseOf(b);
  if (first.Has(Clause::Isolate) || second.Has(Clause::Isolate)) return Wrap(op, a, b);

  if (first.type == ClauseTypeOf(op) && second.type == ClauseTypeOf(op)) {
    const bool fits = first.s.opr.count + second.s.opr.count < 2 * Clause::MaxOperands;
    return fits && IsChainOf(op, first) && IsChainOf(op, second) ? Merge(op, a, b) : Wrap(op, a, b);
  }
  const bool aIsHost = first.type == ClauseTypeOf(op);
  const Clause& host = aIsHost ? first : second;
  return IsChainOf(op, host) && host.s.opr.count < Clause::MaxOperands ? Append(op, a, b, aIsHost) : Wrap(op, a, b);
}

/// `special` is met already or never: it either decides the combination or drops out of it.
Wait CombineWithSpecial(Operator op, Wait special, Wait other) {
  const bool decides = (special == Wait::PreMet) == (op == Operator::Any);
  if (!decides) return other;
  WaitClient::Drop(other);
  return special;
}

Wait WaitForTwo(Operator op, Wait a, Wait b) {
  // Calls are carried out even while skipping.
  if (!WaitClient::canBuild() && !(IsCall(a) && IsCall(b))) return IsCall(a) ? a : IsCall(b) ? b : Wait::None;
  if (a == Wait::None) return b;
  if (b == Wait::None) return a;
  if (a.isSpecial()) return CombineWithSpecial(op, a, b);
  if (b.isSpecial()) return CombineWithSpecial(op, b, a);
  if (!WaitClient::Find(a) || !WaitClient::Find(b)) throw Panic::Skein::GetInvalidWait(*WaitClient::routine());
  return CombineClauses(op, a, b);
}

}  // namespace

Wait operator|(Wait a, Wait b) { return WaitForTwo(Operator::Any, a, b); }
Wait operator&(Wait a, Wait b) { return WaitForTwo(Operator::All, a, b); }
Wait operator+(Wait a, Wait b) { return WaitForTwo(Operator::Sequence, a, b); }

Wait operator*(Wait wait, int times) {
  if (!WaitClient::isActive()) return Wait::None;
  if (Clause* clause = WaitClient::Find(wait)) clause->total = static_cast<uint16_t>(clause->total * times);
  return wait;
}
