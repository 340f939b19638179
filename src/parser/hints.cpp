/*
 * Finds the word a learner probably meant, by measuring how many edits separate an unknown name
 * from the known ones. The hints for undefined SUBs and labels feed their candidates to one
 * ClosestWord, which keeps the nearest within a limit set by the word's length. As the first
 * candidate wins a tie, the order of feeding is a ranking: the program's own names come before
 * statement words. The reserved word hint measures nothing and looks only at the first tokens of a
 * statement.
 */
#include "parser/hints.h"

#include <algorithm>
#include <array>
#include <vector>

#include "parser/parser_internal.h"

namespace tarvik {

namespace {

// The words that start statements: a misspelt one becomes a call of a SUB
// of that name, which is only found missing when the line runs.
constexpr std::array<std::string_view, 81> kStatementWords = {
    "print", "input", "line", "let", "goto", "gosub", "return", "if", "else", "elseif",
    "endif", "end", "select", "case", "for", "next", "while", "wend", "do", "loop", "break",
    "continue", "cycle", "exit", "dim", "redim", "erase", "swap", "inc", "dec", "push", "append",
    "pop", "insert", "delete", "sort", "reverse", "split", "dict", "dset", "ddel", "keyremove",
    "dclear", "dkeys", "mat", "open", "close", "seek", "kill", "name", "cls", "clear", "color",
    "colour", "locate", "at", "inverse", "normal", "beep", "bell", "alert", "sound", "playsound",
    "sleep", "wait", "pause", "nop", "stop", "system", "data", "read", "restore", "type", "sub",
    "function", "local", "call", "endselect", "endtype", "endsub", "endfunction",
};

// How far a word may be from what was meant: short words must be close.
size_t allowedDistance(std::string_view word) {
  // With no edits allowed, a word of one or two letters can only match a name that differs in
  // letter case.
  if (word.size() <= 2) return 0;
  return word.size() <= 4 ? 1 : 2;
}

// Keeps the closest candidate seen so far (the first one on a tie).
class ClosestWord {
 public:
  // `best_` starts one above the limit so that the strict `<` below still accepts the limit
  // itself. For "pritn" the limit is 2 and `best_` starts at 3; "print", one swap away, brings it
  // down to 1.
  explicit ClosestWord(std::string_view word) : word_(word), best_(allowedDistance(word) + 1) {}

  void consider(std::string_view candidate, std::string shown) {
    // This comparison minds letter case but editDistance does not, so a name that differs only in
    // case has distance 0 and wins.
    if (candidate == word_) return;  // the same name is not a suggestion
    size_t d = editDistance(word_, candidate);
    if (d < best_) {
      best_ = d;
      shown_ = std::move(shown);
    }
  }

  std::string hint() const { return shown_.empty() ? std::string() : "did you mean " + shown_ + "?"; }

 private:
  // Only a view: the text given to the constructor must outlive this object.
  std::string_view word_;
  size_t best_;
  std::string shown_;
};

}  // namespace

size_t editDistance(std::string_view a, std::string_view b) {
  const size_t n = a.size(), m = b.size();
  // Three rows of the optimal string alignment table.
  std::vector<size_t> before(m + 1), previous(m + 1), current(m + 1);
  // Row zero: reaching the first j letters from nothing takes j insertions.
  for (size_t j = 0; j <= m; ++j) previous[j] = j;
  for (size_t i = 1; i <= n; ++i) {
    current[0] = i;
    for (size_t j = 1; j <= m; ++j) {
      size_t cost = asciiLower(a[i - 1]) == asciiLower(b[j - 1]) ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      // Two swapped neighbours cost one edit, counted from two rows up. For "pritn" and "print"
      // the last cell takes the 0 of "pri" against "pri" and adds 1.
      if (i > 1 && j > 1 && asciiLower(a[i - 1]) == asciiLower(b[j - 2]) &&
          asciiLower(a[i - 2]) == asciiLower(b[j - 1]))
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    // The two swaps move the rows up by one. `current` is left with the oldest row, which the next
    // round overwrites in full.
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[m];
}

std::string reservedVariableHint(const Parser& p, int64_t statementStart) {
  // With no tokens the clamp below would give index -1. Otherwise an index past the end reads the
  // last token, so looking one token ahead needs no check.
  if (p.tokens.empty()) return {};
  auto token = [&](int64_t i) -> const Token& {
    return p.tokens[static_cast<size_t>(std::min<int64_t>(i, static_cast<int64_t>(p.tokens.size()) - 1))];
  };
  int64_t i = statementStart;
  if (isWord(token(i), "let")) ++i;
  const Token& word = token(i);
  TokenKind next = token(i + 1).kind;
  bool assigns = next == TokenKind::Equals || next == TokenKind::CompoundAssign || next == TokenKind::IncDec;
  if (word.kind != TokenKind::Identifier || !assigns || !isReserved(word.text)) return {};
  return std::string(word.text) + " is a reserved word and cannot be used as a variable name";
}

std::string undefinedSubHint(std::string_view name, const ParsedProgram& program) {
  ClosestWord closest(name);
  for (const ProcDef& proc : program.procs) closest.consider(proc.name, proc.displayName);
  for (std::string_view word : kStatementWords) closest.consider(word, toUpper(word));
  return closest.hint();
}

std::string undefinedLabelHint(std::string_view label, const StringMap& labels,
                               const ParsedProgram& program, bool afterThen) {
  // An exact procedure name is settled before any spelling is compared, so a SUB used as a jump
  // target gets advice on calling it.
  int proc = program.findProc(label);
  if (proc >= 0) {
    const std::string& sub = program.procs[proc].displayName;
    if (afterThen) return sub + " is a SUB defined further down: after THEN, call it with CALL " + sub;
    return sub + " is a SUB: call it with its name alone or with CALL " + sub;
  }
  ClosestWord closest(label);
  labels.forEachSlot([&](const StringMap::Slot& slot) { closest.consider(slot.key, slot.key); });
  // A misspelt statement after THEN reads as a label.
  if (afterThen)
    for (std::string_view word : kStatementWords) closest.consider(word, toUpper(word));
  return closest.hint();
}

}  // namespace tarvik
