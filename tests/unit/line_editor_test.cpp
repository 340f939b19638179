#include "devices/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvik {
namespace {

struct Typed {
  std::string text;
  std::string echo;
  LineEditor::Status status;
};

Typed type(const std::vector<std::string>& keys) {
  LineEditor editor;
  std::string echo;
  LineEditor::Status status = LineEditor::Status::Editing;
  for (const std::string& key : keys) {
    status = editor.apply(key, echo);
    if (status != LineEditor::Status::Editing) break;
  }
  return {editor.text(), echo, status};
}

TEST(LineEditor, EditingKeys) {
  const std::string up{static_cast<char>(255), 72};
  struct Case {
    std::vector<std::string> keys;
    std::string text;
    std::string echo;
  } cases[] = {
      {{"a", "b", "\r"}, "ab", "ab"},
      {{"a", "b", "\b", "c", "\r"}, "ac", "ab\b \bc"},
      {{"\b", "x", "\r"}, "x", "x"},  // nothing to delete
      {{"x", "y", "\x1b", "o", "k", "\r"}, "ok", "xy\b\b  \b\bok"},
      {{"a", "b", "c", "\t", "\r"}, "abc     ", "abc     "},
      {{"\t", "\r"}, "        ", "        "},
      {{"\xc3\xa9", "\b", "e", "\r"}, "e", "\xc3\xa9\b \be"},  // one character, two bytes
      {{"a", up, "\x01", "b", "\r"}, "ab", "ab"},           // cursor and control keys ignored
  };
  for (const Case& c : cases) {
    Typed t = type(c.keys);
    EXPECT_EQ(t.status, LineEditor::Status::Done);
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.echo, c.echo);
  }
}

TEST(LineEditor, CtrlDEndsInputOnlyOnAnEmptyLine) {
  EXPECT_EQ(type({"\x04"}).status, LineEditor::Status::Ended);
  Typed t = type({"a", "\x04", "\r"});
  EXPECT_EQ(t.status, LineEditor::Status::Done);
  EXPECT_EQ(t.text, "a");
}

}  // namespace
}  // namespace tarvik
