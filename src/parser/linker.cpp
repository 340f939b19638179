// Block linking: fills the jump fields of loops, IF blocks and SELECT CASE
// blocks and checks jump labels. Every finding is one line and one error.
#include <charconv>
#include <string>
#include <vector>

#include "parser/hints.h"
#include "parser/parser.h"

namespace tarvik {

namespace {

// The linker's working storage has room for this much; beyond it the program
// is rejected with a message instead of being linked silently.
constexpr size_t kMaxOpenBlocks = 256;
// Shared by two passes that count differently: an IF block counts the IF itself along with its
// ELSEIF and ELSE branches, while a SELECT CASE counts only its CASE clauses.
constexpr size_t kMaxBranches = 64;

// Links by index into the statement list, so statements must not be added or removed once it has
// run. Each entry must be non-null, as the passes read its kind unchecked; the kind then decides
// which cast is valid.
class Linker {
 public:
  Linker(Program& program, const StringMap& labels, Parser& p)
      : stmts_(program.stmts), labels_(labels), p_(p) {}

  // Each pass walks the whole list with its own state, and none reads what another has filled in.
  // The order therefore only decides the order of the messages.
  void run() {
    linkLabels();
    linkWhileAndDo();
    linkIfBlocks();
    linkForLoops();
    linkSelectBlocks();
  }

 private:
  // One finding about the statement at `index`.
  void report(const std::string& line, int64_t index, std::string_view hint = {}) {
    // Reporting does not stop the pass, so one run can give several findings. The console line and
    // the error count do not depend on diagnostics, which may be null.
    p_.console.WriteText(line, true);
    ++p_.out.syntaxErrors;
    if (p_.diagnostics) p_.diagnostics->reportOne(Severity::Error, line, stmts_[index]->line, hint);
  }

  // Reports once per pass when a block kind nests deeper than the storage allows.
  void checkDepth(size_t depth, int64_t index, bool& reported, const char* what) {
    // The 257th open block triggers the message. That block is still on the caller's stack, so
    // matching goes on and later END words find their partners.
    if (depth > kMaxOpenBlocks && !reported) {
      report(std::string("Too many nested ") + what + " (more than 256)", index);
      reported = true;
    }
  }

  std::string labelHint(const std::string& label, bool afterThen) const {
    // The search for a near name is made only when there are diagnostics to show it.
    return p_.diagnostics ? undefinedLabelHint(label, labels_, p_.out, afterThen) : std::string();
  }

  // The statement index a label names, or -1.
  int64_t lookup(const std::string& label) const {
    // Labels are stored as decimal text, as parseProcedureDefinition does: "3" gives 3. Empty or
    // unreadable text gives -1, which callers take as undefined.
    std::string text = labels_.get(label);
    int64_t index = -1;
    if (text.empty() ||
        std::from_chars(text.data(), text.data() + text.size(), index).ec != std::errc())
      return -1;
    return index;
  }

  // Jumps inside a one-line IF are resolved too, but an undefined one is only
  // reported when it runs.
  void resolveQuietly(Stmt* stmt) {
    // The THEN and ELSE parts may be absent, so null is a normal input here.
    if (stmt == nullptr) return;
    switch (stmt->kind) {
      case StmtKind::Goto:
      case StmtKind::Gosub: {
        auto* jump = static_cast<GotoStmt*>(stmt);
        jump->target = lookup(jump->label);
        break;
      }
      case StmtKind::If: {
        auto* ifStmt = static_cast<IfStmt*>(stmt);
        std::string label = trimSpaces(ifStmt->thenLabel);
        if (!label.empty()) ifStmt->thenTarget = lookup(label);
        // Recursion follows nested one-line IFs and statement lists, which linkLabels does not
        // reach because they have no index of their own.
        resolveQuietly(ifStmt->thenList.get());
        resolveQuietly(ifStmt->elsePart.get());
        break;
      }
      case StmtKind::StmtList:
        for (auto& inner : static_cast<StmtListStmt*>(stmt)->statements)
          resolveQuietly(inner.get());
        break;
      default:
        break;
    }
  }

