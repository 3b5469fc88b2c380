/*
 * Pins down how path segments are joined, from separate arguments or from a list, and which names
 * a wildcard pattern accepts.
 */
#include "common/system/paths.h"

#include "support/testing.h"

TEST(Paths, MakeDropsTheSeparatorBeforeAnEmptySegment) {
  EXPECT_EQ(Paths::Make("a", "b"), "a/b");
  // An empty segment in the middle leaves no separator on either side, so its neighbours run
  // together.
  EXPECT_EQ(Paths::Make("a", "", "c"), "ac");
  EXPECT_EQ(Paths::Make("a", "b", "c", "d", "e", "f", "g"), "a/b/c/d/e/f/g");
  EXPECT_EQ(Paths::Make(std::vector<std::string>{"a", "b", "c"}), "a/b/c");
  EXPECT_EQ(Paths::Make(std::vector<std::string>{}), "");
}

TEST(Paths, WildcardsMatchAsTheOldFileDialogsDid) {
  const std::string manyAs(40, 'a');
  struct Case {
    const char* pattern;
    std::string path;
    bool matches;
  };
  // A quote stands for a dot or for the end of the name, and "*.*" needs no dot at all. The last
  // two patterns hold many stars against forty equal letters, where a matcher that retried every
  // split would take exponentially long to find the mismatch.
  for (const Case& c : {
           Case{"*.*", "x", true},
           Case{"*", "anything", true},
           Case{"*.TXT", "notes.txt", true},  // the ending alone is compared without case
           Case{"n*.TXT", "notes.txt", false},
           Case{"a?c", "abc", true},
           Case{"a?c", "ac", false},
           Case{"a?c", "", false},
           Case{"", "a", false},
           Case{"a*b", "axxb", true},
           Case{"a*b", "axxc", false},
           Case{"x>.c", "x.b.c", true},
           Case{"x>c", "x.b.c", false},
           Case{"a<", "ab", true},
           Case{"a<", "a", true},
           Case{"a<.c", "a.c", true},
           Case{"a<c", "a.c", false},
           Case{"a\"b", "a.b", true},
           Case{"a\"", "a", true},
           Case{"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", manyAs + "b", true},
           Case{"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", manyAs, false},
       }) {
    EXPECT_EQ(Paths::StrictMatchPattern(c.pattern, c.path), c.matches) << c.pattern << " against " << c.path;
  }
}
