#pragma once
// Name handling shared by every layer: keywords and most names ignore ASCII
// letter case, and trimming removes spaces only (never tabs).
#include <string>
#include <string_view>

namespace tarvik {

inline std::string toLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

inline std::string trimSpaces(std::string_view text) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return std::string();
  size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(begin, end - begin + 1));
}

// A name ending in "$" names text: a text variable, array or field.
inline bool endsInDollar(std::string_view name) { return !name.empty() && name.back() == '$'; }

// Text order, for comparisons, SELECT CASE and SORT alike: byte by byte,
// bytes as unsigned values (so letter case counts), and on a common prefix
// the shorter text first. Negative, zero or positive.
inline int compareText(std::string_view a, std::string_view b) { return a.compare(b); }

// The key under which case-insensitive names (arrays, dictionaries, types) are found.
inline std::string nameKey(std::string_view name) { return toLower(trimSpaces(name)); }

}  // namespace tarvik
