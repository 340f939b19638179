// TYPE blocks and SUB/FUNCTION definitions: parsed into the type and procedure
// tables on the spot; the program keeps a NOP in their place.
#include <memory>
#include <string>

#include "parser/hints.h"
#include "parser/parser.h"
#include "parser/parser_internal.h"

namespace tarvik {

namespace {

// The closing words of a block: "endtype" or "end type", and so on.
bool atTerminator(Parser& p, std::string_view oneWord, std::string_view secondWord) {
  // Only looks ahead and consumes nothing. A lone "end" does not match, since the word after it
  // must fit too, so other uses of END stay ordinary content of the block.
  return isWord(p.peek(), oneWord) || (isWord(p.peek(), "end") && isWord(p.peek(1), secondWord));
}

// Call this only right after atTerminator has returned true: it does not check again, and takes
// any word but "end" as the one-word form.
void consumeTerminator(Parser& p) { p.position += isWord(p.peek(), "end") ? 2 : 1; }

void skipSeparators(Parser& p) {
  while (p.peek().kind == TokenKind::Newline || p.peek().kind == TokenKind::Colon) p.advance();
}

// Definitions do not nest: a definition inside a procedure body is reported
// and skipped up to and including its own closing words.
StmtPtr rejectNested(Parser& p, std::string_view keyword, std::string_view oneWord,
                     std::string_view secondWord) {
  // Both callers come here with the definition's name as the current token, so the skip below
  // starts at that name.
  p.message(toUpper(keyword) + " definition not allowed inside a SUB or FUNCTION");
  // Without this skip, the END SUB of a SUB inside a SUB would close the outer one. At the end of
  // input there are no closing words to consume.
  while (p.peek().kind != TokenKind::EndOfInput && !atTerminator(p, oneWord, secondWord))
    p.advance();
  if (p.peek().kind != TokenKind::EndOfInput) consumeTerminator(p);
  return nullptr;
}

// Restores the program's label table and the nesting flag however the body ends.
class BodyScope {
 public:
  // `labels` must outlive the scope, because the parser holds a bare pointer to it.
  // parseProcedureDefinition declares `def` outside the scope's block for this.
  BodyScope(Parser& p, StringMap& labels) : p_(p), saved_(p.currentLabels) {
    p_.currentLabels = &labels;
    p_.inProcedureBody = true;
  }
  ~BodyScope() {
    p_.currentLabels = saved_;
    // A plain false is enough, as nested definitions are turned away before a second scope could
    // be built.
    p_.inProcedureBody = false;
  }
  BodyScope(const BodyScope&) = delete;
  BodyScope& operator=(const BodyScope&) = delete;

