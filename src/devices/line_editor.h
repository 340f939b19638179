#pragma once
// The editing rules of console line input, kept apart from the terminal so
// they can be checked key by key. Keys are in the console's key form (see
// key_decoder.h). The text is UTF-8; the cursor moves by whole characters.
#include <string>
#include <vector>

namespace tarvik {

class LineEditor {
 public:
  enum class Status { Editing, Done, Ended };

  // `history` holds the earlier lines of the run, oldest first, for Up and
  // Down; it may be null and must outlive the editor.
  explicit LineEditor(const std::vector<std::string>* history = nullptr);

  // Applies one key. Done after Enter; Ended after Ctrl+D on an empty line
  // (the user closing the input).
  Status apply(const std::string& key);

  const std::string& text() const { return text_; }
  size_t cursor() const { return cursor_; }  // byte offset into text()

 private:
  void applyExtendedKey(unsigned char scanCode);
  void insert(const std::string& characters);
  void eraseCharacterAt(size_t offset);
  size_t previousCharacter(size_t offset) const;
  size_t nextCharacter(size_t offset) const;
  void recall(int step);

  std::string text_;
  size_t cursor_ = 0;
  const std::vector<std::string>* history_;
  size_t recalled_;    // the history line shown; history size for the line being typed
  std::string draft_;  // the line being typed, kept while earlier lines are shown
};

// UTF-8 helpers shared by the editor and its display: a character is a lead
// byte with its continuation bytes.
inline bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
size_t characterCount(const std::string& text, size_t endOffset);

}  // namespace tarvik
