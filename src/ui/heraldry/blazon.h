#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The words of a blazon, the heraldic description of a coat of arms. It is written in one of two forms:
///
///     <pattern> <field colour> and <second colour> <emblem> <emblem colour>
///     <field colour> <pattern> <second colour> <emblem> <emblem colour>
struct Blazon {
  std::string pattern;
  std::string emblem;
  // Each colour is six hexadecimal digits, RRGGBB.
  std::string fieldColour;
  std::string secondColour;
  std::string emblemColour;

  /// The first blazon in `text`, which is in lower case, as are the words that patterns and emblems go by.
  static std::optional<Blazon> Find(std::string_view text, const std::vector<std::string>& patternWords,
                                    const std::vector<std::string>& emblemWords);
};
