/*
 * Holds two default-initialised values that Setup replaces together and that are equal only when
 * both members are.
 */
#pragma once

/// A pair of plain values.
template <class T1, class T2>
struct Tuple {
  T1 tup1{};
  T2 tup2{};

  void Setup(const T1& first, const T2& second) { *this = {first, second}; }
  const T1& GetT1() const { return tup1; }
  const T2& GetT2() const { return tup2; }

  bool operator==(const Tuple&) const = default;
};
