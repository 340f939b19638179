#include "devices/terminal_console.h"

#include <utility>

#include "devices/ansi.h"
#include "devices/clock.h"
#include "devices/line_display.h"
#include "devices/line_editor.h"
#include "storage/text.h"

namespace tarvik {
namespace {

// Output is gathered and written in large blocks, so that printing in a
// loop does not cost a system call per item.
constexpr size_t kOutputBufferBytes = 64 * 1024;
constexpr int kZoneWidth = 14;
constexpr int kKeyWaitStepMs = 50;
constexpr int kWaitForever = -1;
constexpr size_t kHistoryLines = 1000;

}  // namespace

TerminalConsole::TerminalConsole(TerminalIo io, std::unique_ptr<SoundDevice> sound)
    : io_(std::move(io)),
      sound_(std::move(sound)),
      keys_(io_.readByte),
      width_(io_.width > 0 ? io_.width : 80),
      height_(io_.height > 0 ? io_.height : 25) {
  buffer_.reserve(kOutputBufferBytes);
}

TerminalConsole::~TerminalConsole() { Finish(); }

void TerminalConsole::Finish() {
  if (finished_) return;
  finished_ = true;
  // The terminal is left in its own default colours.
  if (writesCodes() && shownFgCode_ >= 0) buffer_ += ansi::kResetAttributes;
  Flush();
  if (inKeyMode_ && io_.leaveKeyMode) io_.leaveKeyMode();
  inKeyMode_ = false;
}

void TerminalConsole::Flush() {
  if (buffer_.empty()) return;
  io_.write(buffer_);
  buffer_.clear();
}

// ---- window -------------------------------------------------------------

// Takes up the new size when the window was resized since the last look.
bool TerminalConsole::followWindow() const {
  int width = width_, height = height_;
  if (!io_.windowResized || !io_.windowResized(width, height)) return false;
  if (width > 0) width_ = width;
  if (height > 0) height_ = height;
  return true;
}

int TerminalConsole::Width() const {
  followWindow();
  return width_;
}

// A line longer than the window continues on the next row, as the cursor does.
int TerminalConsole::Column() const {
  followWindow();
  return static_cast<int>(lineColumn_ % width_);
}

// ---- output -------------------------------------------------------------

void TerminalConsole::SetColors(int fg, int bg, bool keepFg, bool keepBg) {
  // Only remembered here; the terminal hears of it when text follows.
  if (!keepFg) fg_ = fg & 15;
  if (!keepBg) bg_ = bg & 15;
}

void TerminalConsole::syncColours() {
  if (!writesCodes()) return;
  int fgCode = ansi::foregroundCode(fg_, bg_);
  int bgCode = ansi::backgroundCode(bg_);
  if (fgCode == shownFgCode_ && bgCode == shownBgCode_) return;
  buffer_ += ansi::graphics(fgCode != shownFgCode_ ? fgCode : -1, bgCode != shownBgCode_ ? bgCode : -1);
  shownFgCode_ = fgCode;
  shownBgCode_ = bgCode;
}

void TerminalConsole::ClearScreen() {
  if (!writesCodes()) return;
  syncColours();  // the screen is cleared in the current colours
  buffer_ += ansi::kClearAndHome;
  lineColumn_ = 0;
}

void TerminalConsole::Locate(int row, int column) {
  if (!writesCodes()) return;
  followWindow();
  if (row < 1 || column < 1 || row > height_ || column > width_) return;
  buffer_ += ansi::moveTo(row, column);
  lineColumn_ = column - 1;
}

void TerminalConsole::WriteText(std::string_view text, bool newline) {
  if (text.empty() && !newline) return;
  syncColours();
  buffer_.append(text);
  size_t lineStart = text.find_last_of("\r\n");
  bool endsLine = newline || text.find('\n') != std::string_view::npos;
  if (lineStart == std::string_view::npos) {
    lineColumn_ += static_cast<long long>(text.size());
  } else {
    lineColumn_ = static_cast<long long>(text.size() - lineStart - 1);
  }
  if (newline) {
    buffer_ += '\n';
    lineColumn_ = 0;
  }
  // On a terminal each finished line shows at once.
  if (buffer_.size() >= kOutputBufferBytes || (endsLine && io_.isOutputTerminal)) Flush();
}

void TerminalConsole::writeSpaces(int count) {
  if (count > 0) WriteText(std::string(static_cast<size_t>(count), ' '), false);
}

void TerminalConsole::TabTo(int column) {
  int width = Width();
  if (column < 1) column = 1;
  if (column > width) column = (column - 1) % width + 1;
  int now = Column();
  if (now > column - 1) {
    WriteText("", true);
    now = 0;
  }
  writeSpaces(column - 1 - now);
}

void TerminalConsole::NextZone() {
  int now = Column();
  int next = (now / kZoneWidth + 1) * kZoneWidth;
  if (next >= width_) {
    WriteText("", true);
  } else {
    writeSpaces(next - now);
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
  // The keyboard is taken before the prompt shows, so that keys typed at the
  // prompt are never echoed by the terminal as well.
  enterKeyMode();
  Flush();
  return io_.isInputTerminal ? readEditedLine(newline) : readPlainLine(newline);
}

std::optional<std::string> TerminalConsole::readEditedLine(bool newline) {
  LineEditor editor(&history_);
  // Output to a file records the finished line, not the editing.
  std::optional<LineDisplay> display;
  if (io_.isOutputTerminal) display.emplace(lineColumn_, Width());
  for (;;) {
    std::optional<std::string> key = keys_.readKey(kWaitForever);
    LineEditor::Status status = LineEditor::Status::Editing;
    if (key) {
      status = editor.apply(*key);
    } else if (keys_.ended()) {
      status = editor.text().empty() ? LineEditor::Status::Ended : LineEditor::Status::Done;
    }
    if (status == LineEditor::Status::Ended) return std::nullopt;
    bool done = status == LineEditor::Status::Done;
    if (display) {
      if (followWindow()) display->resize(width_);
      // A finished line leaves the cursor after its end.
      std::string echo = display->show(editor.text(), done ? editor.text().size() : editor.cursor());
      if (!echo.empty()) {
        syncColours();
        buffer_ += echo;
        Flush();
      }
    }
    if (done) {
      rememberLine(editor.text());
      if (display) {
        lineColumn_ = display->endColumn();
        if (newline) WriteText("", true);
      } else {
        WriteText(editor.text(), newline);
      }
      return editor.text();
    }
  }
}

void TerminalConsole::rememberLine(const std::string& line) {
  if (line.empty() || (!history_.empty() && history_.back() == line)) return;
  if (history_.size() == kHistoryLines) history_.erase(history_.begin());
  history_.push_back(line);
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
    checkTextSize(line.size() + 1);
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
  if (writesCodes() && !sound_->Audible()) buffer_ += '\a';
  Tone(1000, 250);
}

void TerminalConsole::StopSounds() { sound_->StopAll(); }

}  // namespace tarvik
