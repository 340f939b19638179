#pragma once
// What one case's run means: ok, FAIL, TIMEOUT or ERROR, and why.
#include <optional>
#include <string>
#include <vector>

#include "grader/case_process.h"
#include "grader/transcript.h"

namespace tarvik::grading {

// How much of the transcript of a case that did not pass is kept for the
// reports.
constexpr size_t kOutputKeptBytes = 64 * 1024;

enum class Verdict { Ok, Fail, Timeout, Error };

struct CaseResult {
  std::string caseName;
  Verdict verdict = Verdict::Ok;
  std::string reason;                     // empty for ok: "exit status 1", "stopped after 5 s", ...
  std::optional<Difference> difference;   // where the transcript first differs, if it does
  std::string output;                     // the start of the transcript, kept when not ok
  size_t outputBytes = 0;                 // the whole transcript's size
  double seconds = 0;
};

struct ScriptResult {
  std::string script;  // as named on the command line or matched by --each
  std::vector<CaseResult> cases;

  int passed() const;
  int failed() const { return static_cast<int>(cases.size()) - passed(); }
};

// "ok", "FAIL", "TIMEOUT" or "ERROR".
const char* verdictWord(Verdict verdict);

// A finished run against its expected transcript. A script that exits with
// a status other than 0 (a runtime error, syntax errors, SYSTEM n, a crash)
// is an ERROR whatever it printed; one that runs past the time limit a
// TIMEOUT; otherwise its transcript decides between ok and FAIL.
CaseResult judgeRun(const std::string& caseName, const std::string& expected, CaseRun run,
                    const RunLimits& limits, const CompareOptions& compare);

}  // namespace tarvik::grading
