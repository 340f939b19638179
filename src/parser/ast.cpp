// Operator names and the procedure and type lookups.
#include "parser/ast.h"

#include "parser/parser.h"

namespace tarvik {

// The switch has no default; a value outside the listed codes falls through to the empty string at
// the end.
const char* opName(OpCode op) {
  switch (op) {
    case OpCode::Or: return "or";
    case OpCode::Xor: return "xor";
    case OpCode::And: return "and";
    case OpCode::Not: return "not";
    case OpCode::Eq: return "=";
    case OpCode::Ne: return "<>";
    case OpCode::Lt: return "<";
    case OpCode::Gt: return ">";
    case OpCode::Le: return "<=";
    case OpCode::Ge: return ">=";
    case OpCode::Concat: return "&";
    case OpCode::Add: return "+";
    case OpCode::Sub: return "-";
    case OpCode::Mul: return "*";
    case OpCode::Div: return "/";
    case OpCode::IntDiv: return "\\";
    case OpCode::Mod: return "mod";
    case OpCode::Pow: return "^";
  }
  return "";
}

// Definitions are few; the first one of a name wins.
int ParsedProgram::findProc(std::string_view name) const {
  // Only the key is folded, so stored names must already be lower-case: " Foo " finds "foo", but
  // an entry kept as "Foo" would never match.
  std::string key = toLower(trimSpaces(name));
  for (size_t i = 0; i < procs.size(); ++i)
    if (procs[i].name == key) return static_cast<int>(i);
  // Index 0 is a valid procedure, so callers must test for >= 0 rather than for non-zero.
  return -1;
}

// Same search as findProc over a separate list, so a type and a procedure may share a name; the
// index is a position in types, and reordering that vector would make it stale.
int ParsedProgram::findType(std::string_view name) const {
  std::string key = toLower(trimSpaces(name));
  for (size_t i = 0; i < types.size(); ++i)
    if (types[i].name == key) return static_cast<int>(i);
  return -1;
}

}  // namespace tarvik
