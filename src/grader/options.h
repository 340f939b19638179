#pragma once
// The grader's command line: which scripts, which cases, how to compare.
#include <string>
#include <vector>

namespace tarvik::grading {

struct GradeOptions {
  std::string script;                  // the one script graded, unless `eachPattern` is set
  std::string eachPattern;             // --each: a file pattern naming several scripts
  std::vector<std::string> casePaths;  // folders of cases, or NAME.in / NAME.out files
  double timeoutSeconds = 5;
  bool ignoreSpace = false;
  bool ignoreCase = false;
  std::string junitPath;  // empty when no JUnit report is asked for
  std::string csvPath;    // empty when no CSV table is asked for (only with --each)
};

// Fills `options` from the arguments, up to the first empty one. Returns
// false with a message for the teacher when the command line is wrong.
bool parseGradeOptions(const std::vector<std::string>& args, GradeOptions& options,
                       std::string& error);

// The lines that explain the grader's command line.
extern const char* const kGradeUsage;

}  // namespace tarvik::grading
