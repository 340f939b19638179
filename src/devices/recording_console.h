/*
 * Stands in for a real console without touching a terminal, a clock or a sound device. Tests fill
 * the input queues beforehand and read the results afterwards. Tabs, zones and echoed input all go
 * through WriteText(), so they show up as ordinary text and newline events and keep the column up
 * to date. Polling and flushing keys leave no event.
 */
#pragma once
// A console that records what it is asked to do, for tests: plain output in
// `output`, and every call with its arguments in `events` (e.g. "colors 14 0").
#include <deque>
#include <string>
#include <vector>

#include "devices/console.h"

namespace tarvik {

class RecordingConsole : public Console {
 public:
  std::string output;
  std::vector<std::string> events;
  std::deque<std::string> inputLines;  // lines ReadLine returns, then end of input
  std::deque<std::string> keys;        // keys PollKey returns
  int width = 80;
  int fg = 7, bg = 0;
  // Moves on only through SleepMs(), which returns at once, so timed scripts give the same result
  // on each run.
  double clock = 0;

  void SetColors(int f, int b, bool keepFg, bool keepBg) override {
    // The event below holds the colours in force after the call, not the raw arguments: 30 is
    // recorded as 14, and a kept colour shows its earlier value.
    if (!keepFg) fg = f & 15;
    if (!keepBg) bg = b & 15;
    events.push_back("colors " + std::to_string(fg) + " " + std::to_string(bg));
  }
  void ClearScreen() override { events.push_back("cls"); column_ = 0; }
  void Locate(int row, int column) override {
    events.push_back("locate " + std::to_string(row) + " " + std::to_string(column));
    // Locate() counts columns from 1, column_ from 0.
    column_ = column - 1;
  }
  void WriteText(std::string_view text, bool newline) override {
    output.append(text);
    if (!text.empty()) events.push_back("text " + std::string(text));
    // Counts bytes and does not wrap at the width.
    column_ += static_cast<int>(text.size());
    if (newline) {
      output.push_back('\n');
      events.push_back("newline");
      column_ = 0;
    }
  }
  void TabTo(int n) override {
    // Positions past the width fold back into the line: with width 80, 85 becomes 5. If the column
    // is already beyond the target, a new line comes first.
    if (n > width) n = (n - 1) % width + 1;
    if (column_ > n - 1) WriteText("", true);
    WriteText(std::string(n - 1 - column_, ' '), false);
  }
  void NextZone() override {
    // Zones are 14 columns wide: from column 20 this writes 8 spaces to reach 28, while from 70
    // the next zone, 84, is past width 80 and starts a new line.
    int next = (column_ / 14 + 1) * 14;
    if (next >= width) WriteText("", true);
    else WriteText(std::string(next - column_, ' '), false);
  }
  std::optional<std::string> ReadLine(bool newline) override {
    if (inputLines.empty()) return std::nullopt;
    std::string line = inputLines.front();
    inputLines.pop_front();
    // Echoes the line as if it had been typed, so it also lands in the output.
    WriteText(line, newline);
    return line;
  }
  std::string PollKey() override {
    if (keys.empty()) return "";
    std::string k = keys.front();
    keys.pop_front();
    return k;
  }
  void WaitKey() override { events.push_back("waitkey"); }
  void FlushKeys() override { keys.clear(); }
  void SleepMs(long long ms) override {
    events.push_back("sleep " + std::to_string(ms));
    clock += ms / 1000.0;
  }
  double TimerSeconds() override { return clock; }
  void Tone(int f, int ms) override {
    events.push_back("tone " + std::to_string(f) + " " + std::to_string(ms));
  }
  void PlayWave(const std::string* path, WaveMode mode) override {
    events.push_back("wave " + (path ? *path : std::string("(stop)")) + " " +
                     std::to_string(static_cast<int>(mode)));
  }
  int MediaCommand(std::string_view command) override {
    events.push_back("media " + std::string(command));
    return 0;
  }
  int Width() const override { return width; }
  int Column() const override { return column_; }
  bool IsInteractive() const override { return false; }
  void Flush() override {}

 private:
  int column_ = 0;
};

}  // namespace tarvik
