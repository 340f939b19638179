#pragma once
// Hints that go beside a message about a name: the word the learner most
// likely meant, a SUB used as a jump label, a reserved word used as a
// variable. Each gives the empty text when it has nothing useful to say.
#include <cstdint>
#include <string>
#include <string_view>

#include "parser/ast.h"
#include "parser/parser.h"

namespace tarvik {

// A statement that starts with a reserved word (after an optional LET)
// followed by "=", a compound assignment or "++"/"--": the word is reserved.
std::string reservedVariableHint(const Parser& p, int64_t statementStart);

// A SUB that is called but not defined: a statement keyword or a SUB or
// FUNCTION name close to it.
std::string undefinedSubHint(std::string_view name, const ParsedProgram& program);

// A jump to a label that is not defined: a SUB of that name (called, not
// jumped to), or a defined label close to it. `afterThen` for a name written
// after THEN, where only a SUB defined above the line is called.
std::string undefinedLabelHint(std::string_view label, const StringMap& labels,
                               const ParsedProgram& program, bool afterThen);

// The edit distance (insertions, deletions, substitutions and swaps of two
// neighbours) between two texts, letter case ignored.
size_t editDistance(std::string_view a, std::string_view b);

}  // namespace tarvik
