// The functions that ask about the script's collections and devices: array
// bounds and aggregates, IIF, the file channel queries, the keyboard and the
// dictionary reads.
#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/messages.h"
#include "eval/builtin_support.h"
#include "eval/builtins.h"
#include "numeric/convert.h"
#include "runtime/interpreter.h"
#include "numeric/complex.h"
#include "numeric/rational.h"

namespace tarvik {

namespace {

Value num(double x) { return Value::ofNumber(x); }

// The elements an array really holds, never more than its bounds promise.
int64_t storedCount(const ArrayEntry& a) {
  int64_t held = static_cast<int64_t>(a.isString ? a.texts.size() : a.numbers.size());
  return std::max<int64_t>(0, std::min(a.count(), held));
}

// UBOUND and LBOUND share everything but the bound they read.
template <bool Upper>
Value bound(Interpreter& in, BuiltinArgs& args) {
  const char* fn = Upper ? "UBOUND" : "LBOUND";
  if (args.count() < 1) return num(0);
  std::string name = args.collectionName(0);
  const ArrayEntry* a = in.arrays.find(name);
  if (a == nullptr) {
    emitMessageLine(std::string("Array not found in ") + fn + ": " + name);
    return num(0);
  }
  int64_t dim = args.has(1) ? wholeArg(args, 1) : 1;
  if (dim == 1) return num(static_cast<double>(Upper ? a->upper1 : a->lower1));
  if (dim == 2 && a->dims == 2) return num(static_cast<double>(Upper ? a->upper2 : a->lower2));
  emitMessageLine(std::string("Invalid dimension in ") + fn + ": " + signPadded(dim));
  return num(0);
}

struct Total {
  double sum = 0;
  int64_t count = 0;
};

// One text argument names a numeric array (SUM(a()) arrives as the text "a");
// anything else is a list of numbers, text counting as 0.
Total total(Interpreter& in, const BuiltinArgs& args) {
  Total t;
  if (args.count() == 1 && args.values[0].isText()) {
    const ArrayEntry* a = in.arrays.find(args.values[0].text());
    if (a == nullptr || a->isString || a->upper1 < a->lower1) return t;
    int64_t n = storedCount(*a);
    for (int64_t i = 0; i < n; ++i) t.sum += a->numbers[i];
    t.count = a->count();
    return t;
  }
  for (size_t i = 0; i < args.count(); ++i) t.sum += numberArg(args, i);
  t.count = static_cast<int64_t>(args.count());
  return t;
}

Value fnSum(Interpreter& in, BuiltinArgs& args) { return num(total(in, args).sum); }

Value fnAvg(Interpreter& in, BuiltinArgs& args) {
  Total t = total(in, args);
  return num(t.count < 1 ? 0 : t.sum / static_cast<double>(t.count));
}

Value fnEmpty(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 1) return Value::ofBool(true);
  if (const ArrayEntry* a = in.arrays.find(args.collectionName(0))) return Value::ofBool(a->upper1 < a->lower1);
  const Value& v = args.values[0];
  if (v.isText()) return Value::ofBool(v.text().empty());
  return Value::ofBool(v.number == 0);  // a NaN is not empty
}

// The index of the first equal element of a one-dimensional array, or -1.
Value fnFind(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 2) return num(-1);
  const ArrayEntry* a = in.arrays.find(args.collectionName(0));
  if (a == nullptr || a->dims == 2) return num(-1);
  const Value& wanted = args.values[1];
  int64_t n = storedCount(*a);
  for (int64_t i = 0; i < n; ++i) {
    bool equal = a->isString ? a->texts[i] == wanted.text() : a->numbers[i] == wanted.number;
    if (equal) return num(static_cast<double>(a->lower1 + i));
  }
  return num(-1);
}

// Both branches have already been evaluated; IIF picks one of the results.
Value fnIif(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 3) {
    emitMessageLine("IIF requires 3 arguments: iif(condition, true_part, false_part)");
    return num(0);
  }
  return conditionTruth(args.values[0]) ? args.values[1] : args.values[2];
}

Value fnEof(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 1) return Value::ofBool(false);
  return Value::ofBool(in.channels.ChannelEof(wholeArg(args, 0)));
}

Value fnLof(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 1) return num(0);
  return num(static_cast<double>(in.channels.ChannelLength(wholeArg(args, 0))));
}

Value fnLoc(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 1) return num(0);
  return num(static_cast<double>(in.channels.ChannelPosition(wholeArg(args, 0))));
}

