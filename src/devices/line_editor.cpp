/*
 * Applies keys one at a time to a UTF-8 text and a byte cursor. apply() sorts cursor block keys
 * from ordinary ones, and both paths change the text through the same small helpers. These step
 * over continuation bytes, which keeps the cursor on the start of a character or at the end of the
 * text. Recalled history lines are copied into the text, so editing one leaves the history as it
 * was.
 */
#include "devices/line_editor.h"

#include "devices/key_decoder.h"

namespace tarvik {
namespace {

constexpr char kCtrlA = 1;
constexpr char kCtrlD = 4;
constexpr char kCtrlE = 5;
constexpr char kCtrlU = 21;
constexpr char kEsc = 0x1b;
constexpr size_t kTabStop = 8;

}  // namespace

size_t characterCount(const std::string& text, size_t endOffset) {
  size_t n = 0;
  for (size_t i = 0; i < endOffset && i < text.size(); ++i) n += isContinuationByte(text[i]) ? 0 : 1;
  return n;
}

// One past the newest history line stands for the line being typed, so without history the index
// is simply 0.
LineEditor::LineEditor(const std::vector<std::string>* history)
    : history_(history), recalled_(history ? history->size() : 0) {}

LineEditor::Status LineEditor::apply(const std::string& key) {
  if (key.empty()) return Status::Editing;
  unsigned char first = static_cast<unsigned char>(key[0]);
  // The byte 255 never occurs in UTF-8, so this prefix cannot be mistaken for typed text.
  if (first == 255 && key.size() == 2) {
    applyExtendedKey(static_cast<unsigned char>(key[1]));
    return Status::Editing;
  }
  switch (first) {
    case '\r':
      return Status::Done;
    case '\b':
      if (cursor_ > 0) {
        // Step back first, because eraseCharacterAt() removes the character that begins at the
        // offset it is given.
        cursor_ = previousCharacter(cursor_);
        eraseCharacterAt(cursor_);
      }
      return Status::Editing;
    case kEsc:
    case kCtrlU:
      // The place in the history stays as it is: the next Up or Down goes on from the line last
      // shown.
      text_.clear();
      cursor_ = 0;
      return Status::Editing;
    case kCtrlA:
      cursor_ = 0;
      return Status::Editing;
    case kCtrlE:
      cursor_ = text_.size();
      return Status::Editing;
    case '\t':
      // Spaces up to the next tab stop, counted from the start of the line.
      insert(std::string(kTabStop - characterCount(text_, cursor_) % kTabStop, ' '));
      return Status::Editing;
    case kCtrlD:
      return text_.empty() ? Status::Ended : Status::Editing;
    default:
      // Other control keys, and a stray continuation byte that would join
      // the character before it, are ignored.
      if (first < 32 || first == 127 || isContinuationByte(key[0])) return Status::Editing;
      insert(key);
      return Status::Editing;
  }
}

void LineEditor::applyExtendedKey(unsigned char scanCode) {
  switch (scanCode) {
    case kScanLeft: cursor_ = previousCharacter(cursor_); break;
    case kScanRight: cursor_ = nextCharacter(cursor_); break;
    case kScanHome: cursor_ = 0; break;
    case kScanEnd: cursor_ = text_.size(); break;
    case kScanDel: eraseCharacterAt(cursor_); break;
    case kScanUp: recall(-1); break;
    case kScanDown: recall(+1); break;
    default: break;  // Ins, PgUp, PgDn
  }
}

void LineEditor::insert(const std::string& characters) {
  text_.insert(cursor_, characters);
  cursor_ += characters.size();
}

void LineEditor::eraseCharacterAt(size_t offset) {
  if (offset < text_.size()) text_.erase(offset, nextCharacter(offset) - offset);
}

size_t LineEditor::previousCharacter(size_t offset) const {
  if (offset == 0) return 0;
  do --offset;
  while (offset > 0 && isContinuationByte(text_[offset]));
  return offset;
}

size_t LineEditor::nextCharacter(size_t offset) const {
  if (offset >= text_.size()) return text_.size();
  do ++offset;
  while (offset < text_.size() && isContinuationByte(text_[offset]));
  return offset;
}

// Up shows the line before the one shown, Down the one after; past the
// newest comes back the line that was being typed.
void LineEditor::recall(int step) {
  if (!history_) return;
  size_t newest = history_->size();
  if ((step < 0 && recalled_ == 0) || (step > 0 && recalled_ >= newest)) return;
  // The draft is saved only on leaving the typed line. Changes made to a recalled line are dropped
  // on the next step. With 3 history lines, Up goes from 3 to 2 and saves the draft; Down returns
  // to 3 and restores it.
  if (recalled_ == newest) draft_ = text_;
  recalled_ = step < 0 ? recalled_ - 1 : recalled_ + 1;
  text_ = recalled_ == newest ? draft_ : (*history_)[recalled_];
  cursor_ = text_.size();
}

}  // namespace tarvik