  void linkLabels() {
    for (int64_t i = 0; i < static_cast<int64_t>(stmts_.size()); ++i) {
      StmtPtr& stmt = stmts_[i];
      switch (stmt->kind) {
        case StmtKind::Goto:
        case StmtKind::Gosub: {
          auto* jump = static_cast<GotoStmt*>(stmt.get());
          jump->target = lookup(jump->label);
          if (jump->target < 0)
            report((stmt->kind == StmtKind::Goto ? "Undefined label in GOTO: "
                                                 : "Undefined label in GOSUB: ") +
                       jump->label,
                   i, labelHint(jump->label, false));
          break;
        }
        case StmtKind::If: {
          auto* ifStmt = static_cast<IfStmt*>(stmt.get());
          std::string label = trimSpaces(ifStmt->thenLabel);
          // An empty label means that this IF has no jump after THEN, so `thenTarget` is left
          // alone.
          if (!label.empty()) {
            ifStmt->thenTarget = lookup(label);
            if (ifStmt->thenTarget < 0)
              report("Undefined label in IF...GOTO: " + ifStmt->thenLabel, i, labelHint(label, true));
          }
          resolveQuietly(ifStmt->thenList.get());
          resolveQuietly(ifStmt->elsePart.get());
          break;
        }
        default:
          break;
      }
    }
  }

  void linkWhileAndDo() {
    // WHILE and DO share one stack, which is how a WEND that meets a DO, or a LOOP that meets a
    // WHILE, is noticed.
    std::vector<int64_t> open;
    bool tooDeep = false;
    for (int64_t i = 0; i < static_cast<int64_t>(stmts_.size()); ++i) {
      Stmt* stmt = stmts_[i].get();
      switch (stmt->kind) {
        case StmtKind::While:
        case StmtKind::Do:
          open.push_back(i);
          checkDepth(open.size(), i, tooDeep, "WHILE/DO loops");
          break;
        case StmtKind::Wend: {
          if (open.empty()) {
            report("WEND without WHILE", i);
            break;
          }
          int64_t top = open.back();
          // The opener is removed before the kinds are compared. After a mismatch both ends are
          // used up without being linked, and the next closing word is matched with the loop
          // outside.
          open.pop_back();
          if (stmts_[top]->kind == StmtKind::While) {
            // Both ends learn of each other: a WHILE at 2 and a WEND at 5 get `wendIndex` 5 and
            // `whileIndex` 2.
            static_cast<WhileStmt*>(stmts_[top].get())->wendIndex = i;
            static_cast<WendStmt*>(stmt)->whileIndex = top;
          } else {
            report("WEND does not match DO", i);
          }
          break;
        }
        case StmtKind::Loop: {
          if (open.empty()) {
            report("LOOP without DO", i);
            break;
          }
          int64_t top = open.back();
          open.pop_back();
          if (stmts_[top]->kind == StmtKind::Do) {
            static_cast<DoStmt*>(stmts_[top].get())->loopIndex = i;
            static_cast<LoopStmt*>(stmt)->doIndex = top;
          } else {
            report("LOOP does not match WHILE", i);
          }
          break;
        }
        default:
          break;
      }
    }
    // However many loops are left open, only the innermost is reported.
    if (!open.empty()) report("Unclosed WHILE or DO loop", open.back());
  }

  // An ELSE has no next branch, so for it this does nothing.
  void setNextBranch(int64_t branch, int64_t target) {
    Stmt* stmt = stmts_[branch].get();
    if (stmt->kind == StmtKind::If) static_cast<IfStmt*>(stmt)->nextBranch = target;
    else if (stmt->kind == StmtKind::ElseIf) static_cast<ElseIfStmt*>(stmt)->nextBranch = target;
  }

  void setEndIf(int64_t branch, int64_t target) {
    Stmt* stmt = stmts_[branch].get();
    // The last case below casts without a test, relying on `branches` holding only IF, ELSEIF and
    // ELSE statements.
    if (stmt->kind == StmtKind::If) static_cast<IfStmt*>(stmt)->endIfIndex = target;
    else if (stmt->kind == StmtKind::ElseIf) static_cast<ElseIfStmt*>(stmt)->endIfIndex = target;
    else static_cast<ElseStmt*>(stmt)->endIfIndex = target;
  }

  // Each branch points to the one after it, and the last to END IF. With IF at 0, ELSEIF at 2,
  // ELSE at 4 and END IF at 6, `nextBranch` is 2 for the IF and 4 for the ELSEIF, and `endIfIndex`
  // is 6 in all three.
  void linkIfBlocks() {
    struct Level {
      std::vector<int64_t> branches;  // the IF, then its ELSEIFs and ELSEs; the last is current
    };
    std::vector<Level> open;
    bool tooDeep = false;
    for (int64_t i = 0; i < static_cast<int64_t>(stmts_.size()); ++i) {
      Stmt* stmt = stmts_[i].get();
      switch (stmt->kind) {
        case StmtKind::If:
          // A one-line IF has no END IF. Pushing it would make it take the END IF of the block
          // around it.
          if (static_cast<IfStmt*>(stmt)->isBlock()) {
            open.push_back(Level{{i}});
            checkDepth(open.size(), i, tooDeep, "IF blocks");
          }
          break;
        case StmtKind::ElseIf:
        case StmtKind::Else: {
          if (open.empty()) {
            report("ELSEIF/ELSE without IF", i);
            break;
          }
          Level& level = open.back();
          setNextBranch(level.branches.back(), i);
          level.branches.push_back(i);
          // Equality instead of "greater than" gives one message per block, however many branches
          // follow.
          if (level.branches.size() == kMaxBranches + 1)
            report("Too many branches in one IF block (more than 64)", i);
          break;
        }
        case StmtKind::EndIf: {
          if (open.empty()) {
            report("END IF without IF", i);
            break;
          }
          Level& level = open.back();
          setNextBranch(level.branches.back(), i);
          // This must run before the pop, because `level` refers to the entry that pop_back
          // destroys.
          for (int64_t branch : level.branches) setEndIf(branch, i);
          open.pop_back();
          break;
        }
        default:
          break;
      }
    }
    // Names the innermost open block, at its IF and not at its latest branch.
    if (!open.empty()) report("IF without END IF", open.back().branches.front());
  }

