/*
 * Checks a script without running it and prints its problems and a one-line summary. checkScript
 * loads the text, expands the imports and hands the result to checkSource, which tokenizes, parses
 * and resolves it while NameUses records the names met. Checker then makes several passes over the
 * tokens and the resolved program, gathering warnings in one list that emit sorts and sends out
 * last. All stages report through the same DiagnosticWriter, because its counts decide both the
 * summary and the exit status.
 */
#include "driver/check.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "devices/recording_console.h"
#include "driver/diagnostic_writer.h"
#include "driver/loader.h"
#include "eval/builtins.h"
#include "exec/deep_stack.h"
#include "runtime/interpreter.h"
#include "exec/resolver.h"
#include "lexer/token.h"
#include "parser/hints.h"
#include "parser/parser.h"
#include "storage/text.h"

namespace tarvik {

namespace {

// Nothing is printed on the console: every message becomes a check line.
class SilentConsole : public RecordingConsole {
 public:
  void SetColors(int, int, bool, bool) override {}
  void WriteText(std::string_view, bool) override {}
};

// How the program uses its names, gathered while it is resolved.
class NameUses : public NameObserver {
 public:
  struct Use {
    std::string name;
    uint32_t line;
  };
  // Kept in the order the resolver reports them; Checker::variables sorts a copy by line.
  std::vector<Use> variables;
  std::unordered_set<std::string> collections;  // by lower-cased name

  void variable(const std::string& name, uint32_t line) override { variables.push_back(Use{name, line}); }
  // Checker::variables looks names up here by toLower, so nameKey has to give the same form for a
  // match.
  void collection(const std::string& name) override { collections.insert(nameKey(name)); }
};

struct Warning {
  uint32_t line;
  // 0 when no matching token was found; the writer then points at the first character after the
  // indentation.
  uint32_t column;
  std::string text;
  std::string hint;
};

// Looks for what parses but is almost certainly a mistake.
class Checker {
 public:
  Checker(const TokenList& tokens, const ParsedProgram& program) : tokens_(tokens), program_(program) {}

  void statements() {
    // The main program and each procedure have their own label table, so a hint is drawn from the
    // labels of the body holding the jump.
    walk(program_.main, program_.labelIndex);
    for (const ProcDef& proc : program_.procs) walk(proc.body, proc.labels);
  }

  void variables(const NameUses& uses) {
    std::vector<NameUses::Use> sorted = uses.variables;
    // The earliest line must come first, since its spelling becomes the one later uses are
    // compared with. Stable, so uses on one line keep their reported order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
    std::unordered_map<std::string, std::string> firstSpelling;  // by lower-cased name
    std::unordered_set<std::string> reported;
    for (const NameUses::Use& use : sorted) {
      std::string lower = toLower(use.name);
      if (lower == "inkey$" || lower == "freefile")
        add(use.line, use.name, false, use.name + " without parentheses is an ordinary variable",
            "write " + use.name + "() to call the function");
      // Arrays and dictionaries are found whatever the letter case.
      if (uses.collections.count(lower)) continue;
      auto [first, fresh] = firstSpelling.emplace(lower, use.name);
      if (!fresh && first->second != use.name && reported.insert(use.name).second)
        add(use.line, use.name, false, use.name + " and " + first->second + " are two different variables",
            "letter case counts in variable names");
    }
  }

  // Calls look for a built-in first, so a FUNCTION named like one is never called.
  void functionNames() {
    for (const ProcDef& proc : program_.procs) {
      // findBuiltin gives a negative number when there is no such built-in. A SUB is skipped,
      // whatever its name.
      if (!proc.isFunction || findBuiltin(proc.name) < 0) continue;
      add(proc.line, proc.name, true,
          "FUNCTION " + proc.displayName + " has the name of a built-in function, so " + proc.displayName +
              "(...) calls the built-in",
          "give the FUNCTION another name");
    }
  }

  // A keyword directly followed by ":" at the start of a line is a label, so
  // `CLS: PRINT "x"` never clears the screen and `DO:` opens no loop.
  void keywordLabels() {
    for (const Token& token : tokens_) {
      if (token.kind != TokenKind::Label) continue;
      // The token's text ends with its colon, so "CLS:" is cut to "CLS" before the keyword lookup.
      std::string_view word = std::string_view(token.text).substr(0, token.text.size() - 1);
      if (!isReserved(toLower(word))) continue;
      std::string upper = toUpper(word);
      warnings_.push_back(Warning{token.line, token.column,
                                  std::string(word) + ": at the start of a line is a label, not the " + upper +
                                      " statement",
                                  "write " + upper + " : with a space to run the statement"});
    }
  }

