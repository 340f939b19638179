// Statement forms for control flow, console and file input/output, and commands.
#include <memory>

#include "parser/parser.h"
#include "parser/parser_internal.h"

namespace tarvik {

namespace {

// Parses the statements that steer control flow, print and read, open and close files, and drive
// the console and sound. parseControlForm picks a function by its lower-case keyword; that
// function starts with p.position on the keyword, moves past its own words and operands, and
// returns the node it built. Operands come from parseExpression, and the statements after THEN or
// ELSE on the same line from parseStatement. Block forms are not nested here: IF, ELSE, END IF,
// FOR, NEXT, DO and LOOP come out as separate statements. Where a form reports an error through
// p.message, it returns null.
StmtPtr simple(Parser& p, StmtKind kind, int words = 1) {
  p.position += words;
  return std::make_unique<SimpleStmt>(kind);
}

// ---------------------------------------------------------------- output and input

StmtPtr parsePrint(Parser& p) {
  p.advance();
  auto stmt = std::make_unique<PrintStmt>();
  if (p.acceptKind(TokenKind::Hash)) {
    stmt->channel = parseExpression(p);
    p.expect(TokenKind::Comma);
  }
  if (p.acceptWord("using")) {
    stmt->usingFormat = parseExpression(p);
    p.expect(TokenKind::Semicolon);
  }
  // ELSE has to stop the item list as well as a statement end, so that a PRINT inside a one-line
  // IF leaves the ELSE for parseIf.
  while (!isWord(p.peek(), "else") && !p.atStatementEnd() && stmt->items.size() < 64) {
    const Token& t = p.peek();
    // TAB, SPC, SPACE and COLOR count as print controls just when a parenthesis follows; otherwise
    // the word is parsed as an ordinary expression.
    bool withParen = p.peek(1).kind == TokenKind::LParen;
    PrintItem item;
    bool hasItem = true;
    if (withParen && (isWord(t, "tab") || isWord(t, "spc") || isWord(t, "space"))) {
      (isWord(t, "tab") ? item.isTab : item.isSpc) = true;
      // Skips the word and its opening parenthesis, so the operand is parsed from the first token
      // inside.
      p.position += 2;
      item.value = parseExpression(p);
      p.expect(TokenKind::RParen);
    } else if (withParen && (isWord(t, "color") || isWord(t, "colour"))) {
      item.isColor = true;
      p.position += 2;
      item.value = parseExpression(p);
      if (p.acceptKind(TokenKind::Comma)) item.background = parseExpression(p);
      p.expect(TokenKind::RParen);
    } else if (t.kind != TokenKind::Comma && t.kind != TokenKind::Semicolon) {
      item.value = parseExpression(p);
    } else {
      // A separator with nothing before it adds no item, but it is still consumed below.
      hasItem = false;
    }
    if (hasItem) stmt->items.push_back(std::move(item));

    uint8_t separator = 0;
    if (p.acceptKind(TokenKind::Semicolon)) separator = 1;
    else if (p.acceptKind(TokenKind::Comma)) separator = 2;
    if (separator == 0) {
      // An item with no separator after it ends the list. "PRINT a; b" stores a with separator 1,
      // then reaches this point after b and clears the flag; "PRINT a;" leaves the loop at the
      // statement end with the flag still true.
      stmt->endsWithSeparator = false;
      break;
    }
    // The separator is kept on the item it follows. The test is needed because a list may open
    // with a separator, and back() must not be called on an empty vector.
    if (!stmt->items.empty()) stmt->items.back().separator = separator;
    stmt->endsWithSeparator = true;
  }
  return stmt;
}

// Reads INPUT and LINE INPUT in a fixed order: channel, a semicolon for noNewline, prompt, then
// variables. For example, INPUT "Age"; a, b stores the prompt, turns the question mark on and
// collects the names a and b.
StmtPtr parseInput(Parser& p, bool isLine) {
  p.advance();
  auto stmt = std::make_unique<InputStmt>();
  if (isLine) {
    if (!p.acceptWord("input")) {
      p.message("Expected INPUT after LINE");
      return nullptr;
    }
    stmt->isLineInput = true;
  }
  if (p.acceptKind(TokenKind::Hash)) {
    stmt->channel = parseExpression(p);
    p.expect(TokenKind::Comma);
    // Input from a channel starts with the question mark off; the default applies when there is
    // neither a channel nor a prompt.
    stmt->showQuestionMark = false;
  }
  if (p.acceptKind(TokenKind::Semicolon)) stmt->noNewline = true;
  if (p.peek().kind == TokenKind::String) {
    stmt->prompt = p.peek().text;
    p.advance();
    // The mark after the prompt is mandatory, and it decides the question mark: a comma turns it
    // off, a semicolon turns it on.
    if (p.acceptKind(TokenKind::Comma)) {
      stmt->showQuestionMark = false;
    } else if (p.acceptKind(TokenKind::Semicolon)) {
      stmt->showQuestionMark = true;
    } else {
      p.message("Expected ; or , after INPUT prompt");
      return nullptr;
    }
  }
  while (true) {
    if (p.peek().kind != TokenKind::Identifier) {
      p.message(stmt->channel      ? "Expected variable in INPUT #"
                : stmt->isLineInput ? "Expected string variable in LINE INPUT"
                                    : "Expected variable in INPUT");
      return nullptr;
    }
    if (stmt->names.size() < 32) stmt->names.push_back(NameRef{std::string(p.peek().text)});
    p.advance();
    bool more = p.acceptKind(TokenKind::Comma);
    if (!more || stmt->isLineInput) break;  // LINE INPUT takes one variable
  }
  return stmt;
}

// ---------------------------------------------------------------- jumps and commands

StmtPtr parseJump(Parser& p, StmtKind kind) {
  p.advance();
  const Token& t = p.peek();
  if (t.kind != TokenKind::Identifier && t.kind != TokenKind::Number) {
    p.message(kind == StmtKind::Goto ? "Expected label or line number after GOTO"
                                     : "Expected label or line number after GOSUB");
    return nullptr;
  }
  auto stmt = std::make_unique<GotoStmt>(kind);
  stmt->label = trimSpaces(t.text);
  p.advance();
  return stmt;
}

// RETURN, SYSTEM, SLEEP and ALERT; only ALERT always reads its operand.
StmtPtr parseOptionalArg(Parser& p, StmtKind kind, bool always) {
  p.advance();
  auto stmt = std::make_unique<ArgStmt>(kind);
  if (always || !p.atStatementEnd()) stmt->arg = parseExpression(p);
  return stmt;
}

// BREAK and CONTINUE take an optional level expression, so BREAK 2 fills levels while a bare BREAK
// leaves it unset.
StmtPtr parseLevels(Parser& p, StmtKind kind) {
  p.advance();
  auto stmt = std::make_unique<LevelStmt>(kind);
  if (!p.atStatementEnd()) stmt->levels = parseExpression(p);
  return stmt;
}

// Looks at the word after EXIT before moving, and skips both words together once the pair is
// recognised.
StmtPtr parseExit(Parser& p) {
  const Token& next = p.peek(1);
  if (isWord(next, "sub") || isWord(next, "function")) {
    auto stmt = std::make_unique<ExitProcStmt>();
    stmt->isFunction = isWord(next, "function");
    p.position += 2;
    return stmt;
  }
  if (isWord(next, "for") || isWord(next, "while") || isWord(next, "do")) {
    p.position += 2;
    // EXIT FOR, EXIT WHILE and EXIT DO share this node, which has no level expression and so
    // equals the one for a bare BREAK.
    return std::make_unique<LevelStmt>(StmtKind::Break);
  }
  return nullptr;
}

// ---------------------------------------------------------------- conditionals

// A word after THEN or ELSE that is a jump target rather than a statement.
bool isLabelWord(Parser& p, const Token& t) {
  return t.kind == TokenKind::Identifier && !isReserved(t.text) && p.out.findProc(t.text) < 0;
}

std::unique_ptr<StmtListStmt> parseStatementList(Parser& p) {
  auto list = std::make_unique<StmtListStmt>();
  // The line has to be read before the loop, because parseStatement moves the position forward.
  list->line = p.peek().line;
  // Runs at least once, then goes on as long as a colon follows. Null results from parseStatement
  // are not stored, so the list holds real nodes.
  do {
    StmtPtr stmt = parseStatement(p);
    if (stmt && list->statements.size() < 32) list->statements.push_back(std::move(stmt));
  } while (p.acceptKind(TokenKind::Colon));
  return list;
}

// Handles both the block IF and the one-line IF; what comes right after THEN decides which it is.
// Both share the condition, and the one-line form fills thenLabel or thenList and possibly
// elsePart.
StmtPtr parseIf(Parser& p) {
  p.advance();
  auto stmt = std::make_unique<IfStmt>();
  stmt->condition = parseExpression(p);
  if (!p.acceptWord("then")) {
    p.message("Expected THEN after IF");
    return nullptr;
  }
  const Token& t = p.peek();
  // THEN at the end of the line opens a block. The node then carries just the condition, and the
  // lines below, with their ELSE or END IF, are parsed as statements of their own.
  if (t.kind == TokenKind::Newline || t.kind == TokenKind::EndOfInput) return stmt;
  // A number after THEN is a jump target at once. A name needs a look at the next token too: in
  // "IF x THEN done" the statement ends after it, so it is a label, while in "IF x THEN done = 1"
  // the equals sign sends it to parseStatementList.
  if (t.kind == TokenKind::Number ||
      (isLabelWord(p, t) && (isStatementEnd(p.peek(1)) || isWord(p.peek(1), "else")))) {
    stmt->thenLabel = t.text;
    p.advance();
  } else {
    stmt->thenList = parseStatementList(p);
  }
  if (p.acceptWord("else")) {
    const Token& e = p.peek();
    if (e.kind == TokenKind::Number || (isLabelWord(p, e) && isStatementEnd(p.peek(1)))) {
      // The ELSE jump becomes a full Goto node because elsePart holds a statement, unlike
      // thenLabel, which holds text. The node is built directly here, so its line is copied from
      // the target token.
      auto jump = std::make_unique<GotoStmt>(StmtKind::Goto);
      jump->label = e.text;
      jump->line = e.line;
      p.advance();
      stmt->elsePart = std::move(jump);
    } else {
      stmt->elsePart = parseStatementList(p);
    }
  }
  return stmt;
}

// Stops right after THEN; unlike parseIf, it looks for neither a label nor statements on the same
// line.
StmtPtr parseElseIf(Parser& p) {
  p.advance();
  auto stmt = std::make_unique<ElseIfStmt>();
  stmt->condition = parseExpression(p);
  if (!p.acceptWord("then")) {
    p.message("Expected THEN after ELSEIF");
    return nullptr;
  }
  return stmt;
}

// Builds a list of tests. "CASE 1, 5 TO 9, IS > 20" gives three items: a plain one with low 1, one
// of form 1 with low 5 and high 9, and one of form 2 with relOp ">" and low 20. CASE ELSE sets
// isElse and has no items.
StmtPtr parseCase(Parser& p) {
  p.advance();
  auto stmt = std::make_unique<CaseStmt>();
  if (p.acceptWord("else")) {
    stmt->isElse = true;
    return stmt;
  }
  while (true) {
    CaseItem item;
    if (p.acceptWord("is")) {
      const Token& t = p.peek();
      // The equals sign has a token kind of its own, so it is tested apart from the other
      // relational operators, which are told apart by their text.
      if (t.kind == TokenKind::Equals) {
        item.relOp = "=";
      } else if (t.kind == TokenKind::Operator &&
                 (t.text == "<>" || t.text == "<" || t.text == ">" || t.text == "<=" ||
                  t.text == ">=")) {
        item.relOp = t.text;
      } else {
        p.message("Expected relational operator after CASE IS");
        return nullptr;
      }
      p.advance();
      item.form = 2;
      item.low = parseExpression(p);
    } else {
      item.low = parseExpression(p);
      if (p.acceptWord("to")) {
        item.form = 1;
        item.high = parseExpression(p);
      }
    }
    stmt->items.push_back(std::move(item));
    if (!p.acceptKind(TokenKind::Comma) || stmt->items.size() == 16) break;
  }
  return stmt;
}

// ---------------------------------------------------------------- loops

StmtPtr parseFor(Parser& p) {
  p.advance();
  if (p.peek().kind != TokenKind::Identifier) {
    p.message("Expected variable after FOR");
    return nullptr;
  }
  // Copies the name before moving on, since it is needed after the parser has passed it.
  std::string variable(p.peek().text);
  p.advance();
  if (p.acceptWord("in")) {
    if (p.peek().kind != TokenKind::Identifier) {
      p.message("Expected array name after IN");
      return nullptr;
    }
    auto stmt = std::make_unique<ForInStmt>();
    stmt->variable.name = variable;
    stmt->array.name = p.peek().text;
    p.advance();
    // Empty parentheses after the array name are optional and leave no trace in the node.
    if (p.acceptKind(TokenKind::LParen)) p.expect(TokenKind::RParen);
    return stmt;
  }
  auto stmt = std::make_unique<ForStmt>();
  stmt->variable.name = variable;
  p.expect(TokenKind::Equals);
  stmt->start = parseExpression(p);
  if (!p.acceptWord("to")) {
    p.message("Expected TO");
    return nullptr;
  }
  stmt->limit = parseExpression(p);
  if (p.acceptWord("step")) {
    stmt->step = parseExpression(p);
  } else {
    // Without STEP a literal 1 is built, so a ForStmt returned from here gets its step filled in
    // either way and later code needs no separate case for a missing STEP.
    stmt->step = std::make_unique<ExprNode>();
    stmt->step->kind = ExprKind::Number;
    stmt->step->number = 1;
  }
  return stmt;
}

// The name after NEXT is consumed but not stored, so NEXT and NEXT i give the same node. The
// reserved-word test keeps a following keyword from being taken for that name.
StmtPtr parseNext(Parser& p) {
  p.advance();
  const Token& t = p.peek();
  if (t.kind == TokenKind::Identifier && !isReserved(t.text)) p.advance();
  return std::make_unique<SimpleStmt>(StmtKind::Next);
}

// DO and LOOP: an optional WHILE or UNTIL condition.
template <typename T>
StmtPtr parseLoopEnd(Parser& p) {
  p.advance();
  auto stmt = std::make_unique<T>();
  if (p.acceptWord("while")) {
    stmt->condForm = 1;
    stmt->condition = parseExpression(p);
  } else if (p.acceptWord("until")) {
    stmt->condForm = 2;
    stmt->condition = parseExpression(p);
  }
  return stmt;
}

// ---------------------------------------------------------------- files

StmtPtr parseOpen(Parser& p) {
  p.advance();
  auto stmt = std::make_unique<OpenStmt>();
  stmt->fileName = parseExpression(p);
  if (!p.acceptWord("for")) {
    p.message("Expected FOR in OPEN statement");
    return nullptr;
  }
  // The mode is compared by its text in lower case, not by token kind, because words such as INPUT
  // and APPEND are statement keywords elsewhere.
  std::string mode = toLower(p.peek().text);
  if (mode != "input" && mode != "output" && mode != "append" && mode != "binary" &&
      mode != "random") {
    p.message("Expected INPUT, OUTPUT or APPEND after FOR");
    return nullptr;
  }
  stmt->mode = mode;
  p.advance();
  if (!p.acceptWord("as")) {
    p.message("Expected AS in OPEN statement");
    return nullptr;
  }
  // The number sign is optional: AS #1 and AS 1 yield the same channel expression.
  p.acceptKind(TokenKind::Hash);
  stmt->channel = parseExpression(p);
  return stmt;
}

StmtPtr parseClose(Parser& p) {
  p.advance();
  auto stmt = std::make_unique<CloseStmt>();
  // A bare CLOSE returns an empty channel list, which differs from naming a channel. The number
  // sign may be left out before any of them.
  if (!p.atStatementEnd()) {
    while (stmt->channels.size() < 16) {
      p.acceptKind(TokenKind::Hash);
      stmt->channels.push_back(parseExpression(p));
      if (!p.acceptKind(TokenKind::Comma)) break;
    }
  }
  return stmt;
}

// Three keywords share one node, told apart by op: 0 for SEEK, 1 for KILL, 2 for NAME. The last
// branch takes any other keyword as NAME, so a new keyword sent here needs its own branch. In NAME
// "a" AS "b", arg1 is "a" and arg2 is "b".
StmtPtr parseFileOp(Parser& p, const std::string& keyword) {
  p.advance();
  auto stmt = std::make_unique<TwoArgStmt>(StmtKind::FileOp);
  if (keyword == "seek") {
    stmt->op = 0;
    p.acceptKind(TokenKind::Hash);
    stmt->arg1 = parseExpression(p);
    p.expect(TokenKind::Comma);
    stmt->arg2 = parseExpression(p);
  } else if (keyword == "kill") {
    stmt->op = 1;
    stmt->arg1 = parseExpression(p);
  } else {
    stmt->op = 2;
    stmt->arg1 = parseExpression(p);
    if (!p.acceptWord("as")) {
      p.message("Expected AS in NAME statement");
      return nullptr;
    }
    stmt->arg2 = parseExpression(p);
  }
  return stmt;
}

// ---------------------------------------------------------------- console and sound

StmtPtr parseLocate(Parser& p) {
  p.advance();
  auto stmt = std::make_unique<TwoArgStmt>(StmtKind::Locate);
  // Remembers whether a parenthesis was opened, so that the closing one is demanded just in that
  // case.
  bool paren = p.acceptKind(TokenKind::LParen);
  stmt->arg1 = parseExpression(p);
  p.expect(TokenKind::Comma);
  stmt->arg2 = parseExpression(p);
  if (paren) p.expect(TokenKind::RParen);
  return stmt;
}

// COLOR, SOUND and PLAYSOUND: two operands, the second one optional unless required.
StmtPtr parseTwoArgs(Parser& p, StmtKind kind, bool secondRequired) {
  p.advance();
  auto stmt = std::make_unique<TwoArgStmt>(kind);
  stmt->arg1 = parseExpression(p);
  if (secondRequired) {
    p.expect(TokenKind::Comma);
    stmt->arg2 = parseExpression(p);
  } else if (p.acceptKind(TokenKind::Comma)) {
    stmt->arg2 = parseExpression(p);
  }
  return stmt;
}

// Relies on the dispatcher having matched both MAT and PRINT, as it skips two tokens without
// looking at them.
StmtPtr parseMatPrint(Parser& p) {
  p.position += 2;
  if (p.peek().kind != TokenKind::Identifier) {
    p.message("Expected matrix/array name after MAT PRINT");
    return nullptr;
  }
  auto stmt = std::make_unique<MatPrintStmt>();
  stmt->array.name = p.peek().text;
  p.advance();
  if (p.acceptKind(TokenKind::LParen)) p.expect(TokenKind::RParen);
  if (p.acceptKind(TokenKind::Comma)) stmt->format = parseExpression(p);
  return stmt;
}

}  // namespace

// Result and flag must be read together: handled false means the keyword is not a form of this
// group and p.position has not moved, whereas handled true with a null result means that the form
// was chosen but gave no node. The keyword must be in lower case, as it is compared with
// lower-case text.
StmtPtr parseControlForm(Parser& p, const std::string& keyword, bool& handled) {
  handled = true;
  const std::string& k = keyword;
  const Token& next = p.peek(1);
  if (k == "print") return parsePrint(p);
  if (k == "input" || k == "line") return parseInput(p, k == "line");
  if (k == "open") return parseOpen(p);
  if (k == "close") return parseClose(p);
  if (k == "seek" || k == "kill" || k == "name") return parseFileOp(p, k);
  if (k == "goto") return parseJump(p, StmtKind::Goto);
  if (k == "gosub") return parseJump(p, StmtKind::Gosub);
  if (k == "return") return parseOptionalArg(p, StmtKind::Return, false);
  if (k == "exit") return parseExit(p);
  if (k == "if") return parseIf(p);
  if (k == "elseif") return parseElseIf(p);
  if (k == "else") {
    p.advance();
    return std::make_unique<ElseStmt>();
  }
  if (k == "endif") return simple(p, StmtKind::EndIf);
  // The two-word forms END IF and END SELECT have to be tested before the plain END further down,
  // which would otherwise take them and leave the second word unread.
  if (k == "end" && isWord(next, "if")) return simple(p, StmtKind::EndIf, 2);
  // SELECT without CASE matches nothing here and falls through to the unhandled result, as does
  // MAT without PRINT.
  if (k == "select" && isWord(next, "case")) {
    p.position += 2;
    auto stmt = std::make_unique<SelectCaseStmt>();
    stmt->selector = parseExpression(p);
    return stmt;
  }
  if (k == "case") return parseCase(p);
  if (k == "endselect" || k == "endsel") return simple(p, StmtKind::EndSelect);
  if (k == "end" && isWord(next, "select")) return simple(p, StmtKind::EndSelect, 2);
  if (k == "for") return parseFor(p);
  if (k == "while") {
    p.advance();
    auto stmt = std::make_unique<WhileStmt>();
    stmt->condition = parseExpression(p);
    return stmt;
  }
  if (k == "wend") {
    p.advance();
    return std::make_unique<WendStmt>();
  }
  if (k == "do") return parseLoopEnd<DoStmt>(p);
  if (k == "loop") return parseLoopEnd<LoopStmt>(p);
  if (k == "break") return parseLevels(p, StmtKind::Break);
  if (k == "continue" || k == "cycle") return parseLevels(p, StmtKind::Continue);
  if (k == "mat" && isWord(next, "print")) return parseMatPrint(p);
  if (k == "cls") return simple(p, StmtKind::Cls);
  if (k == "clear") return simple(p, StmtKind::Clear);
  if (k == "inverse") return simple(p, StmtKind::Inverse);
  if (k == "normal") return simple(p, StmtKind::Normal);
  if (k == "beep" || k == "bell") return simple(p, StmtKind::Beep);
  if (k == "stop") return simple(p, StmtKind::Stop);
  if (k == "end") return simple(p, StmtKind::End);
  if (k == "nop") return simple(p, StmtKind::Nop);
  if (k == "locate" || k == "at") return parseLocate(p);
  if (k == "color" || k == "colour") return parseTwoArgs(p, StmtKind::Color, false);
  if (k == "sound") return parseTwoArgs(p, StmtKind::Sound, true);
  if (k == "playsound") return parseTwoArgs(p, StmtKind::PlaySound, false);
  if (k == "sleep" || k == "wait" || k == "pause")
    return parseOptionalArg(p, StmtKind::Sleep, false);
  if (k == "alert") return parseOptionalArg(p, StmtKind::Alert, true);
  if (k == "system") return parseOptionalArg(p, StmtKind::System, false);
  if (k == "next") return parseNext(p);
  handled = false;
  return nullptr;
}

}  // namespace tarvik
