#pragma once
// Name handling shared by every layer: keywords and most names ignore ASCII
// letter case, and trimming removes spaces only (never tabs).
#include <cstddef>
#include <new>
#include <string>
#include <string_view>

namespace tarvik {

inline std::string toLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

inline std::string toUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

inline std::string trimSpaces(std::string_view text) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return std::string();
  size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(begin, end - begin + 1));
}

// The longest text a script can build. Growing a text past it (joining,
// appending, STRING$, SPACE$, REPLACE$, JOIN$ ...) is treated exactly as
// running out of memory: the run ends with "Runtime error: Out of memory".
// A limit well below the machine's memory stops one runaway text before it
// takes the whole machine down with it.
constexpr size_t kMaxTextBytes = size_t{1} << 28;

// Refuses a text of `size` bytes past the limit.
inline void checkTextSize(size_t size) {
  if (size > kMaxTextBytes) throw std::bad_alloc();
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