Value fnFreefile(Interpreter& in, BuiltinArgs&) { return num(static_cast<double>(in.channels.FreeChannel())); }

Value fnFileExists(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 1) return Value::ofBool(false);
  return Value::ofBool(FileChannelTable::FileExists(args.values[0].text()));
}

// The names scripts compare INKEY$ with; any other key comes back as it is.
std::string keyName(const std::string& key) {
  if (key.empty()) return "";
  unsigned char first = static_cast<unsigned char>(key[0]);
  if (key.size() == 2 && (first == 255 || first == 0)) {
    switch (static_cast<unsigned char>(key[1])) {
      case 72: return "up";
      case 80: return "down";
      case 75: return "left";
      case 77: return "right";
      case 71: return "home";
      case 79: return "end";
      case 73: return "pgup";
      case 81: return "pgdn";
      case 83: return "del";
      case 82: return "ins";
      default: return key;
    }
  }
  switch (first) {
    case 27: return "esc";
    case 13: return "enter";
    case 8: return "backspace";
    case 9: return "tab";
    default: return key;
  }
}

// A batch run has no keyboard: every key read is Enter.
Value fnInkey(Interpreter& in, BuiltinArgs& args) {
  if (in.batchMode) return Value::ofText("enter");
  std::string key = in.console.PollKey();
  double seconds = numberArg(args, 0);
  if (key.empty() && args.has(0) && seconds > 0) {
    double deadline = in.console.TimerSeconds() + seconds;
    while (in.console.TimerSeconds() < deadline) {
      key = in.console.PollKey();
      if (!key.empty()) break;
      in.console.SleepMs(1);
    }
  }
  return Value::ofText(keyName(key));
}

Value fnDlen(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 1) return num(0);
  return num(static_cast<double>(in.dicts.dictLength(args.collectionName(0))));
}

Value fnDhas(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 2) return Value::ofBool(false);
  return Value::ofBool(in.dicts.hasKey(args.collectionName(0), args.values[1].text()));
}

// The stored text under the key, or nothing when the dictionary or key is missing.
const StringMap* dictHolding(Interpreter& in, const BuiltinArgs& args) {
  std::string name = args.collectionName(0);
  if (!in.dicts.hasKey(name, args.values[1].text())) return nullptr;
  return &in.dicts.findDict(name)->table;
}

Value fnDgetText(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 2) return Value::ofText("");
  const StringMap* table = dictHolding(in, args);
  if (table == nullptr) return Value::ofText(args.has(2) ? args.values[2].text() : std::string_view());
  std::string stored = table->get(args.values[1].text());
  RationalResult r;
  if (RationalFromText(stored, r)) return Value::ofText(displayText(rationalValue(r)));
  Complex z;
  if (ComplexFromText(stored, z)) return Value::ofText(ComplexDisplay(z));
  return Value::ofText(std::move(stored));
}

// Unlike a variable read, "true" and "false" are not booleans here: they read as 0.
Value fnDget(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 2) return num(0);
  const StringMap* table = dictHolding(in, args);
  if (table == nullptr) return num(args.has(2) ? args.values[2].number : 0);
  std::string stored = table->get(args.values[1].text());
  RationalResult r;
  if (RationalFromText(stored, r)) return rationalValue(r);
  Complex z;
  if (ComplexFromText(stored, z)) return Value::ofComplex(z.re, z.im);
  return num(textToNumber(stored));
}

}  // namespace

const std::vector<BuiltinEntry>& queryBuiltins() {
  constexpr ExprType N = ExprType::Number, B = ExprType::Truth, T = ExprType::Text;
  static const std::vector<BuiltinEntry> list = {
      {"ubound", bound<true>, N},
      {"lbound", bound<false>, N},
      {"sum", fnSum, N},
      {"avg", fnAvg, N},
      {"empty", fnEmpty, B},
      {"find", fnFind, N},
      {"iif", fnIif},
      {"eof", fnEof, B},
      {"lof", fnLof, N},
      {"tell", fnLoc, N},
      {"loc", fnLoc, N},
      {"seek", fnLoc, N},
      {"freefile", fnFreefile, N},
      {"fileexists", fnFileExists, B},
      {"inkey$", fnInkey, T},
      {"inkey", fnInkey, T},
      {"dlen", fnDlen, N},
      {"dhas", fnDhas, B},
      {"keyexists", fnDhas, B},
      {"dget$", fnDgetText, T},
      {"dget", fnDget},
  };
  return list;
}

}  // namespace tarvik
