/*
 * Builds sequences whose elements are worked out while they are walked. Each public function hands
 * a coroutine from Walks, together with its arguments, to Enumerable::Of, and some feed one
 * sequence into another: the union filters a concatenation, and the larger permutations extend the
 * smaller ones. Much of the work and its cost therefore falls on the walk rather than on the call,
 * though RemoveWithIndices already reads its source when called.
 */
#pragma once

#include "common/collections/collections_x.h"
#include "engine/core/enumerable.h"

/// The collection operations that give lazy sequences.
namespace CollectionsX {

template <class T>
struct IndexValuePair {
  int index;
  T value;

  bool operator==(const IndexValuePair&) const = default;
};

/// One combination of two, three or four sequences.
template <class... T>
struct Perm;

template <class T1, class T2>
struct Perm<T1, T2> {
  T1 t1;
  // Triples reads this name when it widens a pair to three elements.
  T2 e2;
};

template <class T1, class T2, class T3>
struct Perm<T1, T2, T3> {
  T1 t1;
  T2 t2;
  T3 t3;
};

template <class T1, class T2, class T3, class T4>
struct Perm<T1, T2, T3, T4> {
  T1 t1;
  T2 t2;
  T3 t3;
  T4 t4;
};

/// The element `t` matched position `pos` of pattern number `seq`.
template <class T>
struct SeqMatch {
  int seq;
  int pos;
  T t;
};

namespace Walks {

// The parameters are taken by value because a coroutine keeps its own copies of them; references
// could dangle once the caller has returned and the walk is still going on.
template <class T>
Generator<T> Concatenated(Enumerable<T> first, std::vector<T> rest) {
  for (const T& element : first) co_yield element;
  for (const T& element : rest) co_yield element;
}

template <class T>
Generator<T> Distinct(Enumerable<T> source) {
  // A linear search through a list needs nothing of T but equality, at a cost that grows with the
  // square of the number of distinct elements.
  std::vector<T> seen;
  for (const T& element : source) {
    if (ArrayX::Contains(seen, element)) continue;
    seen.push_back(element);
    co_yield element;
  }
}

// Positions must already be wrapped, since they are compared with a count that rises from 0;
// repeated ones do no harm.
template <class T>
Generator<T> Without(Enumerable<T> source, std::vector<int> positions) {
  int position = 0;
  for (const T& element : source) {
    if (!ArrayX::Contains(positions, position++)) co_yield element;
  }
}

template <class T>
Generator<T> Shuffled(Enumerable<T> source) {
  // Sorting by a random key gives the random order. It has to be a multimap, as a plain map would
  // lose an element whenever two keys are equal. The source is read to its end before the first
  // element comes out, so it must be finite.
  std::multimap<float, T> byKey;
  for (const T& element : source) byKey.emplace(Random::Value(), element);
  for (const auto& entry : byKey) co_yield entry.second;
}

template <class T>
Generator<IndexValuePair<T>> Indexed(Enumerable<T> source) {
  int index = 0;
  for (const T& element : source) co_yield {index++, element};
}

template <class T1, class T2>
Generator<Perm<T1, T2>> Pairs(Enumerable<T1> col1, Enumerable<T2> col2) {
  for (const T1& first : col1) {
    // `col2` is walked afresh for each element of `col1`, so it must give its elements on every
    // walk. For {1, 2} and {a, b} the result is 1a, 1b, 2a, 2b.
    for (const T2& second : col2) co_yield {first, second};
  }
}

template <class T1, class T2, class T3>
Generator<Perm<T1, T2, T3>> Triples(Enumerable<Perm<T1, T2>> pairs, Enumerable<T3> col3) {
  for (const auto& pair : pairs) {
    for (const T3& third : col3) co_yield {pair.t1, pair.e2, third};
  }
}

template <class T1, class T2, class T3, class T4>
Generator<Perm<T1, T2, T3, T4>> Quadruples(Enumerable<Perm<T1, T2, T3>> triples, Enumerable<T4> col4) {
  for (const auto& triple : triples) {
    for (const T4& fourth : col4) co_yield {triple.t1, triple.t2, triple.t3, fourth};
  }
}

template <class T>
Generator<Enumerable<T>> Orders(Enumerable<T> set, Enumerable<T> subset) {
  const std::vector<T> elements = ToArray(set);
  // Positions are permuted instead of elements, so T needs no ordering, and equal elements still
  // count as different: {x, x} gives two orderings. Starting from ascending positions lets
  // next_permutation reach all n! orders before it returns false. An empty `set` gives one
  // ordering, which is `subset` alone.
  std::vector<size_t> order(elements.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  do {
    std::vector<T> ordering = ToArray(subset);
    for (const size_t position : order) ordering.push_back(elements[position]);
    co_yield std::move(ordering);
  } while (std::next_permutation(order.begin(), order.end()));
}

template <class T, class Comparison>
Generator<SeqMatch<T>> Matches(Enumerable<T> source, Comparison comparison, std::vector<std::vector<T>> patterns) {
  // Holds, for each pattern, the position that the next element must match. Patterns advance
  // independently, so one element can yield several matches. Every pattern needs at least one
  // element, because at() throws on an empty one.
  std::vector<int> progress(patterns.size());
  for (const T& element : source) {
    for (int seq = 0; seq < std::ssize(patterns); ++seq) {
      int& pos = progress[seq];
      const bool matches = comparison(element, patterns[seq].at(pos));
      if (matches) co_yield {seq, pos, element};
      // This comes after the yield so that the match reports the position it was compared with. A
      // completed pattern starts over at 0, and the caller can tell completion by `pos` being the
      // pattern's last position. For pattern {A, B}, the stream A, A, B yields A at 0 once: the
      // second A resets the progress, and B then fails against A.
      pos = matches ? (pos + 1) % int(patterns[seq].size()) : 0;
    }
  }
}

}  // namespace Walks

template <class T>
Enumerable<T> Sequence(std::vector<T> elements) {
  return elements;
}

template <class T>
Enumerable<T> ConcatArgs(Enumerable<T> collection, std::vector<T> newMembers) {
  return Enumerable<T>::Of(Walks::Concatenated<T>, collection, newMembers);
}

/// Each distinct element once, in the order first seen.
template <class T>
Enumerable<T> UnionArgs(Enumerable<T> collection, std::vector<T> newMembers) {
  return Enumerable<T>::Of(Walks::Distinct<T>, ConcatArgs(collection, newMembers));
}

/// Leaves out the given positions, which wrap: -1 names the last element.
template <class T>
Enumerable<T> RemoveWithIndices(Enumerable<T> source, std::vector<int> indices) {
  // Wrapping needs the length, so the source is walked once here, at the call, and must be finite.
  // For five elements, -1 becomes 4. An empty source skips this, as there is no length to wrap by.
  if (const int count = int(ToArray(source).size()); count > 0) {
    for (int& index : indices) index = MathfX::Wrap(index, count);
  }
  return Enumerable<T>::Of(Walks::Without<T>, source, indices);
}

/// Every walk shuffles anew.
template <class T>
Enumerable<T> SimpleShuffle(Enumerable<T> enumerable) {
  return Enumerable<T>::Of(Walks::Shuffled<T>, enumerable);
}

template <class T>
Enumerable<IndexValuePair<T>> ZipWithIndices(Enumerable<T> enumerable) {
  return Enumerable<IndexValuePair<T>>::Of(Walks::Indexed<T>, enumerable);
}

/// Every combination; the first sequence is the outermost loop.
template <class T1, class T2>
Enumerable<Perm<T1, T2>> GetPermutations(Enumerable<T1> col1, Enumerable<T2> col2) {
  return Enumerable<Perm<T1, T2>>::Of(Walks::Pairs<T1, T2>, col1, col2);
}

template <class T1, class T2, class T3>
Enumerable<Perm<T1, T2, T3>> GetPermutations(Enumerable<T1> col1, Enumerable<T2> col2, Enumerable<T3> col3) {
  // The pairs are themselves a lazy sequence, so the combinations are not all held in memory at
  // once.
  return Enumerable<Perm<T1, T2, T3>>::Of(Walks::Triples<T1, T2, T3>, GetPermutations(col1, col2), col3);
}

template <class T1, class T2, class T3, class T4>
Enumerable<Perm<T1, T2, T3, T4>> GetPermutations(Enumerable<T1> col1, Enumerable<T2> col2, Enumerable<T3> col3,
                                                 Enumerable<T4> col4) {
  return Enumerable<Perm<T1, T2, T3, T4>>::Of(Walks::Quadruples<T1, T2, T3, T4>, GetPermutations(col1, col2, col3),
                                              col4);
}

/// Every ordering of `set`, each preceded by `subset`.
template <class T>
Enumerable<Enumerable<T>> GetAllOrders(Enumerable<T> set, Enumerable<T> subset = {}) {
  return Enumerable<Enumerable<T>>::Of(Walks::Orders<T>, set, subset);
}

/// Matches several patterns at once against a stream, as a listener for button combinations would. An element that
/// breaks a pattern is not tried again as its beginning.
template <class T, class Comparison>
Enumerable<SeqMatch<T>> GetSequences(Enumerable<T> source, Comparison comparison,
                                     std::vector<std::vector<T>> sequences) {
  return Enumerable<SeqMatch<T>>::Of(Walks::Matches<T, Comparison>, source, comparison, sequences);
}

template <class T>
Enumerable<SeqMatch<T>> GetSequences(Enumerable<T> source, std::vector<std::vector<T>> sequences) {
  return GetSequences(source, std::equal_to<T>(), sequences);
}

}  // namespace CollectionsX
