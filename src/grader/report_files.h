#pragma once
// The reports the grader writes to files: JUnit XML, which learning
// platforms and CI read, and a CSV table for a spreadsheet.
#include <string>
#include <vector>

#include "grader/verdict.h"

namespace tarvik::grading {

// One test suite per script, one test case per case: FAIL and TIMEOUT as
// <failure>, ERROR as <error>, with the script's output for those that did
// not pass.
std::string junitReport(const std::vector<ScriptResult>& results);

// A header line "script,passed,failed,CASE..." and one row per script with
// its counts and each case's verdict word.
std::string csvTable(const std::vector<ScriptResult>& results);

}  // namespace tarvik::grading
