#pragma once
// Calls built-in functions the way the evaluator does: arguments already
// evaluated, found by name, with message lines captured.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/messages.h"
#include "devices/recording_console.h"
#include "eval/builtins.h"
#include "numeric/convert.h"
#include "runtime/interpreter.h"

namespace tarvik::testing {

inline Value N(double x) { return Value::ofNumber(x); }
inline Value T(std::string s) { return Value::ofText(std::move(s)); }

// An argument: its value, and the variable name it was written as ("" for
// any other expression).
struct Arg {
  Value value;
  std::string variable;
  Arg(Value v) : value(std::move(v)) {}  // NOLINT: tables list plain values
  Arg(double x) : value(N(x)) {}         // NOLINT
  Arg(int x) : value(N(x)) {}            // NOLINT: a literal 0 is not a text
  Arg(const char* s) : value(T(s)) {}    // NOLINT
  static Arg var(std::string name, Value v) {
    Arg a(std::move(v));
    a.variable = std::move(name);
    return a;
  }
};

// One row of a table: the call, its arguments, the expected result and the
// message line it prints ("" for none).
struct BuiltinCase {
  const char* name;
  std::vector<Arg> args;
  Value want;
  const char* message = "";
};

class BuiltinHarness {
 public:
  RecordingConsole console;
  Interpreter in{console, true};
  std::vector<std::string> messages;

  BuiltinHarness() {
    setMessageSink([this](std::string_view line) { messages.emplace_back(line); });
  }
  ~BuiltinHarness() { setMessageSink(nullptr); }

  Value call(std::string_view name, const std::vector<Arg>& args = {}) {
    ExprNode node;
    node.kind = ExprKind::Call;
    node.text = std::string(name);
    std::vector<Value> values;
    for (const Arg& a : args) {
      auto argNode = std::make_unique<ExprNode>();
      argNode->kind = a.variable.empty() ? ExprKind::Number : ExprKind::Variable;
      argNode->text = a.variable;
      node.args.push_back(std::move(argNode));
      values.push_back(a.value);
    }
    int id = findBuiltin(name);
    EXPECT_GE(id, 0) << "no builtin " << name;
    if (id < 0) return Value();
    BuiltinArgs builtinArgs{node, values};
    return builtinFunction(id)(in, builtinArgs);
  }
};

inline std::string describe(const BuiltinCase& c) {
  std::string out = std::string(c.name) + "(";
  for (size_t i = 0; i < c.args.size(); ++i) {
    if (i) out += ", ";
    const Value& v = c.args[i].value;
    out += c.args[i].variable.empty() ? (v.isText() ? "\"" + std::string(v.text()) + "\"" : numberToText(v.number))
                                      : c.args[i].variable;
  }
  return out + ")";
}

// Texts compare byte for byte, numbers exactly (a NaN must be the negative quiet NaN).
inline void expectSameValue(const Value& got, const Value& want) {
  ASSERT_EQ(got.isText(), want.isText()) << "got " << (got.isText() ? std::string(got.text()) : numberToText(got.number));
  if (want.isText()) {
    EXPECT_EQ(got.text(), want.text());
    return;
  }
  EXPECT_EQ(got.kind(), ValueKind::Number);
  if (std::isnan(want.number)) {
    EXPECT_TRUE(std::isnan(got.number) && std::signbit(got.number)) << "got " << got.number;
  } else {
    EXPECT_EQ(got.number, want.number);
  }
}

inline void runTable(BuiltinHarness& h, const std::vector<BuiltinCase>& table) {
  for (const BuiltinCase& c : table) {
    SCOPED_TRACE(describe(c));
    h.messages.clear();
    expectSameValue(h.call(c.name, c.args), c.want);
    std::vector<std::string> expected;
    if (*c.message) expected.emplace_back(c.message);
    EXPECT_EQ(h.messages, expected);
  }
}

}  // namespace tarvik::testing