  // A NEXT closes the nearest open FOR or FOR IN, by position alone. Only the loop gets an index
  // here; nothing is written to the NEXT.
  void linkForLoops() {
    std::vector<int64_t> open;
    bool tooDeep = false;
    for (int64_t i = 0; i < static_cast<int64_t>(stmts_.size()); ++i) {
      Stmt* stmt = stmts_[i].get();
      if (stmt->kind == StmtKind::For || stmt->kind == StmtKind::ForIn) {
        open.push_back(i);
        checkDepth(open.size(), i, tooDeep, "FOR loops");
      } else if (stmt->kind == StmtKind::Next) {
        if (open.empty()) {
          report("NEXT without FOR", i);
          continue;
        }
        Stmt* loop = stmts_[open.back()].get();
        open.pop_back();
        if (loop->kind == StmtKind::For) static_cast<ForStmt*>(loop)->nextIndex = i;
        else static_cast<ForInStmt*>(loop)->nextIndex = i;
      }
    }
    if (!open.empty()) report("FOR without NEXT", open.back());
  }

  // The SELECT points to its first CASE, and each CASE to the next. With SELECT at 1, CASE at 2
  // and 5 and END SELECT at 8, `firstCase` is 2, the two `nextCase` fields are 5 and 8, and
  // `endSelectIndex` is 8 in all three.
  void linkSelectBlocks() {
    struct Level {
      int64_t select;
      std::vector<int64_t> cases;
    };
    std::vector<Level> open;
    bool tooDeep = false;
    for (int64_t i = 0; i < static_cast<int64_t>(stmts_.size()); ++i) {
      Stmt* stmt = stmts_[i].get();
      switch (stmt->kind) {
        case StmtKind::SelectCase:
          open.push_back(Level{i, {}});
          checkDepth(open.size(), i, tooDeep, "SELECT CASE blocks");
          break;
        case StmtKind::Case: {
          if (open.empty()) {
            report("CASE without SELECT CASE", i);
            break;
          }
          Level& level = open.back();
          if (level.cases.empty())
            static_cast<SelectCaseStmt*>(stmts_[level.select].get())->firstCase = i;
          else
            static_cast<CaseStmt*>(stmts_[level.cases.back()].get())->nextCase = i;
          level.cases.push_back(i);
          if (level.cases.size() == kMaxBranches + 1)
            report("Too many CASE clauses in one SELECT CASE (more than 64)", i);
          break;
        }
        case StmtKind::EndSelect: {
          if (open.empty()) {
            report("END SELECT without SELECT CASE", i);
            break;
          }
          Level& level = open.back();
          auto* select = static_cast<SelectCaseStmt*>(stmts_[level.select].get());
          select->endSelectIndex = i;
          if (level.cases.empty()) {
            // Without any CASE, `firstCase` leads straight to END SELECT, so it still holds a
            // valid index.
            select->firstCase = i;
          } else {
            // The last CASE had no follower to set this field, so its chain is closed here.
            static_cast<CaseStmt*>(stmts_[level.cases.back()].get())->nextCase = i;
            for (int64_t c : level.cases) static_cast<CaseStmt*>(stmts_[c].get())->endSelectIndex = i;
          }
          open.pop_back();
          break;
        }
        default:
          break;
      }
    }
    if (!open.empty()) report("SELECT CASE without END SELECT", open.back().select);
  }

  std::vector<StmtPtr>& stmts_;
  const StringMap& labels_;
  Parser& p_;
};

}  // namespace

// Call this once all statements and labels of the program are in place. The Linker holds only
// references and lives for this one call; its results stay in the statements.
void linkBlocks(Program& program, const StringMap& labels, Parser& p) { Linker(program, labels, p).run(); }

}  // namespace tarvik
