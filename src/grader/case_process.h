#pragma once
// One case run: the script in plain mode as a child process, in its own
// scratch folder, with the case's input as standard input, under a time
// limit and an output limit.
#include <cstddef>
#include <string>

namespace tarvik::grading {

struct RunLimits {
  double seconds = 5;           // the child's whole process group is killed after this
  size_t outputBytes = 1 << 20; // stdout beyond this stops the child too
};

enum class RunEnd {
  Exited,         // `status` is the exit status
  Signalled,      // `status` is the signal that ended it
  TimedOut,
  TooMuchOutput,  // `output` holds the first `outputBytes`
  Interrupted,    // the grader itself was asked to stop
  NotStarted,     // `output` says why
};

struct CaseRun {
  RunEnd end = RunEnd::NotStarted;
  int status = 0;
  std::string output;  // everything the script wrote to standard output
  double seconds = 0;
};

// Larger files than this stop the script, so that a runaway write loop
// cannot fill the disk.
constexpr long long kScriptFileLimitBytes = 64LL << 20;

// Runs this program's own binary with --plain on `scriptPath` (absolute)
// inside `scratchFolder`. Standard error goes nowhere: the transcript is
// standard output only.
CaseRun runCase(const std::string& scriptPath, const std::string& input,
                const std::string& scratchFolder, const RunLimits& limits);

// From now on Ctrl+C (and SIGTERM and SIGHUP) make a running case stop and return
// RunEnd::Interrupted instead of leaving a child process behind.
void stopCasesOnInterrupt();

}  // namespace tarvik::grading