  void emit(DiagnosticWriter& writer) {
    // Each pass appends in its own order, so the list is put into source order here. A warning
    // with column 0 comes before the others on its line.
    std::stable_sort(warnings_.begin(), warnings_.end(), [](const Warning& a, const Warning& b) {
      return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    for (const Warning& w : warnings_) {
      SourceNote note{w.text, w.line, w.column};
      writer.report(Severity::Warning, std::span<const SourceNote>(&note, 1), w.hint);
    }
  }

 private:
  void walk(const Program& body, const StringMap& labels) {
    for (const StmtPtr& s : body.stmts) statement(s.get(), labels, false);
  }

  // `nested`: inside a one-line IF, where a jump is only resolved when it runs.
  void statement(const Stmt* s, const StringMap& labels, bool nested) {
    // An IF without a THEN list or an ELSE part passes null here.
    if (!s) return;
    switch (s->kind) {
      case StmtKind::Call: {
        const auto& call = static_cast<const CallStmt&>(*s);
        if (call.procIndex >= 0) break;
        // The message shows the name as the script spells it, and falls back to the stored name
        // when no token on the line matches.
        const Token* written = tokenOn(s->line, call.procName, true);
        std::string name = written ? std::string(written->text) : call.procName;
        add(s->line, call.procName, true, "SUB " + name + " is called but never defined",
            undefinedSubHint(call.procName, program_));
        break;
      }
      case StmtKind::Goto:
      case StmtKind::Gosub: {
        const auto& jump = static_cast<const GotoStmt&>(*s);
        checkJump(s->line, s->kind == StmtKind::Goto ? "GOTO" : "GOSUB", jump.label, jump.target, labels, nested,
                  false);
        break;
      }
      case StmtKind::If: {
        const auto& ifStmt = static_cast<const IfStmt&>(*s);
        std::string label = trimSpaces(ifStmt.thenLabel);
        if (!label.empty()) checkJump(s->line, "THEN", label, ifStmt.thenTarget, labels, nested, true);
        // Both branches count as nested, including an IF that stands inside ELSE; each level is
        // one more recursive call.
        statement(ifStmt.thenList.get(), labels, true);
        statement(ifStmt.elsePart.get(), labels, true);
        break;
      }
      case StmtKind::StmtList:
        for (const StmtPtr& inner : static_cast<const StmtListStmt&>(*s).statements)
          statement(inner.get(), labels, true);
        break;
      default:
        break;
    }
  }

  // An undefined label outside a one-line IF is already a syntax error.
  void checkJump(uint32_t line, const std::string& word, const std::string& label, int64_t target,
                 const StringMap& labels, bool nested, bool afterThen) {
    if (target < 0) {
      if (nested)
        add(line, label, false, "Unknown label: " + label, undefinedLabelHint(label, labels, program_, afterThen));
      return;
    }
    // The jump is valid, but a procedure shares the label's name: with both a label Draw and a SUB
    // Draw, GOSUB Draw goes to the label.
    int proc = program_.findProc(label);
    if (proc >= 0)
      add(line, label, false, word + " " + label + " jumps to the label " + label + ", not to the SUB " +
                                  program_.procs[proc].displayName,
          "a SUB is called with its name alone or with CALL");
  }

  void add(uint32_t line, std::string_view name, bool ignoreCase, std::string text, std::string hint = {}) {
    const Token* token = tokenOn(line, name, ignoreCase);
    warnings_.push_back(Warning{line, token ? token->column : 0u, std::move(text), std::move(hint)});
  }

  // The first word on the line spelt as the name (a record field by its
  // variable's part), for the column of a warning.
  const Token* tokenOn(uint32_t line, std::string_view name, bool ignoreCase) const {
    // "p.x" is looked up as "p"; without a dot, find gives npos and the whole name is kept.
    name = name.substr(0, name.find('.'));
    // The binary search relies on the tokens being in line order. It lands on the first token of
    // the line, or on a later line, which ends the loop at once.
    auto it = std::lower_bound(tokens_.begin(), tokens_.end(), line,
                               [](const Token& t, uint32_t l) { return t.line < l; });
    for (; it != tokens_.end() && it->line == line; ++it) {
      if (it->kind != TokenKind::Identifier && it->kind != TokenKind::Label) continue;
      std::string_view text = it->text;
      if (it->kind == TokenKind::Label) text.remove_suffix(1);
      if (ignoreCase ? toLower(text) == toLower(name) : text == name) return &*it;
    }
    return nullptr;
  }

  // Both are references, so the token list and the program must outlive the checker; checkSource
  // declares them before it.
  const TokenList& tokens_;
  const ParsedProgram& program_;
  std::vector<Warning> warnings_;
};

void checkSource(const SourceText& source, DiagnosticWriter& writer) {
  SilentConsole silent;
  TokenList tokens = tokenize(source.text);
  // The writer goes in here so that syntax errors are reported and counted during the parse.
  ParsedProgram program = parseProgram(tokens, silent, &writer);
  Interpreter in(silent, true);
  in.program = &program;
  NameUses uses;
  // Fills uses and links the program, so it has to come before the Checker passes.
  resolveProgram(in, program, &uses);
  Checker checker(tokens, program);
  checker.statements();
  checker.functionNames();
  checker.keywordLabels();
  checker.variables(uses);
  checker.emit(writer);
}

std::string counted(int n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

int checkScript(const std::string& path, std::FILE* out) {
  SourceText source;
  // The writer keeps a reference to source, which is still empty here and is assigned below. It
  // must stay this same object for later messages to find their file and line.
  DiagnosticWriter writer(source, DiagnosticWriter::Style::Check, nullptr, out);
  std::string problem;
  std::string script = loadSource(path, kMaxSourceBytes, false, problem);
  if (script.empty()) {
    writer.reportUnreadable("Could not read file: " + path, path, problem);
    return 1;
  }
  SilentConsole silent;
  source = expandImports(std::move(script), path, silent, &writer);
  bool outOfMemory = false;
  runWithDeepStack([&] {
    // Caught inside the callback, so the exception never has to pass through runWithDeepStack. The
    // message waits until afterwards, when unwinding has released the tokens and the program.
    try {
      checkSource(source, writer);
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    }
  });
  // This counts as an error in the writer, so the exit status becomes 1.
  if (outOfMemory) writer.reportUnreadable("Out of memory", path, "the script is too large to check");

  // Two warnings alone give "0 errors, 2 warnings" and status 0.
  std::string summary = writer.errors() + writer.warnings() == 0
                            ? "no problems found"
                            : counted(writer.errors(), "error") + ", " + counted(writer.warnings(), "warning");
  std::fprintf(out, "%s: %s\n", path.c_str(), summary.c_str());
  return writer.errors() > 0 ? 1 : 0;
}

}  // namespace tarvik
