// The text functions: lengths and slices, searching and replacing, words and
// fields, case and trimming, character codes, number formatting and the
// conversions between numbers and text in other bases. Positions are 1-based
// and count bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/messages.h"
#include "eval/builtin_support.h"
#include "eval/builtins.h"
#include "numeric/convert.h"
#include "runtime/interpreter.h"
#include "storage/text.h"

namespace tarvik {

namespace {

// A digit's value is its index here, so a base above 36 would read past the end; callers must keep
// to 2..36.
constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

Value emptyText() { return Value::ofText(std::string()); }

int64_t textLength(std::string_view s) { return static_cast<int64_t>(s.size()); }

// The digits of v in the given base, most significant first; "0" for 0.
std::string digitsOf(uint64_t v, unsigned base) {
  // The loop below produces no digits for 0, so this case needs its own answer.
  if (v == 0) return "0";
  std::string out;
  while (v != 0) {
    // Digits come out lowest first and are reversed afterwards: 10 in base 2 yields 0, 1, 0, 1 and
    // ends as "1010".
    out.push_back(kDigits[v % base]);
    v /= base;
  }
  std::reverse(out.begin(), out.end());
  return out;
}

// Strips the space character only; tabs and line ends stay. The two scans stop where they meet, so
// a text of nothing but spaces becomes empty.
std::string trimSpaces(std::string_view s, bool left, bool right) {
  size_t first = 0, end = s.size();
  if (left)
    while (first < end && s[first] == ' ') ++first;
  if (right)
    while (end > first && s[end - 1] == ' ') --end;
  return std::string(s.substr(first, end - first));
}

Value fnLen(Interpreter&, BuiltinArgs& args) {
  return Value::ofNumber(static_cast<double>(textArg(args, 0).size()));
}

Value leftOrRight(BuiltinArgs& args, bool fromRight) {
  if (args.count() < 2) return emptyText();
  std::string_view s = textArg(args, 0);
  int64_t n = wholeArg(args, 1);
  if (n <= 0 || s.empty()) return emptyText();
  // A count that covers the whole text returns the argument itself. This also keeps s.size() -
  // count below from wrapping around.
  if (n >= textLength(s)) return args.values[0];
  size_t count = static_cast<size_t>(n);
  return Value::ofText(fromRight ? s.substr(s.size() - count) : s.substr(0, count));
}

Value fnLeft(Interpreter&, BuiltinArgs& args) { return leftOrRight(args, false); }
Value fnRight(Interpreter&, BuiltinArgs& args) { return leftOrRight(args, true); }

Value fnMid(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 2) return emptyText();
  std::string_view s = textArg(args, 0);
  int64_t start = wholeArg(args, 1);
  // An absent count is stored as -1, and any negative count means the rest of the text.
  int64_t count = args.has(2) ? wholeArg(args, 2) : -1;
  // Keeps the offset inside the text, since substr throws when it starts past the end. A count
  // that is too long needs no check because substr clips it: MID$("hello", 4, 9) is "lo".
  if (s.empty() || start <= 0 || start > textLength(s) || count == 0) return emptyText();
  size_t offset = static_cast<size_t>(start - 1);
  if (count < 0) return Value::ofText(s.substr(offset));
  return Value::ofText(s.substr(offset, static_cast<size_t>(count)));
}

// Start and end are 1-based and inclusive; negative positions count from the end.
Value fnSlice(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 2) return emptyText();
  std::string_view s = textArg(args, 0);
  int64_t length = textLength(s);
  int64_t from = wholeArg(args, 1);
  // Turns a positive start into a 0-based offset. A start of 0 stays 0, so 0 and 1 both begin at
  // the first byte.
  if (from > 0) from -= 1;
  if (length == 0) return emptyText();
  // For "hello" a start of -3 becomes 2 and gives "llo"; a start further back than the text is
  // long is held at 0.
  if (from < 0) from = std::max<int64_t>(from + length, 0);
  if (from >= length) return emptyText();
  int64_t to = length;
  if (args.has(2)) {
    int64_t end = wholeArg(args, 2);
    // An inclusive 1-based end equals an exclusive 0-based one, so positive ends need no change.
    // An end of -1 on five bytes becomes 5, which keeps the last byte.
    if (end < 0) end = end + length + 1;
    if (from >= end) return emptyText();
    to = std::min(end, length);
  }
  return Value::ofText(s.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

// Every occurrence, left to right; inserted text is never searched again.
Value fnReplace(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 3) return emptyText();
  std::string_view s = textArg(args, 0);
  std::string_view find = textArg(args, 1);
  std::string_view repl = textArg(args, 2);
  // An empty search text would match at pos every time without moving it on, and the loop would
  // never end.
  if (s.empty() || find.empty()) return Value::ofText(s);
  std::string out;
  size_t pos = 0;
  for (size_t hit = s.find(find); hit != std::string::npos; hit = s.find(find, pos)) {
    // Checked before the appends, so an oversized result is noticed before the buffer grows for
    // this match.
    checkTextSize(out.size() + (hit - pos) + repl.size());
    out.append(s, pos, hit - pos);
    out += repl;
    // Resumes after the matched text in the source, so matches never overlap: replacing "aa" by
    // "b" in "aaa" gives "ba".
    pos = hit + find.size();
  }
  out.append(s, pos, std::string::npos);
  return Value::ofText(std::move(out));
}

// With the space delimiter, words are runs of anything but space and tab;
// any other delimiter splits exactly, and empty fields count.
Value fnWord(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 2) return emptyText();
  std::string_view s = textArg(args, 0);
  int64_t n = wholeArg(args, 1);
  std::string_view delim = " ";
  // An empty delimiter counts as absent and leaves the space in force.
  if (args.has(2) && !textArg(args, 2).empty()) delim = textArg(args, 2);
  if (n <= 0 || s.empty()) return emptyText();
  if (delim == " ") {
    size_t pos = 0;
    // Each round skips leading separators and then takes one run, so repeated blanks yield no
    // empty words. It ends at word n or when no word is left.
    for (int64_t word = 1;; ++word) {
      size_t begin = s.find_first_not_of(" \t", pos);
      if (begin == std::string::npos) return emptyText();
      size_t end = s.find_first_of(" \t", begin);
      if (end == std::string::npos) end = s.size();
      if (word == n) return Value::ofText(s.substr(begin, end - begin));
      pos = end;
    }
  }
  size_t begin = 0;
  for (int64_t field = 1;; ++field) {
    size_t end = s.find(delim, begin);
    // When no delimiter follows, npos as the length takes the rest of the text. Field 2 of "a,,b"
    // split at "," has begin and end both at 2 and so is empty.
    if (field == n) return Value::ofText(s.substr(begin, end == std::string::npos ? end : end - begin));
    if (end == std::string::npos) return emptyText();
    begin = end + delim.size();
  }
}

