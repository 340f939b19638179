// Wires the terminal console to file descriptors 0 and 1 and makes sure the
// terminal is left as it was found: at normal exit, on Ctrl+C, on Ctrl+Z and
// on fatal signals.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "devices/ansi.h"
#include "devices/terminal_console.h"

namespace tarvik {
namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

// What the signal handlers need, in plain globals they may read.
termios savedModes{};
termios keyModes{};
volatile sig_atomic_t keyModeActive = 0;
volatile sig_atomic_t outputIsTerminal = 0;
volatile sig_atomic_t windowResized = 0;
TerminalConsole* activeConsole = nullptr;

void writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, -1);
    } else {
      return;  // the output is gone; nothing more to do with it
    }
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

void onInterrupt(int) {
  restoreTerminalNow();
  _exit(130);
}

void onFatalSignal(int signal) {
  // Installed with SA_RESETHAND and SA_NODEFER: raising again takes the
  // default action at once.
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
  installHandler(SIGINT, onInterrupt, 0);
  for (int number : {SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
    installHandler(number, onFatalSignal, SA_RESETHAND | SA_NODEFER);
  }
  installHandler(SIGTSTP, onStop, SA_RESTART);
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
  int operator()(int timeoutMs) {
    if (next_ < end_) return static_cast<unsigned char>(block_[next_++]);
    pollfd p{kIn, POLLIN, 0};
    int ready = poll(&p, 1, timeoutMs);
    if (ready == 0) return kNoByte;
    if (ready < 0) return errno == EINTR ? kNoByte : kEndOfInput;
    ssize_t n = ::read(kIn, block_, sizeof block_);
    if (n == 0) return kEndOfInput;
    if (n < 0) return (errno == EINTR || errno == EAGAIN) ? kNoByte : kEndOfInput;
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

}  // namespace tarvik
