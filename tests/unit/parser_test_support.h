#pragma once
// Shared helpers for the parser tests: parse source text and show trees compactly.
#include <string>
#include <string_view>
#include <vector>

#include "devices/recording_console.h"
#include "numeric/convert.h"
#include "lexer/token.h"
#include "parser/ast.h"
#include "parser/parser.h"

namespace tarvik::testing {

// An expression tree as a prefix form: (+ 1 (* 2 3)), calls as name[a,b],
// strings quoted, booleans #t/#f, rationals 3/4r, imaginaries 2i, "_" for empty.
inline std::string render(const ExprNode* n) {
  if (n == nullptr) return "_";
  switch (n->kind) {
    case ExprKind::Number: return numberToText(n->number);
    case ExprKind::String: return "\"" + n->text + "\"";
    case ExprKind::Variable: return n->text;
    case ExprKind::Boolean: return n->number != 0 ? "#t" : "#f";
    case ExprKind::Imaginary: return numberToText(n->number) + "i";
    case ExprKind::Rational:
      return std::to_string(n->ratNum) + "/" + std::to_string(n->ratDen) + "r";
    case ExprKind::Operator:
      if (n->op == OpCode::Not) return "(not " + render(n->right.get()) + ")";
      return std::string("(") + opName(n->op) + " " + render(n->left.get()) + " " +
             render(n->right.get()) + ")";
    case ExprKind::Call: {
      std::string s = n->text + "[";
      for (size_t i = 0; i < n->args.size(); ++i) s += (i ? "," : "") + render(n->args[i].get());
      return s + "]";
    }
  }
  return "?";
}

// A whole program parse with its console output.
struct ProgramParse {
  RecordingConsole console;
  ParsedProgram program;
  const std::string& output() const { return console.output; }
  int64_t errors() const { return program.syntaxErrors; }
  const std::vector<StmtPtr>& stmts() const { return program.main.stmts; }
};

inline std::unique_ptr<ProgramParse> parseSource(std::string_view source) {
  auto result = std::make_unique<ProgramParse>();
  TokenList tokens = tokenize(source);
  result->program = parseProgram(tokens, result->console);
  return result;
}

template <typename T>
const T& as(const StmtPtr& stmt) {
  return static_cast<const T&>(*stmt);
}

}  // namespace tarvik::testing
