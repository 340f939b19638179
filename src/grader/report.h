#pragma once
// The grader's report on standard output: a line per case, a table per
// script with --each, and the summary.
#include <string>
#include <vector>

#include "grader/verdict.h"

namespace tarvik::grading {

// The verdict line of one case ("ok       name", "FAIL     name (line 3
// differs)"), and for a transcript that differs the first differing line of
// each with a caret under the first differing character. With `colour`, the
// verdict word is coloured for a terminal.
std::string caseReport(const CaseResult& result, bool colour);

// Why a case did not pass, in a few words ("exit status 1; line 2 differs");
// empty for ok.
std::string whyNotPassed(const CaseResult& result);

// The first differing line of each transcript, every line indented by
// `indent` spaces, with the caret line under them.
std::string differenceBlock(const Difference& difference, size_t indent);

// The --each table: a header for scripts named up to `nameWidth` characters,
// then one row per script with its counts and the cases it did not pass.
std::string tableHeader(size_t nameWidth);
std::string tableRow(const ScriptResult& result, size_t nameWidth);

// "N passed, M failed".
std::string summaryLine(int passed, int failed);

}  // namespace tarvik::grading
