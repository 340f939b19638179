#pragma once
// Binds every name of a parsed program once, before the run: variables to
// slots, arrays to ids, calls to built-ins, FUNCTIONs or arrays, constants.
#include "parser/ast.h"

namespace tarvik {

class Interpreter;

// Hears, while a program is resolved, how its names are used (a check looks
// for names that are almost certainly mistakes).
class NameObserver {
 public:
  virtual ~NameObserver() = default;
  // A scalar variable read or written in the statement on `line`.
  virtual void variable(const std::string& name, uint32_t line) = 0;
  // The name of an array or a dictionary.
  virtual void collection(const std::string& name) = 0;
};

void resolveProgram(Interpreter& in, ParsedProgram& program, NameObserver* observer = nullptr);
// Binds one expression tree (DATA items, or trees made after parsing).
void resolveExpression(Interpreter& in, const ParsedProgram& program, ExprNode* node);

}  // namespace tarvik
