// Recursive descent over the precedence levels, loosest first:
// OR, XOR, AND, NOT, comparison, "&", "+"/"-", "*"/"/"/"\"/MOD, sign and power, primary.
#include <string>

#include "numeric/convert.h"
#include "numeric/rational.h"
#include "parser/parser.h"
#include "parser/parser_internal.h"

namespace tarvik {

namespace {

// Counts one level of recursion for as long as it lives.
class DepthGuard {
 public:
  // A constructor that throws gets no destructor call, so the level is taken back by hand before
  // giving up. Each recursive path here passes a guard: parentheses and call arguments through
  // parseOr, and signs, exponents and NOT through their own.
  explicit DepthGuard(Parser& p) : p_(p) {
    if (++p_.expressionDepth > kMaxExpressionDepth) {
      --p_.expressionDepth;
      abandonTooDeep(p_, "Expression too deeply nested");
    }
  }
  ~DepthGuard() { --p_.expressionDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  Parser& p_;
};

ExprPtr makeNode(ExprKind kind) {
  auto node = std::make_unique<ExprNode>();
  node->kind = kind;
  return node;
}

ExprPtr makeNumber(double value) {
  auto node = makeNode(ExprKind::Number);
  node->number = value;
  return node;
}

// The count runs over the whole outermost expression, including its parentheses and arguments,
// until parseExpression resets it. Operands may be null: NOT has no left side, and parsePrimary
// gives null after an error.
ExprPtr makeOperator(Parser& p, OpCode op, ExprPtr left, ExprPtr right) {
  // A long chain builds a deep tree even without parentheses.
  if (++p.expressionOperators > kMaxExpressionOperators)
    abandonTooDeep(p, "Expression too long");
  auto node = makeNode(ExprKind::Operator);
  node->op = op;
  node->left = std::move(left);
  node->right = std::move(right);
  return node;
}

ExprPtr parseOr(Parser& p);
ExprPtr parseUnary(Parser& p);

// The last letter picks the kind: `r` a fraction, `i` or `j` an imaginary number, anything else a
// plain one. Lower-casing first lets `3/4R` and `2E5` take the same path.
ExprPtr parseNumberLiteral(const std::string& written) {
  std::string text = toLower(written);
  // back() must not be called on an empty string; the '\0' stands in and matches no suffix.
  char last = text.empty() ? '\0' : text.back();
  if (last == 'r') {
    std::string rest = text.substr(0, text.size() - 1);
    size_t slash = rest.find('/');
    RationalResult r;
    if (slash != std::string::npos) {
      // `3/4r` is split at the slash into "3" and "4".
      r = RationalFromTexts(rest.substr(0, slash), rest.substr(slash + 1));
    } else if (rest.find('.') == std::string::npos && rest.find('e') == std::string::npos) {
      // A whole number goes in as text over "1", so `5r` becomes 5/1 without passing through a
      // double.
      r = RationalFromTexts(rest, "1");
    } else if (double value = textToNumber(rest); value != 0) {
      // With a point or an exponent the fraction is made from the double, so `0.5r` starts from
      // the value 0.5.
      r = RationalFromDouble(value);
    }
    // A literal too large for a fraction is the plain number it names.
    if (!r.exact) return makeNumber(r.value);
    auto node = makeNode(ExprKind::Rational);
    node->ratNum = r.fraction.num;
    node->ratDen = r.fraction.den;
    return node;
  }
  if (last == 'i' || last == 'j') {
    auto node = makeNode(ExprKind::Imaginary);
    node->number = textToNumber(std::string_view(text).substr(0, text.size() - 1));
    return node;
  }
  return makeNumber(textToNumber(text));
}

// After "name(": the arguments, the ")" and an optional ".field".
ExprPtr parseCallRest(Parser& p, std::string_view name) {
  // Array elements and function calls look alike here, and both become a Call node. The name is
  // lower-cased, unlike that of a plain variable, which keeps its spelling.
  auto node = makeNode(ExprKind::Call);
  node->text = toLower(name);
  if (!p.acceptKind(TokenKind::RParen)) {
    while (true) {
      p.acceptKind(TokenKind::Hash);  // channel arguments may be written with "#"
      const Token& t = p.peek();
      // Three tokens decide this: a name, "(" and ")". The argument becomes a String node holding
      // the name as written, not a Call.
      if (t.kind == TokenKind::Identifier && p.peek(1).kind == TokenKind::LParen &&
          p.peek(2).kind == TokenKind::RParen) {
        // An array passed by name.
        if (node->args.size() < 16) {
          auto arg = makeNode(ExprKind::String);
          arg->text = t.text;
          node->args.push_back(std::move(arg));
        }
        // Steps over the name and both parentheses, even when the list is already full and the
        // argument is dropped.
        p.position += 3;
      } else if (node->args.size() < 16) {
        node->args.push_back(parseOr(p));
      } else {
        // With 16 arguments stored, a further ordinary one is not read, so the expect below meets
        // it in the place of the ")".
        break;
      }
      if (!p.acceptKind(TokenKind::Comma)) break;
    }
    p.expect(TokenKind::RParen);
  }
  if (p.isOperator(".")) {
    p.advance();
    if (p.peek().kind == TokenKind::Identifier) {
      // The field is joined to the name: `Grid(3).Size` gives a Call to "grid.size" with the one
      // argument 3.
      node->text += "." + toLower(p.peek().text);
      p.advance();
    } else {
      p.message("Expected field name after array element");
    }
  }
  return node;
}

// Reads one operand. Null means that a message has already been given; callers put it into the
// tree as it is and go on.
ExprPtr parsePrimary(Parser& p) {
  const Token& t = p.peek();
  switch (t.kind) {
    case TokenKind::Number: {
      p.advance();
      return parseNumberLiteral(std::string(t.text));
    }
    case TokenKind::String: {
      p.advance();
      auto node = makeNode(ExprKind::String);
      node->text = t.text;
      return node;
    }
    case TokenKind::LParen: {
      p.advance();
      ExprPtr inner = parseOr(p);
      p.expect(TokenKind::RParen);
      // Parentheses leave no node of their own; the grouping lives in the shape of the tree alone.
      return inner;
    }
    case TokenKind::Identifier: {
      p.advance();
      std::string_view name = t.text;
      // Tested before "(" and ".", so neither word can name a variable, an array or a function in
      // an expression.
      if (isWord(t, "true") || isWord(t, "false")) {
        auto node = makeNode(ExprKind::Boolean);
        node->number = isWord(t, "true") ? 1 : 0;
        return node;
      }
      if (p.acceptKind(TokenKind::LParen)) return parseCallRest(p, name);
      if (p.isOperator(".")) {
        p.advance();
        if (p.peek().kind != TokenKind::Identifier) {
          p.message("Expected field name after '.'");
          return nullptr;
        }
        auto node = makeNode(ExprKind::Variable);
        // Name and field are stored as one variable name: `pos.x` gives the text "pos.x", in the
        // case it was written.
        node->text = std::string(name) + "." + std::string(p.peek().text);
        p.advance();
        return node;
      }
      auto node = makeNode(ExprKind::Variable);
      node->text = name;
      return node;
    }
    default:
      p.message("Unexpected token in expression: '" + std::string(t.text) + "'");
      p.countError();
      // Stepping over the token keeps a caller that carries on from meeting it again.
      p.advance();
      return nullptr;
  }
}

// Sign and power: a sign applies to everything after it, so -2^2 is -(2^2);
// the exponent is read at this level again, so 2^-1 parses and 2^3^2 is 2^(3^2).
ExprPtr parseUnary(Parser& p) {
  if (p.isOperator("+") || p.isOperator("-")) {
    // Read before advance, after which peek shows the next token.
    bool negate = p.peek().text == "-";
    p.advance();
    DepthGuard guard(p);
    ExprPtr operand = parseUnary(p);
    if (!negate) return operand;
    // There is no negation operator: -3 is stored as 0 - 3. A leading plus leaves no node at all.
    return makeOperator(p, OpCode::Sub, makeNumber(0), std::move(operand));
  }
  ExprPtr base = parsePrimary(p);
  if (p.isOperator("^") || p.isOperator("**")) {
    p.advance();
    // The exponent recurses without passing parseOr, so a chain such as 2^2^2 needs its own guard.
    DepthGuard guard(p);
    ExprPtr exponent = parseUnary(p);
    return makeOperator(p, OpCode::Pow, std::move(base), std::move(exponent));
  }
  return base;
}

// Sets `op` only when it returns true. Callers leave `op` uninitialized and may read it only then.
bool multiplicativeOperator(const Token& t, OpCode& op) {
  if (t.kind == TokenKind::Operator) {
    if (t.text == "*") op = OpCode::Mul;
    else if (t.text == "/") op = OpCode::Div;
    else if (t.text == "\\") op = OpCode::IntDiv;
    else if (t.text == "%") op = OpCode::Mod;
    else return false;
    return true;
  }
  if (isWord(t, "mod")) op = OpCode::Mod;
  else if (isWord(t, "div")) op = OpCode::IntDiv;
  else return false;
  return true;
}

// The loop groups from the left: 8/4/2 is (8/4)/2, which is 1. Each operand is read by parseUnary,
// so 2*-3 needs no parentheses.
ExprPtr parseMultiplicative(Parser& p) {
  ExprPtr left = parseUnary(p);
  OpCode op;
  while (multiplicativeOperator(p.peek(), op)) {
    p.advance();
    ExprPtr right = parseUnary(p);
    left = makeOperator(p, op, std::move(left), std::move(right));
  }
  return left;
}

// Groups from the left as well: 10-4-3 is (10-4)-3, which is 3, not 9.
ExprPtr parseAdditive(Parser& p) {
  ExprPtr left = parseMultiplicative(p);
  while (p.isOperator("+") || p.isOperator("-")) {
    OpCode op = p.peek().text == "+" ? OpCode::Add : OpCode::Sub;
    p.advance();
    ExprPtr right = parseMultiplicative(p);
    left = makeOperator(p, op, std::move(left), std::move(right));
  }
  return left;
}

// "&" binds more loosely than "+", so 1+2&3 joins the sum 3 with 3.
ExprPtr parseConcat(Parser& p) {
  ExprPtr left = parseAdditive(p);
  while (p.isOperator("&")) {
    p.advance();
    ExprPtr right = parseAdditive(p);
    left = makeOperator(p, OpCode::Concat, std::move(left), std::move(right));
  }
  return left;
}

// "=" has a token kind of its own, apart from the other operators, so it is tested first. As in
// multiplicativeOperator, `op` is set only on true.
bool comparisonOperator(const Token& t, OpCode& op) {
  if (t.kind == TokenKind::Equals) {
    op = OpCode::Eq;
    return true;
  }
  if (t.kind != TokenKind::Operator) return false;
  if (t.text == "<>") op = OpCode::Ne;
  else if (t.text == "<") op = OpCode::Lt;
  else if (t.text == ">") op = OpCode::Gt;
  else if (t.text == "<=") op = OpCode::Le;
  else if (t.text == ">=") op = OpCode::Ge;
  else return false;
  return true;
}

// At most one comparison: a < b < c stops after a < b.
ExprPtr parseComparison(Parser& p) {
  ExprPtr left = parseConcat(p);
  OpCode op;
  if (!comparisonOperator(p.peek(), op)) return left;
  p.advance();
  if (op == OpCode::Eq) p.acceptKind(TokenKind::Equals);  // "==" reads as "="
  ExprPtr right = parseConcat(p);
  return makeOperator(p, op, std::move(left), std::move(right));
}

// NOT stands above comparison, so `not a = b` negates the whole of a = b. It calls itself for `not
// not a`, hence the guard.
ExprPtr parseNot(Parser& p) {
  if (!p.acceptWord("not")) return parseComparison(p);
  DepthGuard guard(p);
  ExprPtr operand = parseNot(p);
  // The single operand goes on the right and the left stays null; code that walks the tree must
  // allow for that.
  return makeOperator(p, OpCode::Not, nullptr, std::move(operand));
}

// Operands come from parseNot, so `a and not b` works. AND binds tighter than XOR and OR: `a or b
// and c` is a or (b and c).
ExprPtr parseAnd(Parser& p) {
  ExprPtr left = parseNot(p);
  while (p.acceptWord("and")) {
    ExprPtr right = parseNot(p);
    left = makeOperator(p, OpCode::And, std::move(left), std::move(right));
  }
  return left;
}

ExprPtr parseXor(Parser& p) {
  ExprPtr left = parseAnd(p);
  while (p.acceptWord("xor")) {
    ExprPtr right = parseAnd(p);
    left = makeOperator(p, OpCode::Xor, std::move(left), std::move(right));
  }
  return left;
}

// The entry point for a whole expression and for each parenthesis and ordinary call argument, so
// each of these costs one level of depth.
ExprPtr parseOr(Parser& p) {
  DepthGuard guard(p);
  ExprPtr left = parseXor(p);
  while (p.acceptWord("or")) {
    ExprPtr right = parseXor(p);
    left = makeOperator(p, OpCode::Or, std::move(left), std::move(right));
  }
  return left;
}

}  // namespace

ExprPtr parseExpression(Parser& p) {
  // A depth above zero means this call comes from inside another expression. It keeps that
  // expression's operator count and leaves an overflow to the outermost caller.
  if (p.expressionDepth > 0) return parseOr(p);
  p.expressionOperators = 0;
  if (p.statementDepth > 0) return parseOr(p);  // parseStatement catches a nesting overflow
  try {
    return parseOr(p);
  } catch (const NestingTooDeep&) {
    // Outside a statement nobody further up is known to catch the overflow, so it ends here as
    // null. The guards have already brought the depth back to zero.
    return nullptr;
  }
}

}  // namespace tarvik
