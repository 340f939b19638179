#include "numeric/print_using.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "numeric/convert.h"
#include "numeric/number_text.h"

// Choices where classic BASIC leaves room, made the way QBasic users know them:
// - A value uses the first field of its own kind (numeric for numbers,
//   booleans, rationals and complex values; "!", "&" or "\  \" for text).
//   Fields of the other kind in front of it write nothing. When the format
//   has no field of the value's kind, the value is written plainly
//   (numberToText or the text itself) in place of the first field, or after
//   the literal text when the format has no field at all.
// - Every character of a numeric field is one position: "#", ",", ".", the
//   signs, "$$" and "**" (two each), "**$" (three) and the carets.
// - Without "+" or a trailing sign, a minus sign takes one of the digit
//   positions; a result that rounds to zero has no sign. When "-0.50" does
//   not fit, the leading zero is dropped (".50") before "%" is used.
// - Rounding works on the 16 significant digits that PRINT shows, half away
//   from zero, so 2.675 with two decimals gives 2.68.
// - Exponential fields: without an explicit sign one leading position is kept
//   for the sign; the exponent has (carets - 2) digits, more if needed.
// - "%" overflow beyond three positions writes "%" and the number with one
//   integer digit, the field's decimals and a two-digit exponent.
// - Infinities and NaN write numberToText's text right-aligned in the field.
// - "_" at the very end of the format writes "_".

namespace tarvik {

namespace {

enum class FieldKind { Numeric, FirstChar, WholeText, FixedText };

struct Field {
  FieldKind kind = FieldKind::Numeric;
  int width = 0;  // characters the field occupies in the format
  // Numeric fields:
  bool leadingPlus = false;
  bool dollar = false;
  bool starFill = false;
  bool comma = false;
  bool hasPoint = false;
  int intPositions = 0;  // positions before the point, "$$", "**" and "," included
  int decimals = 0;
  int carets = 0;
  char trailingSign = 0;  // '+', '-' or none
};

// The format split into literal text and fields.
struct Piece {
  bool isField = false;
  std::string literal;
  Field field;
};

bool startsWith(std::string_view s, size_t i, std::string_view prefix) {
  return s.substr(i, prefix.size()) == prefix;
}

bool startsNumericBody(std::string_view f, size_t i) {
  if (i >= f.size()) return false;
  if (f[i] == '#') return true;
  if (f[i] == '.' && i + 1 < f.size() && f[i + 1] == '#') return true;
  return startsWith(f, i, "$$") || startsWith(f, i, "**");
}

bool startsNumericField(std::string_view f, size_t i) {
  if (f[i] == '+') return startsNumericBody(f, i + 1);
  return startsNumericBody(f, i);
}

Field readNumericField(std::string_view f, size_t& i) {
  Field field;
  size_t start = i;
  if (f[i] == '+') {
    field.leadingPlus = true;
    ++i;
  }
  if (startsWith(f, i, "**$")) {
    field.starFill = field.dollar = true;
    field.intPositions = 3;
    i += 3;
  } else if (startsWith(f, i, "**")) {
    field.starFill = true;
    field.intPositions = 2;
    i += 2;
  } else if (startsWith(f, i, "$$")) {
    field.dollar = true;
    field.intPositions = 2;
    i += 2;
  }
  while (i < f.size() && (f[i] == '#' || f[i] == ',')) {
    if (f[i] == ',') field.comma = true;
    ++field.intPositions;
    ++i;
  }
  if (i < f.size() && f[i] == '.') {
    field.hasPoint = true;
    ++i;
    while (i < f.size() && f[i] == '#') {
      ++field.decimals;
      ++i;
    }
  }
  size_t carets = 0;
  while (i + carets < f.size() && f[i + carets] == '^') ++carets;
  if (carets >= 3) {
    field.carets = static_cast<int>(carets > 5 ? 5 : carets);
    i += field.carets;
  }
  if (!field.leadingPlus && i < f.size() && (f[i] == '+' || f[i] == '-')) {
    field.trailingSign = f[i];
    ++i;
  }
  field.width = static_cast<int>(i - start);
  return field;
}

// A backslash, spaces and a backslash; false when the closing one is missing.
bool readFixedTextField(std::string_view f, size_t& i, Field& field) {
  size_t k = i + 1;
  while (k < f.size() && f[k] == ' ') ++k;
  if (k >= f.size() || f[k] != '\\') return false;
  field.kind = FieldKind::FixedText;
  field.width = static_cast<int>(k - i + 1);
  i = k + 1;
  return true;
}

std::vector<Piece> splitFormat(std::string_view f) {
  std::vector<Piece> pieces;
  std::string literal;
  auto addField = [&](const Field& field) {
    if (!literal.empty()) pieces.push_back(Piece{false, std::move(literal), {}});
    literal.clear();
    pieces.push_back(Piece{true, {}, field});
  };
  size_t i = 0;
  while (i < f.size()) {
    char c = f[i];
    Field field;
    if (c == '_') {
      literal += i + 1 < f.size() ? f[i + 1] : '_';
      i += 2;
    } else if (startsNumericField(f, i)) {
      addField(readNumericField(f, i));
    } else if (c == '!' || c == '&') {
      field.kind = c == '!' ? FieldKind::FirstChar : FieldKind::WholeText;
      field.width = 1;
      ++i;
      addField(field);
    } else if (c == '\\' && readFixedTextField(f, i, field)) {
      addField(field);
    } else {
      literal += c;
      ++i;
    }
  }
  if (!literal.empty()) pieces.push_back(Piece{false, std::move(literal), {}});
  return pieces;
}

// Decimal digits of a magnitude: value = 0.digits x 10^point.
struct Digits {
  std::string digits;  // no digits at all means zero
  int point = 0;

