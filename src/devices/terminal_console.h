#pragma once
// The console of a Linux terminal: ANSI colours and cursor moves when stdout
// is a terminal, plain text otherwise; raw-mode termios keyboard.
//
// TerminalConsole does no system calls of its own for input and output: it
// talks to the outside through a TerminalIo, which makeTerminalConsole() wires
// to file descriptors 0 and 1 and tests wire to a fake terminal.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devices/console.h"
#include "devices/key_decoder.h"
#include "devices/sound.h"

namespace tarvik {

struct TerminalIo {
  std::function<void(std::string_view)> write;  // pushes bytes to the output device
  ReadByteFn readByte;                          // one input byte, kNoByte or kEndOfInput
  std::function<void()> enterKeyMode;           // keys unbuffered and unechoed; may be empty
  std::function<void()> leaveKeyMode;           // may be empty
  // True, with the new size, when the window was resized since the last
  // call; may be empty.
  std::function<bool(int& width, int& height)> windowResized;
  bool isOutputTerminal = false;
  bool isInputTerminal = false;
  bool plainText = false;  // no colour or cursor codes, even on a terminal
  int width = 80;
  int height = 25;
};

class TerminalConsole : public Console {
 public:
  static constexpr size_t kKeySlots = 512;

  explicit TerminalConsole(TerminalIo io, std::unique_ptr<SoundDevice> sound = makeSoundDevice());
  ~TerminalConsole() override;

  void SetColors(int fg, int bg, bool keepFg, bool keepBg) override;
  void ClearScreen() override;
  void Locate(int row, int column) override;
  void WriteText(std::string_view text, bool newline) override;
  void TabTo(int column) override;
  void NextZone() override;
  std::optional<std::string> ReadLine(bool newline) override;
  std::string PollKey() override;
  void WaitKey() override;
  void FlushKeys() override;
  void SleepMs(long long ms) override;
  double TimerSeconds() override;
  void Tone(int frequency, int durationMs) override;
  void PlayWave(const std::string* path, WaveMode mode) override;
  int MediaCommand(std::string_view command) override;
  void Beep() override;
  void StopSounds() override;

  int Width() const override;
  int Column() const override;
  bool IsInteractive() const override { return io_.isInputTerminal; }
  void Flush() override;

  // Resets the terminal's attributes, pushes out buffered output and gives
  // the keyboard back. Runs once; the destructor calls it too.
  void Finish();

 private:
  bool writesCodes() const { return io_.isOutputTerminal && !io_.plainText; }
  bool followWindow() const;
  void syncColours();
  void writeSpaces(int count);
  void enterKeyMode();
  void addPendingKey(std::string key);
  void collectAvailableKeys();
  std::optional<std::string> readEditedLine(bool newline);
  std::optional<std::string> readPlainLine(bool newline);
  void rememberLine(const std::string& line);

  TerminalIo io_;
  std::unique_ptr<SoundDevice> sound_;
  KeyReader keys_;
  std::deque<std::string> pendingKeys_;
  std::vector<std::string> history_;  // lines typed during the run, oldest first
  std::string buffer_;
  // The window size, taken up again whenever the window was resized.
  mutable int width_, height_;
  // The cursor's column counted from the start of the line without wrapping,
  // so that it stays right when a terminal reflows the line for a new width.
  long long lineColumn_ = 0;
  int fg_ = 7, bg_ = 0;
  int shownFgCode_ = -1, shownBgCode_ = -1;  // SGR colours last sent to the terminal; -1 unknown
  bool inKeyMode_ = false;
  bool finished_ = false;
};

// The console of this process: stdin and stdout, with the terminal put back
// in order at exit and on fatal signals. A plain console writes no colour or
// cursor codes and is 80 columns wide wherever its output goes, so that its
// transcript is the same on a terminal and in a file.
std::unique_ptr<Console> makeTerminalConsole(bool plainText = false);

// Ends the process once a termination signal has been noticed and the run
// has closed its files: the terminal is put back in order (with a newline
// after Ctrl+C, so that the shell's prompt starts on a line of its own) and
// the process ends as the signal asks (status 130 for Ctrl+C).
[[noreturn]] void endProcessAfterStop(int signal);

}  // namespace tarvik
