/*
 * Looks for a coat of arms described in words anywhere in a text. Blazon::Find tries each starting
 * point in turn, with a fresh Reader for each of two word orders. The Reader eats the text from
 * the front, while the steps store what they read in one shared Blazon. That is returned only when
 * a whole description has fitted.
 */
#include "ui/heraldry/blazon.h"

namespace {

// The hex is six digits, red, green, blue, with no leading sign. Words are compared exactly, so
// they stand in lower case and match only lower-case text.
struct ColourWord {
  std::string_view word;
  std::string_view hex;
};

// clang-format off
constexpr ColourWord _colors[] = {
    // The heraldic tinctures.
    {"or", "FFE400"}, {"argent", "E5E5E5"}, {"azure", "0000FF"}, {"gules", "DD0000"}, {"purpure", "B31F85"},
    {"sable", "202020"}, {"vert", "009300"},
    // The named colours of CSS.
    {"aliceblue", "F0F8FF"}, {"antiquewhite", "FAEBD7"}, {"aqua", "00FFFF"}, {"aquamarine", "7FFFD4"},
    {"beige", "F5F5DC"}, {"bisque", "FFE4C4"}, {"black", "000000"}, {"blanchedalmond", "FFEBCD"}, {"blue", "0000FF"},
    {"blueviolet", "8A2BE2"}, {"brown", "A52A2A"}, {"burlywood", "DEB887"}, {"cadetblue", "5F9EA0"},
    {"chartreuse", "7FFF00"}, {"chocolate", "D2691E"}, {"coral", "FF7F50"}, {"cornflowerblue", "6495ED"},
    {"cornsilk", "FFF8DC"}, {"crimson", "DC143C"}, {"cyan", "00FFFF"}, {"darkblue", "00008B"}, {"darkcyan", "008B8B"},
    {"darkgoldenrod", "B8860B"}, {"darkgray", "A9A9A9"}, {"darkgrey", "A9A9A9"}, {"darkgreen", "006400"},
    {"darkkhaki", "BDB76B"}, {"darkmagenta", "8B008B"}, {"darkolivegreen", "556B2F"}, {"darkorange", "FF8C00"},
    {"darkorchid", "9932CC"}, {"darkred", "8B0000"}, {"darksalmon", "E9967A"}, {"darkseagreen", "8FBC8F"},
    {"darkslateblue", "483D8B"}, {"darkslategray", "2F4F4F"}, {"darkslategrey", "2F4F4F"}, {"darkturquoise", "00CED1"},
    {"darkviolet", "9400D3"}, {"deeppink", "FF1493"}, {"deepskyblue", "00BFFF"}, {"dimgray", "696969"},
    {"dimgrey", "696969"}, {"dodgerblue", "1E90FF"}, {"firebrick", "B22222"}, {"floralwhite", "FFFAF0"},
    {"forestgreen", "228B22"}, {"fuchsia", "FF00FF"}, {"gainsboro", "DCDCDC"}, {"ghostwhite", "F8F8FF"},
    {"gold", "FFD700"}, {"goldenrod", "DAA520"}, {"gray", "808080"}, {"grey", "808080"}, {"green", "008000"},
    {"greenyellow", "ADFF2F"}, {"honeydew", "F0FFF0"}, {"hotpink", "FF69B4"}, {"indianred", "CD5C5C"},
    {"indigo", "4B0082"}, {"ivory", "FFFFF0"}, {"khaki", "F0E68C"}, {"lavender", "E6E6FA"}, {"lavenderblush", "FFF0F5"},
    {"lawngreen", "7CFC00"}, {"lemonchiffon", "FFFACD"}, {"lightblue", "ADD8E6"}, {"lightcoral", "F08080"},
    {"lightcyan", "E0FFFF"}, {"lightgoldenrodyellow", "FAFAD2"}, {"lightgray", "D3D3D3"}, {"lightgrey", "D3D3D3"},
    {"lightgreen", "90EE90"}, {"lightpink", "FFB6C1"}, {"lightsalmon", "FFA07A"}, {"lightseagreen", "20B2AA"},
    {"lightskyblue", "87CEFA"}, {"lightslategray", "778899"}, {"lightslategrey", "778899"},
    {"lightsteelblue", "B0C4DE"}, {"lightyellow", "FFFFE0"}, {"lime", "00FF00"}, {"limegreen", "32CD32"},
    {"linen", "FAF0E6"}, {"magenta", "FF00FF"}, {"maroon", "800000"}, {"mediumaquamarine", "66CDAA"},
    {"mediumblue", "0000CD"}, {"mediumorchid", "BA55D3"}, {"mediumpurple", "9370DB"}, {"mediumseagreen", "3CB371"},
    {"mediumslateblue", "7B68EE"}, {"mediumspringgreen", "00FA9A"}, {"mediumturquoise", "48D1CC"},
    {"mediumvioletred", "C71585"}, {"midnightblue", "191970"}, {"mintcream", "F5FFFA"}, {"mistyrose", "FFE4E1"},
    {"moccasin", "FFE4B5"}, {"navajowhite", "FFDEAD"}, {"navy", "000080"}, {"oldlace", "FDF5E6"}, {"olive", "808000"},
    {"olivedrab", "6B8E23"}, {"orange", "FFA500"}, {"orangered", "FF4500"}, {"orchid", "DA70D6"},
    {"palegoldenrod", "EEE8AA"}, {"palegreen", "98FB98"}, {"paleturquoise", "AFEEEE"}, {"palevioletred", "DB7093"},
    {"papayawhip", "FFEFD5"}, {"peachpuff", "FFDAB9"}, {"peru", "CD853F"}, {"pink", "FFC0CB"}, {"plum", "DDA0DD"},
    {"powderblue", "B0E0E6"}, {"purple", "800080"}, {"rebeccapurple", "663399"}, {"red", "FF0000"},
    {"rosybrown", "BC8F8F"}, {"royalblue", "4169E1"}, {"saddlebrown", "8B4513"}, {"salmon", "FA8072"},
    {"sandybrown", "F4A460"}, {"seagreen", "2E8B57"}, {"seashell", "FFF5EE"}, {"sienna", "A0522D"},
    {"silver", "C0C0C0"}, {"skyblue", "87CEEB"}, {"slateblue", "6A5ACD"}, {"slategray", "708090"},
    {"slategrey", "708090"}, {"snow", "FFFAFA"}, {"springgreen", "00FF7F"}, {"steelblue", "4682B4"}, {"tan", "D2B48C"},
    {"teal", "008080"}, {"thistle", "D8BFD8"}, {"tomato", "FF6347"}, {"turquoise", "40E0D0"}, {"violet", "EE82EE"},
    {"wheat", "F5DEB3"}, {"white", "FFFFFF"}, {"whitesmoke", "F5F5F5"}, {"yellow", "FFFF00"}, {"yellowgreen", "9ACD32"},
};
// clang-format on

/// Takes words off the front of a text. Each step tells whether the word was there.
class Reader {
 public:
  explicit Reader(std::string_view text) : _rest(text) {}