  char at(int k) const {
    return k >= 0 && k < static_cast<int>(digits.size()) ? digits[k] : '0';
  }
  bool isZero() const { return digits.find_first_not_of('0') == std::string::npos; }
};

// The 16 significant digits that PRINT shows.
Digits digitsOf(double magnitude) {
  Digits d;
  if (magnitude == 0) return d;
  char buf[kNumberTextCapacity];
  formatScientific(magnitude, 15, buf);
  d.digits += buf[0];
  char* p = buf + 2;
  while (*p != 'e') d.digits += *p++;
  d.point = std::atoi(p + 1) + 1;
  return d;
}

// Keeps the first `keep` digits, rounding half away from zero.
void roundDigits(Digits& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (!up) return;
  int k = keep - 1;
  while (k >= 0 && d.digits[k] == '9') d.digits[k--] = '0';
  if (k < 0) {
    d.digits.insert(d.digits.begin(), '1');
    ++d.point;
  } else {
    ++d.digits[k];
  }
}

std::string groupByThree(const std::string& digits) {
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int k = 0; k < n; ++k) {
    if (k > 0 && (n - k) % 3 == 0) out += ',';
    out += digits[k];
  }
  return out;
}

struct SignParts {
  std::string prefix, suffix;
};

SignParts signParts(const Field& field, bool negative) {
  SignParts s;
  if (field.leadingPlus) {
    s.prefix = negative ? "-" : "+";
  } else if (field.trailingSign == '+') {
    s.suffix = negative ? "-" : "+";
  } else if (field.trailingSign == '-') {
    s.suffix = negative ? "-" : " ";
  } else if (negative) {
    s.prefix = "-";
  }
  return s;
}

bool hasExplicitSign(const Field& field) { return field.leadingPlus || field.trailingSign != 0; }

// Pads the left part to the field width; false when it does not fit.
bool fitField(const Field& field, const std::string& left, const std::string& suffix, std::string& out) {
  int available = field.width - static_cast<int>(suffix.size());
  if (static_cast<int>(left.size()) > available) return false;
  out = std::string(available - left.size(), field.starFill ? '*' : ' ') + left + suffix;
  return true;
}

std::string exponentialBody(const Field& field, double x, int intDigits, int expDigits,
                            SignParts& sign) {
  int significant = intDigits + field.decimals;
  if (significant == 0) significant = intDigits = 1;
  Digits d = digitsOf(std::fabs(x));
  int exponent = 0;
  if (!d.isZero()) {
    roundDigits(d, significant);
    exponent = d.point - intDigits;
  }
  sign = signParts(field, x < 0 && !d.isZero());
  std::string body = sign.prefix + (field.dollar ? "$" : "");
  for (int k = 0; k < intDigits; ++k) body += d.at(k);
  if (field.hasPoint) {
    body += '.';
    for (int k = intDigits; k < significant; ++k) body += d.at(k);
  }
  std::string expText = std::to_string(exponent < 0 ? -exponent : exponent);
  if (static_cast<int>(expText.size()) < expDigits) {
    expText.insert(0, expDigits - expText.size(), '0');
  }
  return body + "E" + (exponent < 0 ? "-" : "+") + expText;
}

std::string formatExponential(const Field& field, double x) {
  int digitPositions = field.intPositions - (field.dollar ? 1 : 0);
  if (!hasExplicitSign(field) && digitPositions > 0) --digitPositions;
  SignParts sign;
  std::string left = exponentialBody(field, x, digitPositions, field.carets - 2, sign);
  std::string out;
  if (fitField(field, left, sign.suffix, out)) return out;
  return "%" + left + sign.suffix;
}

std::string formatFixed(const Field& field, double x) {
  Digits d = digitsOf(std::fabs(x));
  roundDigits(d, d.point + field.decimals);
  bool negative = x < 0 && !d.isZero();
  std::string whole;
  for (int k = 0; k < d.point; ++k) whole += d.at(k);
  int digitPositions = field.intPositions - (field.dollar ? 1 : 0);
  if (whole.empty() && digitPositions > 0) whole = "0";
  std::string fraction;
  for (int k = 0; k < field.decimals; ++k) fraction += d.at(d.point + k);

  SignParts sign = signParts(field, negative);
  std::string head = sign.prefix + (field.dollar ? "$" : "");
  std::string tail = field.hasPoint ? "." + fraction : "";
  std::string grouped = field.comma ? groupByThree(whole) : whole;
  std::string out;
  if (fitField(field, head + grouped + tail, sign.suffix, out)) return out;
  if (whole == "0" && !tail.empty() && fitField(field, head + tail, sign.suffix, out)) return out;

  int excess = static_cast<int>((head + grouped + tail + sign.suffix).size()) - field.width;
  if (excess <= 3) return "%" + head + grouped + tail + sign.suffix;
  Field wide = field;
  wide.dollar = false;
  SignParts wideSign;
  std::string left = exponentialBody(wide, x, 1, 2, wideSign);
  return "%" + left + wideSign.suffix;
}

std::string formatNumber(const Field& field, double x) {
  if (!std::isfinite(x)) {
    std::string text = numberToText(x);
    int pad = field.width - static_cast<int>(text.size());
    return pad > 0 ? std::string(pad, ' ') + text : text;
  }
  return field.carets > 0 ? formatExponential(field, x) : formatFixed(field, x);
}

std::string formatText(const Field& field, std::string_view text) {
  switch (field.kind) {
    case FieldKind::FirstChar: return text.empty() ? " " : std::string(text.substr(0, 1));
    case FieldKind::WholeText: return std::string(text);
    case FieldKind::FixedText: {
      std::string out(text.substr(0, field.width));
      out.resize(field.width, ' ');
      return out;
    }
    case FieldKind::Numeric: break;
  }
  return std::string(text);
}

std::string plainText(const Value& v) { return v.isNumber() ? numberToText(v.number) : std::string(v.text()); }

}  // namespace

