#include "devices/key_decoder.h"

namespace tarvik {
namespace {

// Terminals send an escape sequence in one burst; a lone Esc is followed by
// silence. This is how long we wait before calling an Esc lone.
constexpr int kSequenceWaitMs = 50;

std::optional<ScanCode> letterKey(int final) {
  switch (final) {
    case 'A': return kScanUp;
    case 'B': return kScanDown;
    case 'C': return kScanRight;
    case 'D': return kScanLeft;
    case 'H': return kScanHome;
    case 'F': return kScanEnd;
    default: return std::nullopt;
  }
}

// The "ESC [ n ~" keys; 7 and 8 are the rxvt forms of Home and End.
std::optional<ScanCode> tildeKey(int number) {
  switch (number) {
    case 1: case 7: return kScanHome;
    case 2: return kScanIns;
    case 3: return kScanDel;
    case 4: case 8: return kScanEnd;
    case 5: return kScanPgUp;
    case 6: return kScanPgDn;
    default: return std::nullopt;
  }
}

std::string keyOrNothing(std::optional<ScanCode> code) {
  return code ? extendedKey(*code) : std::string();
}

}  // namespace

std::string extendedKey(ScanCode code) {
  return std::string{static_cast<char>(255), static_cast<char>(code)};
}

int KeyReader::readByte(int timeoutMs) {
  if (pushedBack_ != kNoByte) {
    int b = pushedBack_;
    pushedBack_ = kNoByte;
    return b;
  }
  if (ended_) return kEndOfInput;
  int b = read_(timeoutMs);
  if (b == kEndOfInput) ended_ = true;
  return b;
}

std::optional<std::string> KeyReader::readKey(int timeoutMs) {
  int b = readByte(timeoutMs);
  if (b < 0) return std::nullopt;
  switch (b) {
    case 0x1b: return readEscape();
    case '\r': case '\n': return std::string("\r");
    case 127: case 8: return std::string("\b");
    default:
      if (b >= 0xC0 && b < 0xF8) return readUtf8(b);
      return std::string(1, static_cast<char>(b));
  }
}

std::string KeyReader::readEscape() {
  int b = readByte(kSequenceWaitMs);
  if (b == '[') return readCsi();
  if (b == 'O') return readSs3();
  // Esc on its own, or Esc followed by a key of its own (Alt+key arrives
  // this way): the next byte starts the next key.
  if (b >= 0) unread(b);
  return std::string("\x1b");
}

std::string KeyReader::readCsi() {
  // Parameter bytes (digits, ';') until a final byte in 0x40..0x7E.
  int number = -1;
  bool firstParameter = true;
  for (;;) {
    int b = readByte(kSequenceWaitMs);
    if (b < 0) return "";  // cut off: swallow what came
    if (b >= '0' && b <= '9') {
      if (firstParameter) number = (number < 0 ? 0 : number * 10) + (b - '0');
      continue;
    }
    if (b == ';') {
      firstParameter = false;
      continue;
    }
    if (b >= 0x20 && b < 0x40) continue;  // other parameter or intermediate bytes
    if (b == '[') {
      // The Linux console's function keys: ESC [ [ A .. ESC [ [ E.
      readByte(kSequenceWaitMs);
      return "";
    }
    if (b == '~') return keyOrNothing(tildeKey(number));
    if (b >= 0x40 && b <= 0x7E) return keyOrNothing(letterKey(b));
    // Not part of a sequence: drop the fragment, keep the key.
    unread(b);
    return "";
  }
}

std::string KeyReader::readSs3() {
  int b = readByte(kSequenceWaitMs);
  if (b < 0) {
    // Esc then "O" typed by hand.
    unread('O');
    return std::string("\x1b");
  }
  if (b == 'M') return std::string("\r");  // keypad Enter in application mode
  return keyOrNothing(letterKey(b));
}

std::string KeyReader::readUtf8(int lead) {
  // A UTF-8 character is one key, as the user typed one character.
  int continuations = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  std::string key(1, static_cast<char>(lead));
  for (int i = 0; i < continuations; ++i) {
    int b = readByte(kSequenceWaitMs);
    if (b < 0) break;
    if ((b & 0xC0) != 0x80) {
      unread(b);
      break;
    }
    key.push_back(static_cast<char>(b));
  }
  return key;
}

}  // namespace tarvik
