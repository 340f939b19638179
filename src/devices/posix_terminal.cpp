// Wires the terminal console to file descriptors 0 and 1 and makes sure the
// terminal is left as it was found: at normal exit, on Ctrl+C and the other
// termination signals, on Ctrl+Z and on fatal signals.
//
// A termination signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) does not end the
// process inside the handler. The handler only records the request
// (devices/stop_request.h); the run notices it before its next statement or
// in the wait it is in, and ends through its ordinary close path, which
// writes out every buffered byte of the data files and the console. Writing
// those buffers from the handler itself would race with the code it
// interrupted, which may be filling the very same buffers. Only when the run
// does not notice the request within a grace period (a long built-in, a
// sound being played), or when a second signal comes, does the handler end
// the process at once, still restoring the terminal.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "devices/ansi.h"
#include "devices/clock.h"
#include "devices/signal_stack.h"
#include "devices/stop_request.h"
#include "devices/terminal_console.h"

namespace tarvik {
namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;
constexpr int kErr = STDERR_FILENO;
// How long a run may take to notice a termination signal before the
// process ends without it.
constexpr unsigned kGraceSeconds = 2;

// What the signal handlers need, in plain globals they may read.
termios savedModes{};
termios keyModes{};
volatile sig_atomic_t keyModeActive = 0;
volatile sig_atomic_t outputIsTerminal = 0;
volatile sig_atomic_t windowResized = 0;
volatile sig_atomic_t errorIsTerminal = 0;
volatile sig_atomic_t outputAbandoned = 0;  // nothing more is written to stdout
TerminalConsole* activeConsole = nullptr;

// Async-signal-safe.
void writeAll(int fd, const char* data, size_t size) {
  while (size > 0 && !(fd == kOut && outputAbandoned)) {
    ssize_t n = ::write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
      continue;
    }
    int error = n < 0 ? errno : EIO;
    if (error == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, -1) >= 0) continue;
      error = errno;
    }
    if (error == EINTR && stopRequested() == 0) continue;
    if (fd != kOut) return;
    // Interrupted by a stop while the reader was not reading, or no reader
    // left at all: the output is given up, so that the run can still close
    // its data files. A reader that went away ends the run as SIGPIPE would.
    outputAbandoned = 1;
    if (error == EPIPE) requestStop(SIGPIPE);
    return;
  }
}

// Async-signal-safe: only tcsetattr and write.
void restoreTerminalNow() {
  if (keyModeActive) tcsetattr(kIn, TCSANOW, &savedModes);
  if (outputIsTerminal) {
    const char* reset = ansi::kResetAttributes;
    size_t length = 0;
    while (reset[length]) ++length;
    writeAll(kOut, reset, length);
  }
}

// After Ctrl+C the shell's prompt must not start in the middle of a line.
void newlineAfterInterrupt(int signal) {
  if (signal != SIGINT) return;
  if (outputIsTerminal && !outputAbandoned) writeAll(kOut, "\n", 1);
  else if (errorIsTerminal) writeAll(kErr, "\n", 1);
}

// Async-signal-safe. Ctrl+C ends with status 130, the others by the signal
// itself, so that the parent sees what ended the process.
[[noreturn]] void dieOf(int signal) {
  if (signal == SIGINT) _exit(130);
  ::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  _exit(128 + signal);
}

[[noreturn]] void endNow(int signal) {
  restoreTerminalNow();
  newlineAfterInterrupt(signal);
  dieOf(signal);
}

void onStopSignal(int signal) {
  if (stopRequested() != 0) endNow(signal);  // asked twice: at once
  int savedErrno = errno;
  requestStop(signal);
  alarm(kGraceSeconds);
  errno = savedErrno;
}

void onGraceOver(int) {
  // Once the run is closing up, the alarm has done its job by interrupting
  // a write that a stalled reader held up (see writeAll).
  if (stopNoticed() || stopRequested() == 0) return;
  endNow(stopRequested());
}

void onFatalSignal(int signal) {
  // Installed with SA_RESETHAND and SA_NODEFER: raising again takes the
  // default action at once. It runs on the alternate signal stack, so even
  // a stack overflow leaves the terminal in order.
  restoreTerminalNow();
  raise(signal);
}

void onStop(int) {
  int savedErrno = errno;
  restoreTerminalNow();
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  // Continued: take the keyboard again.
  signal(SIGTSTP, onStop);
  if (keyModeActive) tcsetattr(kIn, TCSANOW, &keyModes);
  errno = savedErrno;
}

// The console takes up the new size the next time it needs the width.
void onWindowResize(int) { windowResized = 1; }

