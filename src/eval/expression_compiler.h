#pragma once
// Before the run every expression tree is compiled in place: each node learns
// what it always gives (a plain number, a truth value, a text, or Any) and
// gets the functions that compute its value, its number and its truth for
// exactly its kind, operands and type. A tree of plain numbers is then
// computed as doubles from end to end, reading number variables and numeric
// array elements directly, with no Value built on the way; everything else
// goes to the general evaluator, which gives the same results.
#include <cstdint>
#include <vector>

#include "parser/ast.h"

namespace tarvik {

class Interpreter;
struct ParsedProgram;

// What the compiler is told about the program's variables.
struct VariableFacts {
  // Per variable slot: 1 when the slot only ever holds a plain number (the
  // program has no way to store anything else in it).
  const std::vector<uint8_t>& numberSlots;
  // Per variable slot: 1 when a read gives the stored text as it is (a text
  // variable that can never become a record).
  const std::vector<uint8_t>& plainTextSlots;
};

// The type of a bound tree: what it gives whatever happens at run time.
ExprType expressionType(const ExprNode* node, const ParsedProgram& program, const VariableFacts& facts);

// A procedure whose parameters (and result) only ever hold numbers, called
// with one argument for each parameter, can be given its arguments as
// numbers (ProcedureCalls::callWithNumbers).
constexpr size_t kMaxNumberArguments = 16;
bool takesNumbers(const Interpreter& in, const ProcDef& proc, size_t argumentCount);

// Compiles a bound tree (and its subtrees) in place.
void compileExpression(Interpreter& in, const ParsedProgram& program, const VariableFacts& facts, ExprNode* node);

}  // namespace tarvik
