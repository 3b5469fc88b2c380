/*
 * Covers the project's own containers: a counted array, a pooled sequence, and a dictionary and
 * set that convert to plain arrays for storage. Failures are compared by message text, so
 * rewording a message in those containers breaks these tests.
 */
#include <gmock/gmock.h>

#include "common/collections/const_array.h"
#include "common/collections/pooled_enumerable.h"
#include "common/collections/serialisable_dictionary.h"
#include "common/collections/serialisable_hash_set.h"
#include "routine/core/panic.h"

using testing::HasSubstr;

namespace {

/// The message with which a call fails, or "" when it does not.
template <class Call>
std::string FailureOf(Call&& call) {
  // Only exceptions derived from std::exception are turned into text; others pass through and fail
  // the test.
  try {
    call();
  } catch (const std::exception& failure) {
    return failure.what();
  }
  return "";
}

// The caller holds the step, and the lambda itself keeps nothing but the limit, so one sequence
// can be walked repeatedly. Count(3) yields 1, 2 and 3, then returns false with current left as it
// was.
SteppedSequence<int> Count(int upTo) {
  return [upTo](int& step, int& current) {
    if (step >= upTo) return false;
    current = ++step;
    return true;
  };
}

}  // namespace

TEST(ConstArray, AnIndexBeyondTheCountNamesItselfTheElementAndTheCount) {
  ConstArray<int> numbers(4, {7, 8});
  // Index 2 is refused because two elements are held, even though it is below the 4 passed to the
  // constructor.
  EXPECT_EQ(FailureOf([&] { numbers.RemoveAtIndex(2); }),
            "Specified an invalid index 2 of ConstArray<int> (count: 2)!");
  EXPECT_THROW(numbers.RemoveAtIndexStable(3), PanicException);
  EXPECT_THAT(numbers.ToArray(), testing::ElementsAre(7, 8)) << "a refused removal changes nothing";
  EXPECT_EQ(numbers.RemoveAtIndex(0), 7);
  EXPECT_EQ(numbers.Length(), 1u);
  // One element is left after the removal above, so index 1, valid before, is now out of range.
  EXPECT_THAT(FailureOf([&] { numbers.RemoveAtIndexStable(1); }), HasSubstr("index 1 of ConstArray<int> (count: 1)"));
}

TEST(PooledEnumerable, RefusesAMissingSequenceAndAPoolThatCouldNeverHoldAnEnumerator) {
  const std::string badCapacity = "specified an invalid initial capacity when constructing an PooledEnumerable!";
  for (const int cap : {0, -3})
    EXPECT_EQ(FailureOf([&] { CollectionsX::GetPooled(Count(3), cap); }), badCapacity) << cap;
  EXPECT_EQ(FailureOf([] { CollectionsX::GetPooled(SteppedSequence<int>{}, 1); }),
            "specified a null enumerable when constructing a PooledEnumerable!");

  PooledEnumerable<int> pooled = CollectionsX::GetPooled(Count(3), 101);
  std::vector<int> seen;
  for (const int value : pooled) seen.push_back(value);
  // The second walk must start again from 1, not go on from where the first one ended.
  for (const int value : pooled) seen.push_back(value);
  EXPECT_THAT(seen, testing::ElementsAre(1, 2, 3, 1, 2, 3));
}

// The stored arrays keep the order in which the entries were made, and a stored map with a key too many rebuilds
// only the pairs that are whole.
TEST(SerialisableDictionary, StoresInTheOrderOfInsertionAndRebuildsWholePairs) {
  SerialisableDictionary<std::string, int> map;
  map.dict()["wolf"] = 1;
  map.dict()["boar"] = 2;
  map.OnBeforeSerialize();
  EXPECT_THAT(*map.keys, testing::ElementsAre("wolf", "boar"));
  EXPECT_THAT(map.vals, testing::ElementsAre(1, 2));

  map.keys = {"a", "b", "c", "d"};
  map.vals = {1, 2, 3};
  // With this off, loading leaves the arrays as they are until dict() is called. The order of the
  // checks below matters: unconstructed() has to be asked first, because dict() then builds the
  // three whole pairs, dropping "d", and clears the keys.
  map.autoReconstruct = false;
  map.OnAfterDeserialize();
  EXPECT_TRUE(map.unconstructed());
  EXPECT_EQ(map.dict().size(), 3u);
  EXPECT_FALSE(map.keys);

  // The second 3 is a duplicate and is dropped, the first keeping its place ahead of 1.
  SerialisableHashSet<int> set(std::vector{3, 1, 3});
  set.OnBeforeSerialize();
  EXPECT_THAT(set.entries, testing::ElementsAre(3, 1));
}
