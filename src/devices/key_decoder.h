#pragma once
// Turns the bytes a terminal sends into keys in the console's key form: one
// character for an ordinary key (Enter 13, Backspace 8, Tab 9, Esc 27), or
// the character 255 followed by the PC scan code for the cursor block keys.
#include <functional>
#include <optional>
#include <string>

namespace tarvik {

// Results of a byte read besides the byte itself (0..255).
constexpr int kNoByte = -1;      // nothing arrived within the timeout
constexpr int kEndOfInput = -2;  // the input is closed for good

// Reads one byte, waiting at most timeoutMs (0: do not wait, negative: wait
// as long as it takes).
using ReadByteFn = std::function<int(int timeoutMs)>;

// Scan codes of the extended keys.
enum ScanCode : unsigned char {
  kScanHome = 71,
  kScanUp = 72,
  kScanPgUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPgDn = 81,
  kScanIns = 82,
  kScanDel = 83,
};

std::string extendedKey(ScanCode code);

class KeyReader {
 public:
  explicit KeyReader(ReadByteFn read) : read_(std::move(read)) {}

  // One raw byte (or kNoByte / kEndOfInput); a byte put back comes first.
  int readByte(int timeoutMs);
  void unread(int byte) { pushedBack_ = byte; }

  // The next key. nullopt when no byte arrived within the timeout (or the
  // input has ended); "" when bytes arrived but formed no key worth
  // reporting (an unknown escape sequence, which is swallowed whole).
  std::optional<std::string> readKey(int timeoutMs);

  bool ended() const { return ended_; }

 private:
  std::string readEscape();
  std::string readCsi();
  std::string readSs3();
  std::string readUtf8(int lead);

  ReadByteFn read_;
  int pushedBack_ = kNoByte;
  bool ended_ = false;
};

}  // namespace tarvik
