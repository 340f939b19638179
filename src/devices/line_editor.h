#pragma once
// The editing rules of console line input, kept apart from the terminal so
// they can be checked key by key. Keys are in the console's key form (see
// key_decoder.h); the cursor always sits at the end of the line.
#include <string>

namespace tarvik {

class LineEditor {
 public:
  enum class Status { Editing, Done, Ended };

  // Applies one key and appends to `echo` the bytes that show the change on
  // a terminal. Done after Enter; Ended after Ctrl+D on an empty line (the
  // user closing the input).
  Status apply(const std::string& key, std::string& echo);

  const std::string& text() const { return text_; }

 private:
  void eraseLastCharacter(std::string& echo);

  std::string text_;
};

}  // namespace tarvik
