#pragma once
// Built-in functions, found by lower-cased name once before the run.
#include <span>
#include <string_view>
#include <vector>

#include "eval/value.h"
#include "parser/ast.h"

namespace tarvik {

class Interpreter;

// The arguments of one call: every argument evaluated once, left to right,
// plus the call node (for the rule that takes a plain variable's name as an
// array or dictionary name).
struct BuiltinArgs {
  const ExprNode& node;
  std::span<Value> values;
  size_t count() const { return values.size(); }
  bool has(size_t i) const { return i < values.size(); }
  // The name of a collection: a plain variable's name as written, else the text.
  std::string collectionName(size_t i) const;
};

using BuiltinFn = Value (*)(Interpreter& in, BuiltinArgs& args);

int findBuiltin(std::string_view lowerName);  // -1 when there is none
BuiltinFn builtinFunction(int id);
// Every built-in name, lower-cased, in matching order (for tools such as the
// editor grammars' test).
std::vector<std::string_view> builtinNames();

// Each family registers its functions in the one table.
struct BuiltinEntry {
  const char* name;
  BuiltinFn fn;
};
const std::vector<BuiltinEntry>& stringBuiltins();
const std::vector<BuiltinEntry>& numericBuiltins();
const std::vector<BuiltinEntry>& queryBuiltins();
const std::vector<BuiltinEntry>& matrixBuiltins();
const std::vector<BuiltinEntry>& rationalBuiltins();
const std::vector<BuiltinEntry>& complexBuiltins();

}  // namespace tarvik
