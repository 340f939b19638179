#pragma once
// Grading mode: runs a script (or several) against a teacher's cases, each
// case a NAME.in fed to standard input and a NAME.out to compare with what the
// script printed, and reports which cases pass.
#include <string>
#include <vector>

namespace tarvik {

// The whole grader over the command line's arguments (the "--grade" switch
// among them). Returns 0 when every case passes, 1 when any fails, 2 when the
// cases cannot be graded at all (a wrong option, a missing file, no cases)
// and 130 when grading was interrupted.
int runGrader(const std::vector<std::string>& args);

}  // namespace tarvik
