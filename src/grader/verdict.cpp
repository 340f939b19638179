/*
 * Turns the raw end of one run into a verdict, a reason and, where the output is worth comparing,
 * the first difference. The way the run ended is looked at first, and the comparison can only turn
 * an ok into a FAIL, so it never hides an ERROR or a TIMEOUT. Output is kept only for cases that
 * did not pass, which limits what the reports have to carry.
 */
#include "grader/verdict.h"

#include <signal.h>
#include <string.h>

#include <algorithm>
#include <cstdio>

namespace tarvik::grading {
namespace {

// "5", "0.5", "1.25": as a teacher would write the number.
std::string shortNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string signalReason(int signal) {
  // This signal means that the file size limit was hit, so it gets a reason of its own instead of
  // being called a crash.
  if (signal == SIGXFSZ) {
    return "stopped: it wrote a file larger than " +
           shortNumber(static_cast<double>(kScriptFileLimitBytes) / (1 << 20)) + " MB";
  }
  const char* name = strsignal(signal);
  // strsignal may return null, and the number then stands alone.
  return "crashed: signal " + std::to_string(signal) + (name ? std::string(", ") + name : "");
}

}  // namespace

int ScriptResult::passed() const {
  int count = 0;
  // Only Ok counts as passed, so failed(), which is the rest, takes in TIMEOUT and ERROR as well.
  for (const CaseResult& c : cases) count += c.verdict == Verdict::Ok ? 1 : 0;
  return count;
}

const char* verdictWord(Verdict verdict) {
  switch (verdict) {
    case Verdict::Ok: return "ok";
    case Verdict::Fail: return "FAIL";
    case Verdict::Timeout: return "TIMEOUT";
    case Verdict::Error: return "ERROR";
  }
  return "";
}

CaseResult judgeRun(const std::string& caseName, const std::string& expected, CaseRun run,
                    const RunLimits& limits, const CompareOptions& compare) {
  CaseResult result;
  result.caseName = caseName;
  result.seconds = run.seconds;
  // The full size is taken here because the output is cut and moved away further down.
  result.outputBytes = run.output.size();
  bool compareOutput = true;
  switch (run.end) {
    case RunEnd::Exited:
      if (run.status != 0) {
        result.verdict = Verdict::Error;
        result.reason = "exit status " + std::to_string(run.status);
      }
      break;
    case RunEnd::TooMuchOutput:
      result.verdict = Verdict::Fail;
      result.reason = "stopped after " +
                      shortNumber(static_cast<double>(limits.outputBytes) / (1 << 20)) +
                      " MB of output";
      break;
    case RunEnd::TimedOut:
      result.verdict = Verdict::Timeout;
      result.reason = "stopped after " + shortNumber(limits.seconds) + " s";
      compareOutput = false;
      break;
    case RunEnd::Signalled:
      result.verdict = Verdict::Error;
      result.reason = signalReason(run.status);
      compareOutput = false;
      break;
    case RunEnd::Interrupted:
    case RunEnd::NotStarted:
      result.verdict = Verdict::Error;
      // For these two ends `output` is used as the reason, so it is not compared with the expected
      // transcript.
      result.reason = run.output;
      compareOutput = false;
      break;
  }
  if (compareOutput) {
    result.difference = firstDifference(expected, run.output, compare);
    if (result.difference && result.verdict == Verdict::Ok) result.verdict = Verdict::Fail;
  }
  if (result.verdict != Verdict::Ok) {
    // The min keeps resize from padding a short output with null bytes. The cut comes after the
    // comparison, which needs the whole transcript.
    run.output.resize(std::min(run.output.size(), kOutputKeptBytes));
    result.output = std::move(run.output);
  }
  return result;
}

}  // namespace tarvik::grading