std::string formatUsing(std::string_view format, const Value& v) {
  std::vector<Piece> pieces = splitFormat(format);
  auto matches = [&](const Piece& p) {
    return p.isField && (p.field.kind == FieldKind::Numeric) == v.isNumber();
  };
  size_t chosen = pieces.size();
  for (size_t k = 0; k < pieces.size() && chosen == pieces.size(); ++k) {
    if (matches(pieces[k])) chosen = k;
  }
  if (chosen == pieces.size()) {
    for (size_t k = 0; k < pieces.size() && chosen == pieces.size(); ++k) {
      if (pieces[k].isField) chosen = k;
    }
  }

  std::string out;
  for (size_t k = 0; k < chosen; ++k) {
    if (!pieces[k].isField) out += pieces[k].literal;
  }
  if (chosen == pieces.size()) return out + plainText(v);
  const Piece& target = pieces[chosen];
  if (!matches(target)) {
    out += plainText(v);
  } else if (v.isNumber()) {
    out += formatNumber(target.field, v.number);
  } else {
    out += formatText(target.field, v.text());
  }
  for (size_t k = chosen + 1; k < pieces.size() && !pieces[k].isField; ++k) {
    out += pieces[k].literal;
  }
  return out;
}

std::string formatUsingNumber(std::string_view format, double x) {
  return formatUsing(format, Value::ofNumber(x));
}

}  // namespace tarvik
