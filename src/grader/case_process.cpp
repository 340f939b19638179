#include "grader/case_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace tarvik::grading {
namespace {

using Clock = std::chrono::steady_clock;

volatile sig_atomic_t interruptRequested = 0;

void onInterrupt(int) { interruptRequested = 1; }

// A file descriptor closed when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

std::string failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The input as an anonymous in-memory file: the child reads it as it would
// a file, and nothing of it lies on disk for a script to change.
int inputFile(const std::string& input) {
  int fd = memfd_create("tarvik-case-input", MFD_CLOEXEC);
  if (fd < 0) return -1;
  size_t done = 0;
  while (done < input.size()) {
    ssize_t n = ::write(fd, input.data() + done, input.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return -1;
    }
    done += static_cast<size_t>(n);
  }
  if (::lseek(fd, 0, SEEK_SET) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void becomeScript(pid_t grader, int input, int output, int nowhere,
                               const char* folder, char* const argv[]) {
  setpgid(0, 0);  // its own group, so that a time-out can end all of it
  // Should the grader itself be killed, its time limit dies with it: the
  // script goes too instead of looping on unwatched.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != grader) _exit(127);
  if (dup2(input, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0 ||
      dup2(nowhere, STDERR_FILENO) < 0 || chdir(folder) != 0) {
    _exit(127);
  }
  rlimit fileLimit{static_cast<rlim_t>(kScriptFileLimitBytes),
                   static_cast<rlim_t>(kScriptFileLimitBytes)};
  setrlimit(RLIMIT_FSIZE, &fileLimit);
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  execv("/proc/self/exe", argv);
  _exit(127);
}

int millisecondsUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::clamp<long long>(left.count() + 1, 0, 1000));
}

// Gathers the child's output until it closes it, the deadline passes, the
// output limit is passed or the grader is interrupted.
RunEnd collectOutput(int from, Clock::time_point deadline, size_t limit, std::string& output) {
  char block[65536];
  for (;;) {
    if (interruptRequested) return RunEnd::Interrupted;
    if (Clock::now() >= deadline) return RunEnd::TimedOut;
    pollfd p{from, POLLIN, 0};
    int ready = poll(&p, 1, millisecondsUntil(deadline));
    if (ready <= 0) continue;  // time passed, or a signal: both checked above
    ssize_t n = ::read(from, block, sizeof block);
    if (n == 0) return RunEnd::Exited;
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return RunEnd::Exited;
    }
    output.append(block, static_cast<size_t>(n));
    if (output.size() > limit) {
      output.resize(limit);
      return RunEnd::TooMuchOutput;
    }
  }
}

// Waits for a child that has closed its output; a child that somehow lives
// on past the deadline counts as timed out.
bool waitUntil(pid_t child, Clock::time_point deadline, int& waitStatus) {
  for (;;) {
    pid_t done = waitpid(child, &waitStatus, WNOHANG);
    if (done == child) return true;
    if (done < 0 && errno != EINTR) return true;
    if (interruptRequested || Clock::now() >= deadline) return false;
    poll(nullptr, 0, 1);
  }
}

}  // namespace

void stopCasesOnInterrupt() {
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a waiting poll returns at once
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

CaseRun runCase(const std::string& scriptPath, const std::string& input,
                const std::string& scratchFolder, const RunLimits& limits) {
  CaseRun run;
  Fd in(inputFile(input));
  Fd nowhere(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  int pipeEnds[2];
  if (in.get() < 0 || nowhere.get() < 0 || pipe2(pipeEnds, O_CLOEXEC) != 0) {
    run.output = failure("cannot prepare a case");
    return run;
  }
  Fd outputRead(pipeEnds[0]);
  Fd outputWrite(pipeEnds[1]);

  std::string program = "tarvik", plain = "--plain", script = scriptPath;
  char* argv[] = {program.data(), plain.data(), script.data(), nullptr};
  pid_t grader = getpid();
  Clock::time_point start = Clock::now();
  Clock::time_point deadline =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits.seconds));
  pid_t child = fork();
  if (child < 0) {
    run.output = failure("cannot start a case");
    return run;
  }
  if (child == 0) {
    becomeScript(grader, in.get(), outputWrite.get(), nowhere.get(), scratchFolder.c_str(), argv);
  }
  setpgid(child, child);  // also here, so the group exists before any kill
  outputWrite.reset();    // the child's copy is the only writer now

  run.end = collectOutput(outputRead.get(), deadline, limits.outputBytes, run.output);
  int waitStatus = 0;
  if (run.end == RunEnd::Exited && !waitUntil(child, deadline, waitStatus)) {
    run.end = interruptRequested ? RunEnd::Interrupted : RunEnd::TimedOut;
  }
  if (run.end != RunEnd::Exited) {
    kill(-child, SIGKILL);
    while (waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
    }
  } else if (WIFSIGNALED(waitStatus)) {
    run.end = RunEnd::Signalled;
    run.status = WTERMSIG(waitStatus);
  } else {
    run.status = WEXITSTATUS(waitStatus);
  }
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return run;
}

}  // namespace tarvik::grading
