#include "devices/terminal_console.h"

#include <utility>

#include "devices/ansi.h"
#include "devices/clock.h"
#include "devices/line_editor.h"

namespace tarvik {
namespace {

// Output is gathered and written in large blocks, so that printing in a
// loop does not cost a system call per item.
constexpr size_t kOutputBufferBytes = 64 * 1024;
constexpr int kZoneWidth = 14;
constexpr int kKeyWaitStepMs = 50;
constexpr int kWaitForever = -1;

}  // namespace

TerminalConsole::TerminalConsole(TerminalIo io, std::unique_ptr<SoundDevice> sound)
    : io_(std::move(io)), sound_(std::move(sound)), keys_(io_.readByte) {
  if (io_.width < 1) io_.width = 80;
  if (io_.height < 1) io_.height = 25;
  buffer_.reserve(kOutputBufferBytes);
}

TerminalConsole::~TerminalConsole() { Finish(); }

void TerminalConsole::Finish() {
  if (finished_) return;
  finished_ = true;
  if (io_.isOutputTerminal && shownFg_ >= 0) buffer_ += ansi::kResetAttributes;
  Flush();
  if (inKeyMode_ && io_.leaveKeyMode) io_.leaveKeyMode();
  inKeyMode_ = false;
}

void TerminalConsole::Flush() {
  if (buffer_.empty()) return;
  io_.write(buffer_);
  buffer_.clear();
}

// ---- output -------------------------------------------------------------

void TerminalConsole::SetColors(int fg, int bg, bool keepFg, bool keepBg) {
  // Only remembered here; the terminal hears of it when text follows.
  if (!keepFg) fg_ = fg & 15;
  if (!keepBg) bg_ = bg & 15;
}

void TerminalConsole::syncColours() {
  if (!io_.isOutputTerminal || (fg_ == shownFg_ && bg_ == shownBg_)) return;
  buffer_ += ansi::colours(fg_ != shownFg_ ? fg_ : -1, bg_ != shownBg_ ? bg_ : -1);
  shownFg_ = fg_;
  shownBg_ = bg_;
}

void TerminalConsole::ClearScreen() {
  if (!io_.isOutputTerminal) return;
  syncColours();  // the screen is cleared in the current colours
  buffer_ += ansi::kClearAndHome;
  column_ = 0;
}

void TerminalConsole::Locate(int row, int column) {
  if (!io_.isOutputTerminal) return;
  if (row < 1 || column < 1 || row > io_.height || column > io_.width) return;
  buffer_ += ansi::moveTo(row, column);
  column_ = column - 1;
}

void TerminalConsole::WriteText(std::string_view text, bool newline) {
  if (text.empty() && !newline) return;
  syncColours();
  buffer_.append(text);
  size_t lineStart = text.find_last_of("\r\n");
  bool endsLine = newline || text.find('\n') != std::string_view::npos;
  if (lineStart == std::string_view::npos) {
    column_ += static_cast<int>(text.size());
  } else {
    column_ = static_cast<int>(text.size() - lineStart - 1);
  }
  // A line longer than the window continues on the next row, as the cursor does.
  if (column_ >= io_.width && io_.width > 0) column_ %= io_.width;
  if (newline) {
    buffer_ += '\n';
    column_ = 0;
  }
  // On a terminal each finished line shows at once.
  if (buffer_.size() >= kOutputBufferBytes || (endsLine && io_.isOutputTerminal)) Flush();
}

void TerminalConsole::writeSpaces(int count) {
  if (count > 0) WriteText(std::string(static_cast<size_t>(count), ' '), false);
}

void TerminalConsole::TabTo(int column) {
  int width = io_.width;
  if (column < 1) column = 1;
  if (column > width) column = (column - 1) % width + 1;
  if (column_ > column - 1) WriteText("", true);
  writeSpaces(column - 1 - column_);
}

void TerminalConsole::NextZone() {
  int next = (column_ / kZoneWidth + 1) * kZoneWidth;
  if (next >= io_.width) {
    WriteText("", true);
  } else {
    writeSpaces(next - column_);
  }
}

// ---- keyboard -----------------------------------------------------------

void TerminalConsole::enterKeyMode() {
  if (inKeyMode_ || !io_.isInputTerminal) return;
  inKeyMode_ = true;
  if (io_.enterKeyMode) io_.enterKeyMode();
}

void TerminalConsole::addPendingKey(std::string key) {
  if (key.empty()) return;
  if (pendingKeys_.size() == kKeySlots) pendingKeys_.pop_front();  // the oldest key is lost
  pendingKeys_.push_back(std::move(key));
}

void TerminalConsole::collectAvailableKeys() {
  while (std::optional<std::string> key = keys_.readKey(0)) addPendingKey(std::move(*key));
}

std::string TerminalConsole::PollKey() {
  Flush();
  if (io_.isInputTerminal) {
    enterKeyMode();
    collectAvailableKeys();
  } else if (pendingKeys_.empty()) {
    // Piped input: take one key at a time, so that what follows is left
    // for line input.
    return keys_.readKey(0).value_or("");
  }
  if (pendingKeys_.empty()) return "";
  std::string key = std::move(pendingKeys_.front());
  pendingKeys_.pop_front();
  return key;
}

void TerminalConsole::WaitKey() {
  Flush();
  enterKeyMode();
  while (pendingKeys_.empty()) {
    std::optional<std::string> key = keys_.readKey(kKeyWaitStepMs);
    if (key) {
      addPendingKey(std::move(*key));
    } else if (keys_.ended()) {
      return;  // no key will ever come
    }
  }
}

void TerminalConsole::FlushKeys() {
  if (io_.isInputTerminal) {
    enterKeyMode();
    collectAvailableKeys();
  }
  pendingKeys_.clear();
}

std::optional<std::string> TerminalConsole::ReadLine(bool newline) {
  Flush();
  return io_.isInputTerminal ? readEditedLine(newline) : readPlainLine(newline);
}

std::optional<std::string> TerminalConsole::readEditedLine(bool newline) {
  enterKeyMode();
  LineEditor editor;
  const int startColumn = column_;
  for (;;) {
    std::optional<std::string> key = keys_.readKey(kWaitForever);
    LineEditor::Status status = LineEditor::Status::Editing;
    std::string echo;
    if (key) {
      status = editor.apply(*key, echo);
    } else if (keys_.ended()) {
      status = editor.text().empty() ? LineEditor::Status::Ended : LineEditor::Status::Done;
    }
    if (status == LineEditor::Status::Ended) return std::nullopt;
    if (io_.isOutputTerminal) {
      if (!echo.empty()) {
        syncColours();
        buffer_ += echo;
        Flush();
      }
      column_ = startColumn + static_cast<int>(editor.text().size());
      if (status == LineEditor::Status::Done) {
        if (newline) WriteText("", true);
        return editor.text();
      }
    } else if (status == LineEditor::Status::Done) {
      // Output goes to a file: record the finished line, not the editing.
      WriteText(editor.text(), newline);
      return editor.text();
    }
  }
}

std::optional<std::string> TerminalConsole::readPlainLine(bool newline) {
  std::string line;
  bool gotAny = false;
  for (;;) {
    int b = keys_.readByte(kWaitForever);
    if (b == kEndOfInput) break;
    if (b == kNoByte) continue;  // interrupted; keep waiting
    gotAny = true;
    if (b == '\n') break;
    line.push_back(static_cast<char>(b));
  }
  if (!gotAny) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  WriteText(line, newline);  // shown as if it had been typed
  return line;
}

// ---- time and sound -----------------------------------------------------

void TerminalConsole::SleepMs(long long ms) {
  Flush();
  sleepMilliseconds(ms);
}

double TerminalConsole::TimerSeconds() { return monotonicSeconds(); }

void TerminalConsole::Tone(int frequency, int durationMs) {
  Flush();
  sound_->Tone(frequency, durationMs);
}

void TerminalConsole::PlayWave(const std::string* path, WaveMode mode) {
  Flush();
  sound_->PlayWave(path, mode);
}

int TerminalConsole::MediaCommand(std::string_view command) {
  Flush();
  return sound_->MediaCommand(command);
}

void TerminalConsole::Beep() {
  // Where no sound can be heard, the learner still hears the terminal's bell.
  if (io_.isOutputTerminal && !sound_->Audible()) buffer_ += '\a';
  Tone(1000, 250);
}

void TerminalConsole::StopSounds() { sound_->StopAll(); }

}  // namespace tarvik