Value fnJoin(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 1) return emptyText();
  std::string name = args.collectionName(0);
  std::string_view sep = textArg(args, 1);
  ArrayEntry* a = in.arrays.find(name);
  // JOIN$ accepts arrays of numbers or text, but a missing or two-dimensional one gives a message
  // and empty text.
  if (a == nullptr || a->dims == 2) {
    emitMessageLine("Expected 1D array in JOIN$: " + name);
    return emptyText();
  }
  size_t stored = a->isString ? a->texts.size() : a->numbers.size();
  int64_t count = std::min<int64_t>(a->count(), static_cast<int64_t>(stored));
  std::string out;
  for (int64_t i = 0; i < count; ++i) {
    // Declared outside the conditional because item is only a view: for a numeric element it
    // points into this string, which must live until the append below.
    std::string number;
    std::string_view item = a->isString ? a->texts[i].view() : std::string_view(number = numberToText(a->numbers[i]));
    checkTextSize(out.size() + sep.size() + item.size());
    if (i > 0) out += sep;
    out += item;
  }
  return Value::ofText(std::move(out));
}

// Rounds half away from zero to as many decimals as the pattern has digits
// after its first "."; every other pattern character is ignored.
Value fnFormat(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 2) return emptyText();
  // A text value passes through unchanged and the pattern isn't looked at.
  if (args.values[0].isText()) return args.values[0];
  double x = numberArg(args, 0);
  std::string pattern = trimSpaces(textArg(args, 1), true, true);
  if (pattern.empty()) return Value::ofText(numberToText(x));
  size_t point = pattern.find('.');
  if (point == std::string::npos) return Value::ofText(numberToText(roundHalfAway(x, 0)));
  // Counts all characters after the first point, whether or not they are digits, so "0.0#" asks
  // for two decimals.
  size_t decimals = pattern.size() - point - 1;
  std::string out = numberToText(roundHalfAway(x, static_cast<int64_t>(decimals)));
  size_t dot = out.find('.');
  // Rounding alone doesn't ensure the width, so zeros fill it up. With two decimals, "3" becomes
  // "3.00", and "2.5" has one digit after the point and gets one zero.
  if (dot == std::string::npos) {
    out += '.';
    out.append(decimals, '0');
  } else if (out.size() - dot - 1 < decimals) {
    out.append(decimals - (out.size() - dot - 1), '0');
  }
  return Value::ofText(std::move(out));
}

