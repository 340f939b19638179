#pragma once
// The console, keyboard, clock and sound services that the interpreter uses.
// The terminal implementation talks ANSI escape codes and termios; tests use
// a recording fake.
#include <optional>
#include <string>
#include <string_view>

namespace tarvik {

enum class WaveMode { Sync, Async, Loop };

class Console {
 public:
  virtual ~Console() = default;

  // Colours 0..15 (low 4 bits used); a kept colour stays as it is.
  virtual void SetColors(int fg, int bg, bool keepFg, bool keepBg) = 0;
  virtual void ClearScreen() = 0;
  virtual void Locate(int row, int column) = 0;  // 1-based
  virtual void WriteText(std::string_view text, bool newline) = 0;
  virtual void TabTo(int column) = 0;            // 1-based
  virtual void NextZone() = 0;                   // 14-column print zones
  // One edited line; nullopt when the input has ended (no more lines will come).
  virtual std::optional<std::string> ReadLine(bool newline) = 0;
  // "" when no key is pending; one character; or char 255 + scan code for extended keys.
  virtual std::string PollKey() = 0;
  virtual void WaitKey() = 0;         // the key stays pending
  virtual void FlushKeys() = 0;       // discards every pending key
  virtual void SleepMs(long long ms) = 0;
  virtual double TimerSeconds() = 0;  // monotonic
  virtual void Tone(int frequency, int durationMs) = 0;
  virtual void PlayWave(const std::string* path, WaveMode mode) = 0;  // null path stops
  virtual int MediaCommand(std::string_view command) = 0;             // 0 is success
  // BEEP's sound: 1000 Hz for a quarter second. A console that cannot be
  // heard may ring the terminal's bell instead.
  virtual void Beep() { Tone(1000, 250); }
  // Cuts off every sound still playing; the end of a run calls it.
  virtual void StopSounds() {}

  virtual int Width() const = 0;
  virtual int Column() const = 0;  // 0-based column of the cursor
  virtual bool IsInteractive() const = 0;  // a keyboard is attached (stdin is a terminal)
  virtual void Flush() = 0;                // pushes buffered output to the device
};

}  // namespace tarvik
