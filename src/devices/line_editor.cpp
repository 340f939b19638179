#include "devices/line_editor.h"

namespace tarvik {
namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Characters on screen, counting a UTF-8 sequence as one.
size_t characterCount(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += isContinuationByte(c) ? 0 : 1;
  return n;
}

constexpr char kCtrlD = 4;
constexpr char kCtrlU = 21;

}  // namespace

LineEditor::Status LineEditor::apply(const std::string& key, std::string& echo) {
  if (key.empty()) return Status::Editing;
  unsigned char first = static_cast<unsigned char>(key[0]);
  if (first == 255 && key.size() == 2) return Status::Editing;  // cursor keys: not used
  switch (first) {
    case '\r':
      return Status::Done;
    case '\b':
      if (!text_.empty()) eraseLastCharacter(echo);
      return Status::Editing;
    case 0x1b:
    case kCtrlU: {
      size_t n = characterCount(text_);
      echo.append(n, '\b');
      echo.append(n, ' ');
      echo.append(n, '\b');
      text_.clear();
      return Status::Editing;
    }
    case '\t': {
      size_t spaces = 8 - characterCount(text_) % 8;
      text_.append(spaces, ' ');
      echo.append(spaces, ' ');
      return Status::Editing;
    }
    case kCtrlD:
      return text_.empty() ? Status::Ended : Status::Editing;
    default:
      if (first < 32) return Status::Editing;  // other control keys are ignored
      text_ += key;
      echo += key;
      return Status::Editing;
  }
}

void LineEditor::eraseLastCharacter(std::string& echo) {
  while (!text_.empty() && isContinuationByte(text_.back())) text_.pop_back();
  if (!text_.empty()) text_.pop_back();
  echo += "\b \b";
}

}  // namespace tarvik
