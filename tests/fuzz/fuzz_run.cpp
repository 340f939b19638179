// libFuzzer target: the input bytes are a script. Each one takes the whole
// road a user's script takes (loading and import expansion, tokenizer,
// parser, one run) through the same driver as the terminal, with a console
// that throws its output away, answers no keys and runs a fake clock. A
// watchdog stops a run that goes on too long, the way Ctrl+C would.
//
// Scripts may open, write, delete and rename files, so when it can (as
// root) the target shuts itself into its working folder with chroot: every
// file a script names, absolute or not, is then inside that folder.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "devices/console.h"
#include "devices/stop_request.h"
#include "driver/driver.h"

namespace {

using tarvik::Console;
using tarvik::WaveMode;

class DiscardConsole : public Console {
 public:
  void SetColors(int, int, bool, bool) override {}
  void ClearScreen() override { column_ = 0; }
  void Locate(int, int column) override { column_ = column - 1; }
  void WriteText(std::string_view text, bool newline) override {
    column_ = newline ? 0 : static_cast<int>((column_ + text.size()) % 80);
  }
  void TabTo(int column) override { column_ = (column - 1) % 80; }
  void NextZone() override { column_ = (column_ / 14 + 1) * 14 % 80; }
  std::optional<std::string> ReadLine(bool) override { return std::nullopt; }
  std::string PollKey() override { return ""; }
  void WaitKey() override {}
  void FlushKeys() override {}
  // Time only passes when the script sleeps or looks at the clock, so a
  // loop that waits for TIMER still ends.
  void SleepMs(long long ms) override { clock_ += ms > 0 ? static_cast<double>(ms) / 1000 : 0; }
  double TimerSeconds() override { return clock_ += 0.001; }
  void Tone(int, int) override {}
  void PlayWave(const std::string*, WaveMode) override {}
  int MediaCommand(std::string_view) override { return 0; }
  int Width() const override { return 80; }
  int Column() const override { return column_; }
  bool IsInteractive() const override { return false; }
  void Flush() override {}

 private:
  int column_ = 0;
  double clock_ = 0;
};

// Asks the run to stop once `limit` has passed, unless it ended before.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::milliseconds limit)
      : thread_([this, limit] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_.wait_for(lock, limit, [this] { return finished_; })) tarvik::requestStop(SIGTERM);
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    thread_.join();
    tarvik::clearStopRequest();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

constexpr const char* kScriptName = "fuzz_input.tvk";

}  // namespace

// Fuzzing (corpus folders on the command line): shut in with chroot when
// root. Replaying inputs named as files: left as it is, so that the files
// can be read and a crash report names its source lines.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i) {
    struct stat st;
    if ((*argv)[i][0] != '-' && stat((*argv)[i], &st) == 0 && S_ISREG(st.st_mode)) return 0;
  }
  if (geteuid() == 0 && chroot(".") == 0 && chdir("/") == 0) return 0;
  std::fputs("fuzz_run: not shut in with chroot (not root): scripts can reach every file\n", stderr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream script(kScriptName, std::ios::binary | std::ios::trunc);
    script.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  DiscardConsole console;
  Watchdog watchdog(std::chrono::milliseconds(200));
  tarvik::runDriver({"--batch", kScriptName}, console);
  return 0;
}