void installHandler(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void installSignalHandlers() {
  // Restarted calls keep the loader's reads whole; the waits that must
  // notice a stop (poll, nanosleep) return EINTR all the same.
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) installHandler(number, onStopSignal, SA_RESTART);
  // Not restarted: the alarm must be able to interrupt a blocked write.
  installHandler(SIGALRM, onGraceOver, 0);
  useAlternateSignalStack();
  for (int number : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
    installHandler(number, onFatalSignal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
  }
  installHandler(SIGTSTP, onStop, SA_RESTART);
  // These failures come back from write() instead: a reader that went away
  // (EPIPE) ends the run through the close path, and a file grown past the
  // size limit (EFBIG) is a write error that the script hears of.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

void finishAtExit() {
  if (activeConsole) activeConsole->Finish();
}

void enterKeyMode() {
  if (tcgetattr(kIn, &savedModes) != 0) return;
  keyModes = savedModes;
  // Keys arrive one by one and unechoed; Ctrl+C still interrupts.
  keyModes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keyModes.c_cc[VMIN] = 1;
  keyModes.c_cc[VTIME] = 0;
  keyModeActive = 1;
  tcsetattr(kIn, TCSANOW, &keyModes);
}

void leaveKeyMode() {
  if (!keyModeActive) return;
  tcsetattr(kIn, TCSANOW, &savedModes);
  keyModeActive = 0;
}

// Reads standard input in blocks and hands it out byte by byte.
class InputReader {
 public:
  static bool interrupted() {
    if (errno != EINTR) return false;
    checkStopRequest();
    return true;
  }

  // poll() for input at most timeoutMs (forever when negative), in slices:
  // a stop request is noticed within one, even when its signal went to
  // another thread (an audio thread) and did not wake this wait. A signal
  // that did wake it has been handled by the time poll() returns, even when
  // input arrived (or ended) at the same moment.
  static int waitForInput(int timeoutMs) {
    const double deadline = monotonicSeconds() + timeoutMs / 1000.0;
    for (;;) {
      int slice = kWaitSliceMs;
      if (timeoutMs >= 0) {
        double left = std::ceil((deadline - monotonicSeconds()) * 1000);
        slice = static_cast<int>(std::clamp(left, 0.0, static_cast<double>(kWaitSliceMs)));
      }
      pollfd p{kIn, POLLIN, 0};
      int ready = poll(&p, 1, slice);
      checkStopRequest();
      if (ready != 0 || (timeoutMs >= 0 && monotonicSeconds() >= deadline)) return ready;
    }
  }

  int operator()(int timeoutMs) {
    if (next_ < end_) return static_cast<unsigned char>(block_[next_++]);
    int ready = waitForInput(timeoutMs);
    if (ready == 0) return kNoByte;
    if (ready < 0) return interrupted() ? kNoByte : kEndOfInput;
    ssize_t n = ::read(kIn, block_, sizeof block_);
    if (n == 0) return kEndOfInput;
    if (n < 0) return (interrupted() || errno == EAGAIN) ? kNoByte : kEndOfInput;
    next_ = 0;
    end_ = static_cast<size_t>(n);
    return static_cast<unsigned char>(block_[next_++]);
  }

 private:
  char block_[4096];
  size_t next_ = 0, end_ = 0;
};

bool readWindowSize(int& width, int& height) {
  winsize size{};
  if (ioctl(kOut, TIOCGWINSZ, &size) != 0) return false;
  if (size.ws_col > 0) width = size.ws_col;
  if (size.ws_row > 0) height = size.ws_row;
  return true;
}

class ProcessConsole : public TerminalConsole {
 public:
  using TerminalConsole::TerminalConsole;
  ~ProcessConsole() override {
    Finish();
    if (activeConsole == this) activeConsole = nullptr;
  }
};

}  // namespace

std::unique_ptr<Console> makeTerminalConsole(bool plainText) {
  TerminalIo io;
  io.isOutputTerminal = isatty(kOut) == 1;
  io.isInputTerminal = isatty(kIn) == 1;
  io.plainText = plainText;
  if (io.isOutputTerminal && !plainText) {
    readWindowSize(io.width, io.height);
    io.windowResized = [](int& width, int& height) {
      if (!windowResized) return false;
      windowResized = 0;
      return readWindowSize(width, height);
    };
  }
  io.write = [](std::string_view bytes) { writeAll(kOut, bytes.data(), bytes.size()); };
  auto reader = std::make_shared<InputReader>();
  io.readByte = [reader](int timeoutMs) { return (*reader)(timeoutMs); };
  io.enterKeyMode = enterKeyMode;
  io.leaveKeyMode = leaveKeyMode;
  outputIsTerminal = io.isOutputTerminal && !plainText ? 1 : 0;
  errorIsTerminal = isatty(kErr) == 1 ? 1 : 0;

  auto console = std::make_unique<ProcessConsole>(std::move(io));
  static bool registered = false;
  if (!registered) {
    registered = true;
    installSignalHandlers();
    installHandler(SIGWINCH, onWindowResize, SA_RESTART);
    std::atexit(finishAtExit);
  }
  activeConsole = console.get();
  return console;
}

void endProcessAfterStop(int signal) {
  alarm(0);
  finishAtExit();  // colours reset, console output pushed out, keyboard given back
  restoreTerminalNow();
  newlineAfterInterrupt(signal);
  dieOf(signal);
}

}  // namespace tarvik
