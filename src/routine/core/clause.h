#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "routine/core/skein.h"

/// One thing that a routine waits for, in one slot of its clause array.
struct Skein::Clause {
  enum class Type : uint8_t {
    Clear,
    UntilEvent,
    ForSeconds,
    ForRealSeconds,
    ForCondValue,
    ForFuncValue,
    ForSkeinValue,
    Subtotal,
    Sequence,
    UntilTriggered,
    Call,
    ForCoroutineUpdate,
    GotoSelector,
    UntilArgChange,
  };

  enum Flags : uint8_t { Started = 1, AllowPreMet = 2, Isolate = 4, ThenSkip = 8, Operand = 16 };

  static constexpr int MaxOperands = 8;

  /// The data of each type of clause; a clause reads only its own.
  struct Specific {
    struct SecondsData {
      float totalSecs = 0;
      float tallySecs = 0;
      double endTime = 0;  ///< Of a wait in real time.
    };
    struct ForSkeinValueData {
      std::optional<int> enterValueID;
      std::optional<int> exitValueID;
      int8_t enterValueComparison = 0;
      int8_t exitValueComparison = 0;
    };
    struct OperatorData {
      uint8_t subtotal = 0;  ///< How many operands must be done.
      uint8_t subtally = 0;
      uint8_t count = 0;
      std::array<uint8_t, MaxOperands> operands{};
    };
    struct CallData {
      bool reset = false;
      bool requireComplete = false;
    };

    SecondsData seconds;
    ForSkeinValueData fsv;
    OperatorData opr;
    CallData cll;
    bool value = false;        ///< What a condition or a predicate must answer.
    bool allowLatest = false;  ///< A selector may name the current state again.
    std::optional<int> arg;    ///< The wanted trigger argument, or the index of the watched routine argument.
    std::optional<primitive> valWaitID;
  };

  bool Has(Flags flag) const { return (flags & flag) != 0; }
  bool atTotal() const { return tally == total; }
  bool isOperator() const { return type == Type::Subtotal || type == Type::Sequence; }
  std::span<const uint8_t> operands() const { return {s.opr.operands.data(), s.opr.count}; }

  /// No event wakes it, so the routine's owner must step the routine every frame.
  bool isPolled() const;

  /// Frees the slot. Its revision and counts are left as they are.
  void Release();

  std::string ToString() const;

  Type type = Type::Clear;
  uint8_t flags = 0;
  uint8_t rev = 0;  ///< Not 0 from the moment the clause is built until it is yielded.
  uint16_t tally = 0;
  uint16_t total = 0;
  int goto_ = 0;   ///< The state to jump to once the clause is done.
  EventRef event;  ///< Wakes the routine to test this clause.

  Specific s;
  const SkeinCondition* cond = nullptr;
  std::function<bool()> func;
  std::function<int()> gotoSelector;
  EventRefTo<SkeinValueBase> skVal;
  ISkein<> callee;
};

/// Carries a failure that ends the routine (a selector threw, a callee stopped) out of the test of its clauses.
struct Skein::ClauseFailure {
  std::exception_ptr cause;
};