Value fnInstr(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 2) return Value::ofNumber(0);
  int64_t start = 1;
  size_t hayArg = 0;
  // With three arguments the start position comes first and pushes the two texts back by one:
  // INSTR(3, "banana", "an") searches from offset 2, hits offset 3 and returns 4.
  if (args.count() >= 3) {
    start = wholeArg(args, 0);
    hayArg = 1;
    if (start < 1) return Value::ofNumber(0);
  }
  std::string_view hay = textArg(args, hayArg);
  std::string_view needle = textArg(args, hayArg + 1);
  // The start must lie inside the text, and an empty search text counts as not found, although
  // find itself would report a hit for it.
  if (needle.empty() || hay.empty() || start > textLength(hay) || needle.size() > hay.size())
    return Value::ofNumber(0);
  size_t hit = hay.find(needle, static_cast<size_t>(start - 1));
  return Value::ofNumber(hit == std::string::npos ? 0 : static_cast<double>(hit + 1));
}

// The last occurrence starting at or before the start position (the last
// possible position when start is absent or out of range).
Value fnRinstr(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 2) return Value::ofNumber(0);
  std::string_view hay = textArg(args, 0);
  std::string_view needle = textArg(args, 1);
  int64_t start = args.has(2) ? wholeArg(args, 2) : 0;
  int64_t a = textLength(hay), b = textLength(needle);
  // A search text longer than the searched one must leave here, or the last possible position
  // below would drop under 1.
  if (a == 0 || b == 0 || a < b) return Value::ofNumber(0);
  // The last place where the search text fits is a - b + 1: for "an" in "banana" that is 6 - 2 + 1
  // = 5, and the backward search returns 4. With a start of 3 it returns 2.
  int64_t last = (start > 0 && start < a - b + 1) ? start : a - b + 1;
  size_t hit = hay.rfind(needle, static_cast<size_t>(last - 1));
  return Value::ofNumber(hit == std::string::npos ? 0 : static_cast<double>(hit + 1));
}

// Only ASCII letters change case; every other byte stays as it is.
Value changeCase(BuiltinArgs& args, bool upper) {
  if (args.count() < 1) return emptyText();
  std::string s(textArg(args, 0));
  for (char& c : s) {
    // Explicit letter ranges keep the result independent of the locale and leave the bytes of
    // multi-byte characters alone.
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return Value::ofText(std::move(s));
}

Value fnUcase(Interpreter&, BuiltinArgs& args) { return changeCase(args, true); }
Value fnLcase(Interpreter&, BuiltinArgs& args) { return changeCase(args, false); }

Value fnTrim(Interpreter&, BuiltinArgs& args) { return Value::ofText(trimSpaces(textArg(args, 0), true, true)); }
Value fnLtrim(Interpreter&, BuiltinArgs& args) { return Value::ofText(trimSpaces(textArg(args, 0), true, false)); }
Value fnRtrim(Interpreter&, BuiltinArgs& args) { return Value::ofText(trimSpaces(textArg(args, 0), false, true)); }

Value fnChr(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 1) return emptyText();
  int64_t n = wholeArg(args, 0);
  if (n < 0 || n > 255) {
    emitMessageLine("Illegal function call in CHR$ (0..255)");
    return emptyText();
  }
  // Built with an explicit length of 1, so CHR$(0) is a text of one zero byte and not an empty
  // one.
  return Value::ofText(std::string(1, static_cast<char>(n)));
}

Value fnAsc(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 1) return Value::ofNumber(0);
  std::string_view s = textArg(args, 0);
  if (s.empty()) {
    emitMessageLine("Illegal function call in ASC (empty string)");
    return Value::ofNumber(0);
  }
  // The cast keeps bytes above 127 positive where char is signed: byte 200 gives 200, not -56.
  return Value::ofNumber(static_cast<unsigned char>(s[0]));
}

Value fnVal(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 1) return Value::ofNumber(0);
  const Value& x = args.values[0];
  return Value::ofNumber(x.isText() ? textToNumber(x.text()) : x.number);
}

Value fnStr(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 1) return emptyText();
  return Value::ofText(numberToText(numberArg(args, 0)));
}

std::string repeated(std::string_view piece, int64_t times) {
  std::string out;
  // Also keeps the division below from dividing by a zero length.
  if (piece.empty() || times <= 0) return out;
  // Compares by division because times * piece.size() could overflow before it was compared. The
  // check is then handed a size one byte over the limit.
  if (static_cast<uint64_t>(times) > kMaxTextBytes / piece.size()) checkTextSize(kMaxTextBytes + 1);
  out.reserve(static_cast<size_t>(times) * piece.size());
  for (int64_t i = 0; i < times; ++i) out.append(piece);
  return out;
}