 private:
  Parser& p_;
  StringMap* saved_;
};

}  // namespace

// The type enters p.out.types only after its closing words are found. Each early return gives null
// and leaves the table as it was.
StmtPtr parseTypeBlock(Parser& p) {
  const Token& header = p.peek();
  p.advance();
  if (p.peek().kind != TokenKind::Identifier) {
    p.message("Expected type name after TYPE");
    return nullptr;
  }
  if (p.inProcedureBody) return rejectNested(p, "type", "endtype", "type");
  TypeDef def;
  def.name = toLower(p.peek().text);
  p.advance();
  while (true) {
    skipSeparators(p);
    const Token& t = p.peek();
    if (t.kind == TokenKind::EndOfInput) {
      p.messageAt("Unterminated TYPE block: " + def.name, header);
      return nullptr;
    }
    // This test must come before the field name is read, because closing words are identifiers too
    // and would become a field.
    if (atTerminator(p, "endtype", "type")) {
      consumeTerminator(p);
      break;
    }
    if (t.kind != TokenKind::Identifier) {
      p.message("Expected field name in TYPE " + def.name);
      return nullptr;
    }
    TypeField field;
    field.name = t.text;
    // Both spellings of a text field end up the same: `title$` and `title AS STRING` are each
    // stored as `title$` with an empty default.
    field.isString = field.name.back() == '$';
    p.advance();
    if (p.acceptWord("as")) {
      if (toLower(p.peek().text) == "string") {
        field.isString = true;
        if (field.name.back() != '$') field.name += '$';
      }
      // Any other type word is stepped over without effect: `n AS INTEGER` stays a number with
      // default "0".
      p.advance();
    }
    field.defaultText = field.isString ? "" : "0";
    // The first 32 fields are kept. Later ones are still read, so the loop reaches the closing
    // words.
    if (def.fields.size() < 32) def.fields.push_back(std::move(field));
  }
  p.out.types.push_back(std::move(def));
  return std::make_unique<SimpleStmt>(StmtKind::Nop);
}

// The body becomes a program of its own, with its own statement list and labels, so its jump
// indexes count from the start of the body. The procedure is added to p.out.procs last, and only
// if the closing words were found.
StmtPtr parseProcedureDefinition(Parser& p, bool isFunction) {
  const std::string keyword = isFunction ? "FUNCTION" : "SUB";
  const std::string_view closing = isFunction ? "endfunction" : "endsub";
  const std::string_view closingSecond = isFunction ? "function" : "sub";
  const Token& header = p.peek();
  p.advance();
  if (p.peek().kind != TokenKind::Identifier) {
    p.message("Expected procedure name after " + keyword);
    return nullptr;
  }
  if (p.inProcedureBody) return rejectNested(p, keyword, closing, closingSecond);
  ProcDef def;
  def.displayName = p.peek().text;
  def.name = toLower(def.displayName);
  def.isFunction = isFunction;
  def.line = header.line;
  p.advance();

  if (p.acceptKind(TokenKind::LParen)) {
    // Tested first so that an empty list, as in `SUB draw()`, is accepted; the loop below demands
    // a name on each round.
    if (p.peek().kind != TokenKind::RParen) {
      do {
        ProcParam param;
        param.byRef = p.acceptWord("byref");
        // BYVAL is accepted but changes nothing, since by value is already the default.
        if (!param.byRef) p.acceptWord("byval");
        if (p.peek().kind != TokenKind::Identifier) {
          p.message("Expected parameter name in " + def.displayName);
          return nullptr;
        }
        param.name.name = p.peek().text;
        p.advance();
        if (p.acceptWord("as")) p.advance();  // parameter types are not checked
        if (def.params.size() < 16) def.params.push_back(std::move(param));
      } while (p.acceptKind(TokenKind::Comma));
    }
    p.expect(TokenKind::RParen);
  }
  if (isFunction && p.acceptWord("as")) p.advance();
  // Problems in the header are reported before those of the body.
  p.finishNotes();

  {
    BodyScope scope(p, def.labels);
    while (true) {
      skipSeparators(p);
      const Token& t = p.peek();
      if (t.kind == TokenKind::EndOfInput) {
        p.messageAt("Unterminated " + keyword + ": " + def.displayName, header);
        return nullptr;
      }
      if (atTerminator(p, closing, closingSecond)) {
        consumeTerminator(p);
        break;
      }
      if (t.kind == TokenKind::Label) {
        std::string label = trimSpaces(t.text);
        if (!label.empty() && label.back() == ':') label.pop_back();
        // A label names the statement that will be stored next: after three stored statements it
        // gets "3". At the end of the body that is one past the last index.
        def.labels.set(label, std::to_string(def.body.stmts.size()));
        p.advance();
        continue;
      }
      // Kept because parseStatement moves the position on, while the hint below must look at the
      // statement's first words.
      const int64_t start = p.position;
      StmtPtr stmt = parseStatement(p);
      if (stmt) {
        def.body.stmts.push_back(std::move(stmt));
      } else {
        // Counted without a line of its own: only a location shows where.
        p.countError();
        p.noteSilently("Syntax error near: '" + std::string(t.text) + "'", t);
        // Dropping the rest of the line keeps one bad statement from causing further errors on
        // that line.
        skipToLineEnd(p);
      }
      if (p.hasNotes()) p.finishNotes(reservedVariableHint(p, start));
    }
  }
  // Linking waits for the whole body, because jumps and blocks point forward. It must also come
  // before the move, as it works on `def` in place.
  linkBlocks(def.body, def.labels, p);
  p.out.procs.push_back(std::move(def));
  return std::make_unique<SimpleStmt>(StmtKind::Nop);
}

}  // namespace tarvik