  // Takes nothing when the literal is not there, so another one can be tried at the same place.
  bool Literal(std::string_view literal) {
    if (!_rest.starts_with(literal)) return false;
    _rest.remove_prefix(literal.size());
    return true;
  }

  // The space after the word is part of the match and is taken too, so a word cannot fit as the
  // mere start of a longer one. The first fit in the list wins: with "bend" listed before "bend
  // sinister", the text "bend sinister or" gives "bend". If none fits, found keeps its old value.
  bool Word(const std::vector<std::string>& words, std::string& found) {
    for (const std::string& word : words) {
      if (!Literal(word + ' ')) continue;
      found = word;
      return true;
    }
    return false;
  }

  /// The longest word that fits, so that "orange" is not read as "or".
  bool Colour(std::string& hex) {
    // Starts empty and is replaced only by a strictly longer word, so the order of the table does
    // not matter. On "goldenrod", "gold" fits with 4 letters and "goldenrod" with 9, and the
    // latter is taken.
    ColourWord longest;
    for (const ColourWord& colour : _colors) {
      if (_rest.starts_with(colour.word) && colour.word.size() > longest.word.size()) longest = colour;
    }
    hex = longest.hex;
    // The test for emptiness is needed because an empty literal would fit any text. Without a
    // match, hex has been emptied. What follows the colour is not looked at here; the caller's
    // next literal does that.
    return !longest.word.empty() && Literal(longest.word);
  }

 private:
  // A view only: the text must outlive the reader.
  std::string_view _rest;
};

}  // namespace

// Expects single spaces between words. With "paly" among the patterns and "lion" among the
// emblems, both "paly azure and or lion gules" and "azure paly or lion gules" give the field
// 0000FF, the second colour FFE400 and a lion in DD0000.
std::optional<Blazon> Blazon::Find(std::string_view text, const std::vector<std::string>& patternWords,
                                   const std::vector<std::string>& emblemWords) {
  Blazon found;
  const auto patternFirst = [&](Reader& in) {
    return in.Word(patternWords, found.pattern) && in.Colour(found.fieldColour) && in.Literal(" and ");
  };
  // No literal follows the pattern here, since Word has already taken the space before the second
  // colour.
  const auto fieldFirst = [&](Reader& in) {
    return in.Colour(found.fieldColour) && in.Literal(" ") && in.Word(patternWords, found.pattern);
  };
  // Shared by both orders. The emblem's colour comes last and nothing is asked of what follows it,
  // so a full stop or more text may come after.
  const auto ending = [&](Reader& in) {
    return in.Colour(found.secondColour) && in.Literal(" ") && in.Word(emblemWords, found.emblem) &&
           in.Colour(found.emblemColour);
  };

  // Moves on by one character at a time, so the description may stand in the middle of a sentence
  // and the earliest one wins. An empty text goes straight to nullopt.
  for (; !text.empty(); text.remove_prefix(1)) {
    // A failed attempt may have eaten some words and filled part of found. The new Reader undoes
    // the first; the second does no harm, because a success writes all five values again.
    if (Reader in(text); patternFirst(in) && ending(in)) return found;
    if (Reader in(text); fieldFirst(in) && ending(in)) return found;
  }
  return std::nullopt;
}
