// Statement forms that declare, assign, call, work on collections and handle DATA.
#include <memory>

#include "parser/parser.h"
#include "parser/parser_internal.h"

namespace tarvik {

namespace {

// Parses the statements that declare names, assign to parts of strings, work on arrays and
// dictionaries, and handle DATA. parseDeclarationForm chooses the function by lower-case keyword;
// it starts on that keyword, reads names and operands in order and returns a node. DATA is the
// exception: its values go into p.out, and the statement left behind does nothing. DIM also looks
// up record types in p.out, so its result depends on the types known by then. Where a function
// reports an error through p.message, it returns null.
bool atIdentifier(Parser& p) { return p.peek().kind == TokenKind::Identifier; }

// "name(" ... ")" subscripts shared by several forms: one or two expressions.
void parseSubscripts(Parser& p, ExprPtr& index1, ExprPtr& index2) {
  index1 = parseExpression(p);
  if (p.acceptKind(TokenKind::Comma)) index2 = parseExpression(p);
  p.expect(TokenKind::RParen);
}

// Empty parentheses allowed after an array name.
void skipEmptyParens(Parser& p) {
  if (p.acceptKind(TokenKind::LParen)) p.expect(TokenKind::RParen);
}

StmtPtr parseLocal(Parser& p) {
  p.advance();
  auto stmt = std::make_unique<LocalStmt>();
  do {
    if (!atIdentifier(p)) {
      p.message("Expected variable name after LOCAL");
      return nullptr;
    }
    if (stmt->names.size() < 32) stmt->names.push_back(NameRef{std::string(p.peek().text)});
    p.advance();
    // The type word after AS is passed over and not stored, so "LOCAL a AS INTEGER, b" yields the
    // names a and b.
    if (p.acceptWord("as")) p.advance();
  } while (p.acceptKind(TokenKind::Comma));
  return stmt;
}

// Values are collected while parsing, in source order, not when the program reaches the line. The
// Nop that comes back just fills the statement's place.
StmtPtr parseData(Parser& p) {
  p.advance();
  do {
    // dataLines and dataExprs run in parallel: entry i of one gives the line of entry i of the
    // other, so both must grow together. The line is read first because parseExpression moves on.
    p.out.dataLines.push_back(p.peek().line);
    p.out.dataExprs.push_back(parseExpression(p));
  } while (p.acceptKind(TokenKind::Comma));
  return std::make_unique<SimpleStmt>(StmtKind::Nop);
}

StmtPtr parseRead(Parser& p) {
  p.advance();
  auto stmt = std::make_unique<ReadStmt>();
  do {
    if (!atIdentifier(p)) {
      p.message("Expected variable in READ");
      return nullptr;
    }
    ReadTarget target;
    target.name.name = p.peek().text;
    p.advance();
    if (p.acceptKind(TokenKind::LParen)) parseSubscripts(p, target.index1, target.index2);
    if (p.isOperator(".")) {
      p.advance();
      if (!atIdentifier(p)) {
        p.message("Expected field name after '.' in READ");
        return nullptr;
      }
      // A record field is joined to the variable's name with a dot and the subscripts stay
      // separate: READ pt(3).x gives the name "pt.x" with index1 holding 3.
      target.name.name += ".";
      target.name.name += p.peek().text;
      p.advance();
    }
    if (stmt->targets.size() < 32) stmt->targets.push_back(std::move(target));
  } while (p.acceptKind(TokenKind::Comma));
  return stmt;
}

// The label is optional and may be a name or a number; it is stored in lower case. Without one,
// label keeps its default.
StmtPtr parseRestore(Parser& p) {
  p.advance();
  auto stmt = std::make_unique<RestoreStmt>();
  const Token& t = p.peek();
  if (t.kind == TokenKind::Identifier || t.kind == TokenKind::Number) {
    stmt->label = toLower(t.text);
    p.advance();
  }
  return stmt;
}

// One dimension: "high" or "low TO high".
void parseBounds(Parser& p, ExprPtr& low, ExprPtr& high) {
  // Whether the first expression is the low or the high bound is known only once TO has been
  // looked for. "10" fills high and leaves low unset, while "5 TO 10" fills both.
  ExprPtr first = parseExpression(p);
  if (p.acceptWord("to")) {
    low = std::move(first);
    high = parseExpression(p);
  } else {
    high = std::move(first);
  }
}

StmtPtr parseDim(Parser& p) {
  p.advance();
  // The word after the name separates the two kinds of DIM: AS right behind it means a scalar, and
  // an array has its parentheses there.
  if (atIdentifier(p) && isWord(p.peek(1), "as")) {
    // One typed scalar: DIM name AS type.
    auto stmt = std::make_unique<DimAsStmt>();
    stmt->target.name = p.peek().text;
    stmt->typeName = toLower(p.peek(2).text);
    // A type name that p.out does not know is marked as primitive, so a record type has to be
    // registered before the DIM that uses it.
    stmt->isPrimitive = p.out.findType(stmt->typeName) < 0;
    p.position += 3;
    return stmt;
  }
  auto stmt = std::make_unique<DimStmt>();
  do {
    // Tested before the next declaration is read, so 16 arrays pass and the seventeenth is
    // reported.
    if (stmt->decls.size() == 16) {
      p.message("Too many arrays in one DIM statement (at most 16)");
      return nullptr;
    }
    if (!atIdentifier(p)) {
      p.message("Expected array name after DIM");
      return nullptr;
    }
    ArrayDecl decl;
    decl.name.name = p.peek().text;
    p.advance();
    p.expect(TokenKind::LParen);
    // Empty parentheses are accepted and leave all bounds unset.
    if (!p.acceptKind(TokenKind::RParen)) {
      parseBounds(p, decl.low1, decl.high1);
      if (p.acceptKind(TokenKind::Comma)) parseBounds(p, decl.low2, decl.high2);
      p.expect(TokenKind::RParen);
    }
    if (p.acceptWord("as")) {
      std::string typeWord = toLower(p.peek().text);
      p.advance();
      // Unlike the scalar form, an array with AS has to name a registered record type; any other
      // word is an error.
      if (p.out.findType(typeWord) < 0) {
        p.message("Unknown TYPE in DIM: " + typeWord);
        return nullptr;
      }
      // An array of records: the whole statement becomes this one declaration.
      auto typed = std::make_unique<DimAsStmt>();
      typed->target = decl.name;
      typed->typeName = typeWord;
      typed->isArray = true;
      typed->low1 = std::move(decl.low1);
      typed->high1 = std::move(decl.high1);
      return typed;
    }
    if (p.acceptKind(TokenKind::Equals)) {
      // high2 shows whether there is a second dimension, as parseBounds fills the high bound with
      // or without TO.
      if (decl.high2) {
        p.message("Initializer list {...} only supported for 1D arrays");
        return nullptr;
      }
      if (!p.acceptKind(TokenKind::LBrace)) {
        p.message("Expected '{' after '=' in DIM");
        return nullptr;
      }
      // Set apart from initValues because "{}" is allowed and leaves that vector empty. "DIM a(2)
      // = {1, 2, 3}" stores the bound 2 and three values; the count is not compared with the
      // bounds here.
      decl.hasInitList = true;
      if (!p.acceptKind(TokenKind::RBrace)) {
        do {
          if (decl.initValues.size() == 128) {
            p.message("Too many initial values in DIM (at most 128)");
            return nullptr;
          }
          decl.initValues.push_back(parseExpression(p));
        } while (p.acceptKind(TokenKind::Comma));
        p.expect(TokenKind::RBrace);
      }
    }
    stmt->decls.push_back(std::move(decl));
  } while (p.acceptKind(TokenKind::Comma));
  return stmt;
}

// PRESERVE is optional and sets a flag when present. The sizes are plain expressions read by
// parseSubscripts, so the TO form of DIM does not apply.
StmtPtr parseRedim(Parser& p) {
  p.advance();
  auto stmt = std::make_unique<RedimStmt>();
  stmt->preserve = p.acceptWord("preserve");
  if (!atIdentifier(p)) {
    p.message("Expected array name after REDIM");
    return nullptr;
  }
  stmt->array.name = p.peek().text;
  p.advance();
  p.expect(TokenKind::LParen);
  parseSubscripts(p, stmt->size1, stmt->size2);
  return stmt;
}

// A name may stand alone or with empty parentheses; both give the same entry.
StmtPtr parseErase(Parser& p) {
  p.advance();
  auto stmt = std::make_unique<EraseStmt>();
  do {
    if (stmt->names.size() == 16) {
      p.message("Too many names in one ERASE statement (at most 16)");
      return nullptr;
    }
    if (!atIdentifier(p)) {
      p.message("Expected array name after ERASE");
      return nullptr;
    }
    stmt->names.push_back(NameRef{std::string(p.peek().text)});
    p.advance();
    skipEmptyParens(p);
  } while (p.acceptKind(TokenKind::Comma));
  return stmt;
}

// One SWAP operand: a name, a whole array "name()" or an element "name(i)".
void parseSwapOperand(Parser& p, NameRef& name, ExprPtr& index) {
  name.name = p.peek().text;
  p.advance();
  if (p.acceptKind(TokenKind::LParen) && !p.acceptKind(TokenKind::RParen)) {
    index = parseExpression(p);
    p.expect(TokenKind::RParen);
  }
}

StmtPtr parseSwap(Parser& p) {
  p.advance();
  auto stmt = std::make_unique<SwapStmt>();
  if (!atIdentifier(p)) {
    p.message("Expected first variable/array in SWAP");
    return nullptr;
  }
  parseSwapOperand(p, stmt->first, stmt->firstIndex);
  if (!p.acceptKind(TokenKind::Comma)) {
    p.message("Expected comma in SWAP");
    return nullptr;
  }
  if (!atIdentifier(p)) {
    p.message("Expected second variable/array in SWAP");
    return nullptr;
  }
  parseSwapOperand(p, stmt->second, stmt->secondIndex);
  return stmt;
}

// The parentheses are read before the amount, so in "INC a(1, 2), 5" the first comma separates
// subscripts and the second introduces the 5. Without an amount the field stays unset.
StmtPtr parseIncDec(Parser& p, bool isDec) {
  p.advance();
  if (!atIdentifier(p)) {
    p.message("Expected variable after INC/DEC");
    return nullptr;
  }
  auto stmt = std::make_unique<IncDecStmt>();
  stmt->isDec = isDec;
  stmt->target.name = p.peek().text;
  p.advance();
  if (p.acceptKind(TokenKind::LParen)) parseSubscripts(p, stmt->index1, stmt->index2);
  if (p.acceptKind(TokenKind::Comma)) stmt->amount = parseExpression(p);
  return stmt;
}

// One node serves all array statements; op tells them apart and decides which arguments are
// filled. PUSH and APPEND are the same operation. The last branch takes any remaining keyword as
// REVERSE, so a new keyword needs its own branch before it.
StmtPtr parseArrayOp(Parser& p, const std::string& keyword) {
  p.advance();
  if (!atIdentifier(p)) {
    p.message("Expected array name");
    return nullptr;
  }
  auto stmt = std::make_unique<ArrayOpStmt>();
  stmt->array.name = p.peek().text;
  p.advance();
  skipEmptyParens(p);
  if (keyword == "push" || keyword == "append") {
    stmt->op = 0;
    p.expect(TokenKind::Comma);
    stmt->arg1 = parseExpression(p);
  } else if (keyword == "pop") {
    stmt->op = 1;
    // The variable that receives the popped value is optional; without it popTarget keeps its
    // default.
    if (p.acceptKind(TokenKind::Comma)) {
      stmt->popTarget.name = p.peek().text;
      p.advance();
    }
  } else if (keyword == "insert") {
    stmt->op = 2;
    p.expect(TokenKind::Comma);
    stmt->arg1 = parseExpression(p);
    p.expect(TokenKind::Comma);
    stmt->arg2 = parseExpression(p);
  } else if (keyword == "delete") {
    stmt->op = 3;
    p.expect(TokenKind::Comma);
    stmt->arg1 = parseExpression(p);
  } else if (keyword == "sort") {
    stmt->op = 4;
    // A range needs both ends, and a third argument may follow. "SORT a(), 2, 8" sets hasRange
    // with arg1 2 and arg2 8, and leaves arg3 unset.
    if (p.acceptKind(TokenKind::Comma)) {
      stmt->hasRange = true;
      stmt->arg1 = parseExpression(p);
      p.expect(TokenKind::Comma);
      stmt->arg2 = parseExpression(p);
      if (p.acceptKind(TokenKind::Comma)) stmt->arg3 = parseExpression(p);
    }
  } else {
    stmt->op = 5;  // REVERSE
  }
  return stmt;
}

// SPLIT dest(), source, delimiter   or   SPLIT source, delimiter, dest
StmtPtr parseSplit(Parser& p) {
  p.advance();
  auto stmt = std::make_unique<SplitStmt>();
  // Both forms can begin with an identifier, so three tokens are examined before anything is
  // consumed. Just a name with empty parentheses selects the form with the destination first:
  // "SPLIT w$(), t$, d$" matches, while "SPLIT t$, d$, w$" goes on below.
  if (atIdentifier(p) && p.peek(1).kind == TokenKind::LParen &&
      p.peek(2).kind == TokenKind::RParen) {
    stmt->array.name = p.peek().text;
    p.position += 3;
    p.expect(TokenKind::Comma);
    stmt->source = parseExpression(p);
    p.expect(TokenKind::Comma);
    stmt->delimiter = parseExpression(p);
    return stmt;
  }
  stmt->source = parseExpression(p);
  p.expect(TokenKind::Comma);
  stmt->delimiter = parseExpression(p);
  p.expect(TokenKind::Comma);
  if (!atIdentifier(p)) {
    p.message("Expected destination string array in SPLIT");
    return nullptr;
  }
  stmt->array.name = p.peek().text;
  p.advance();
  skipEmptyParens(p);
  return stmt;
}

StmtPtr parseDictOp(Parser& p, const std::string& keyword) {
  p.advance();
  auto stmt = std::make_unique<DictOpStmt>();
  // Name used in the message; KEYREMOVE is another word for DDEL and is reported as such.
  std::string shown = keyword == "keyremove" ? "DDEL" : toUpper(keyword);
  if (!atIdentifier(p)) {
    p.message("Expected dictionary name after " + shown);
    return nullptr;
  }
  stmt->dictName = p.peek().text;
  p.advance();
  // op selects the operation: 0 for DICT and 3 for DCLEAR need just the name, 1 takes key and
  // value, 2 takes a key, and 4 takes a destination array. The final branch assumes DKEYS, which
  // holds as long as the dispatcher passes no further keyword.
  if (keyword == "dict") {
    stmt->op = 0;
  } else if (keyword == "dset") {
    stmt->op = 1;
    p.expect(TokenKind::Comma);
    stmt->key = parseExpression(p);
    p.expect(TokenKind::Comma);
    stmt->value = parseExpression(p);
  } else if (keyword == "ddel" || keyword == "keyremove") {
    stmt->op = 2;
    p.expect(TokenKind::Comma);
    stmt->key = parseExpression(p);
  } else if (keyword == "dclear") {
    stmt->op = 3;
  } else {
    stmt->op = 4;  // DKEYS
    p.expect(TokenKind::Comma);
    if (!atIdentifier(p)) {
      p.message("Expected destination string array in DKEYS");
      return nullptr;
    }
    stmt->dest.name = p.peek().text;
    p.advance();
    skipEmptyParens(p);
  }
  return stmt;
}

// LEFT$(s, n) = v, MID$(s, start[, length]) = v, RIGHT$(s, n) = v
StmtPtr parseMidAssign(Parser& p, const std::string& keyword) {
  std::string shown = toUpper(keyword);
  if (p.peek(2).kind != TokenKind::Identifier) {
    p.message("Expected string variable in " + shown + " assignment");
    return nullptr;
  }
  auto stmt = std::make_unique<MidAssignStmt>();
  stmt->which = keyword == "left$" ? 1 : keyword == "mid$" ? 2 : 3;
  stmt->target.name = p.peek(2).text;
  p.position += 3;
  p.expect(TokenKind::Comma);
  stmt->arg1 = parseExpression(p);
  // A third argument belongs to MID$ alone; if it is left out, arg2 stays unset.
  if (stmt->which == 2 && p.acceptKind(TokenKind::Comma)) stmt->arg2 = parseExpression(p);
  p.expect(TokenKind::RParen);
  if (!p.acceptKind(TokenKind::Equals)) {
    p.message("Expected '=' after " + shown + "(...)");
    return nullptr;
  }
  stmt->value = parseExpression(p);
  return stmt;
}

}  // namespace

// Follows the same contract as parseControlForm: handled is false, with the position unmoved, if
// no form here fits. With handled true, a null result comes from the chosen form.
StmtPtr parseDeclarationForm(Parser& p, const std::string& keyword, bool& handled) {
  handled = true;
  const std::string& k = keyword;
  if (k == "type") return parseTypeBlock(p);
  if (k == "sub" || k == "function") return parseProcedureDefinition(p, k == "function");
  if (k == "local") return parseLocal(p);
  if (k == "data") return parseData(p);
  if (k == "read") return parseRead(p);
  if (k == "restore") return parseRestore(p);
  if (k == "dim") return parseDim(p);
  if (k == "redim") return parseRedim(p);
  if (k == "erase") return parseErase(p);
  if (k == "swap") return parseSwap(p);
  if (k == "inc" || k == "dec") return parseIncDec(p, k == "dec");
  if (k == "split") return parseSplit(p);
  if (k == "dict" || k == "dset" || k == "ddel" || k == "keyremove" || k == "dclear" ||
      k == "dkeys")
    return parseDictOp(p, k);
  // The parenthesis is part of the test, so one of these words without it is left unhandled
  // instead of being read as an assignment.
  if ((k == "left$" || k == "mid$" || k == "right$") && p.peek(1).kind == TokenKind::LParen)
    return parseMidAssign(p, k);
  if (k == "push" || k == "append" || k == "pop" || k == "insert" || k == "delete" ||
      k == "sort" || k == "reverse")
    return parseArrayOp(p, k);
  handled = false;
  return nullptr;
}

}  // namespace tarvik
