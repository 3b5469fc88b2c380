/*
 * Parses written coats of arms against a small list of patterns and emblems, and compares each
 * result as one line of text. Colour words come back as hex digits, and a text that gives no
 * blazon reads as "none".
 */
#include "ui/heraldry/blazon.h"

#include "support/testing.h"

namespace {

std::string Read(std::string_view text) {
  const std::optional<Blazon> blazon = Blazon::Find(text, {"pale", "chevron"}, {"lion", "stag"});
  return blazon ? Format("{0} {1} {2} {3} {4}", blazon->pattern, blazon->fieldColour, blazon->secondColour,
                         blazon->emblem, blazon->emblemColour)
                : "none";
}

// The pattern may stand before or after the first colour, among filler words. An emblem outside
// the list, or a missing last colour, gives no blazon.
TEST(Blazon, BothFormsAreReadAndTheLongestColourWordWins) {
  const std::pair<const char*, const char*> cases[] = {
      {"gules chevron sable lion argent", "chevron DD0000 202020 lion E5E5E5"},
      {"i want pale gules and sable stag argent, please", "pale DD0000 202020 stag E5E5E5"},
      {"gules pale sable lion orange", "pale DD0000 202020 lion FFA500"},
      {"gules pale sable dragon argent", "none"},
      {"gules pale sable lion", "none"},
      {"", "none"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Read(text), expected) << text;
}

}  // namespace