// The piece is a text argument's text, or the one character a number codes.
Value fnString(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 2) return emptyText();
  std::string piece;
  if (args.values[1].isText()) {
    piece = args.values[1].text();
  } else {
    int64_t code = wholeArg(args, 1);
    // A code outside 0..255 leaves the piece empty, so the whole result is empty and no message
    // appears, unlike CHR$.
    if (code >= 0 && code <= 255) piece.assign(1, static_cast<char>(code));
  }
  // The count is the first argument and the piece the second: STRING$(3, 65) is "AAA".
  return Value::ofText(repeated(piece, wholeArg(args, 0)));
}

Value fnSpace(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 1) return emptyText();
  return Value::ofText(repeated(" ", wholeArg(args, 0)));
}

// BIN$, OCT$, HEX$: a negative number shows its two's-complement bits; a
// width keeps exactly that many low-order digits, zero-padded.
Value inBase(BuiltinArgs& args, unsigned base) {
  if (args.count() < 1) return emptyText();
  // The cast to unsigned exposes the two's-complement bits, so HEX$(-1) is sixteen F digits.
  uint64_t v = static_cast<uint64_t>(roundEvenToInt64(numberArg(args, 0)));
  std::string digits = digitsOf(v, base);
  int64_t width = args.has(1) ? wholeArg(args, 1) : 0;
  if (width <= 0) return Value::ofText(std::move(digits));
  checkTextSize(static_cast<uint64_t>(width));
  size_t w = static_cast<size_t>(width);
  // The width cuts as well as pads: HEX$(255, 1) is "F" and HEX$(10, 4) is "000A".
  if (digits.size() > w) return Value::ofText(digits.substr(digits.size() - w));
  return Value::ofText(std::string(w - digits.size(), '0') + digits);
}

Value fnBin(Interpreter&, BuiltinArgs& args) { return inBase(args, 2); }
Value fnOct(Interpreter&, BuiltinArgs& args) { return inBase(args, 8); }
Value fnHex(Interpreter&, BuiltinArgs& args) { return inBase(args, 16); }

// Sign and magnitude in any base from 2 to 36; the width pads the digits
// only, the minus sign comes in front of the padding.
Value fnBase(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 2) return emptyText();
  int64_t base = wholeArg(args, 1);
  // This range keeps digitsOf inside its digit table and makes the cast to unsigned below
  // harmless.
  if (base < 2 || base > 36) {
    emitMessageLine("Base out of range in BASE$ (must be 2..36)");
    return emptyText();
  }
  int64_t v = truncToInt64(numberArg(args, 0));
  // Negates in unsigned arithmetic because the smallest int64_t has no positive counterpart in its
  // own type.
  uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  std::string digits = digitsOf(magnitude, static_cast<unsigned>(base));
  int64_t width = args.has(2) ? wholeArg(args, 2) : 0;
  if (width > 0) checkTextSize(static_cast<uint64_t>(width) + 1);  // with room for the sign
  // A width smaller than the number of digits changes nothing here, whereas BIN$, OCT$ and HEX$
  // cut. BASE$(-5, 2, 8) pads "101" to "00000101" and then becomes "-00000101".
  if (width > textLength(digits)) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  if (v < 0) digits.insert(0, 1, '-');
  return Value::ofText(std::move(digits));
}

}  // namespace

// Several names share one function, such as word$ with token$ and rinstr with instrrev, so a
// change to it reaches all its names. The list is built once, on the first call.
const std::vector<BuiltinEntry>& stringBuiltins() {
  constexpr ExprType N = ExprType::Number, T = ExprType::Text;
  static const std::vector<BuiltinEntry> list = {
      {"len", fnLen, N},       {"left$", fnLeft, T},     {"right$", fnRight, T},     {"mid$", fnMid, T},
      {"slice$", fnSlice, T},  {"replace$", fnReplace, T}, {"word$", fnWord, T},     {"token$", fnWord, T},
      {"join$", fnJoin, T},    {"format$", fnFormat, T}, {"instr", fnInstr, N},      {"rinstr", fnRinstr, N},
      {"instrrev", fnRinstr, N}, {"ucase$", fnUcase, T}, {"lcase$", fnLcase, T},     {"trim$", fnTrim, T},
      {"ltrim$", fnLtrim, T},  {"rtrim$", fnRtrim, T},   {"chr$", fnChr, T},         {"asc", fnAsc, N},
      {"val", fnVal, N},       {"cnum", fnVal, N},       {"str$", fnStr, T},         {"string$", fnString, T},
      {"space$", fnSpace, T},  {"spc$", fnSpace, T},     {"bin$", fnBin, T},         {"bin", fnBin, T},
      {"hex$", fnHex, T},      {"hex", fnHex, T},        {"oct$", fnOct, T},         {"oct", fnOct, T},
      {"base$", fnBase, T},
  };
  return list;
}

}  // namespace tarvik
