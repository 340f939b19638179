#include "devices/line_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "devices/key_decoder.h"
#include "devices/line_display.h"

namespace tarvik {
namespace {

const std::string kLeft = extendedKey(kScanLeft), kRight = extendedKey(kScanRight);
const std::string kHome = extendedKey(kScanHome), kEnd = extendedKey(kScanEnd);
const std::string kDel = extendedKey(kScanDel), kUp = extendedKey(kScanUp);
const std::string kDown = extendedKey(kScanDown);

struct Typed {
  std::string text;
  LineEditor::Status status;
};

Typed type(const std::vector<std::string>& keys, const std::vector<std::string>* history = nullptr) {
  LineEditor editor(history);
  LineEditor::Status status = LineEditor::Status::Editing;
  for (const std::string& key : keys) {
    status = editor.apply(key);
    if (status != LineEditor::Status::Editing) break;
  }
  return {editor.text(), status};
}

TEST(LineEditor, EditingKeys) {
  struct Case {
    std::vector<std::string> keys;
    std::string text;
  } cases[] = {
      {{"a", "b", "\r"}, "ab"},
      {{"a", "b", "\b", "c", "\r"}, "ac"},
      {{"\b", "x", "\r"}, "x"},  // nothing to delete
      {{"x", "y", "\x1b", "o", "k", "\r"}, "ok"},
      {{"a", "b", "c", "\t", "\r"}, "abc     "},
      {{"a", "b", "c", kLeft, kLeft, "\t", "\r"}, "a       bc"},  // tab stops count from the line start
      {{"\xc3\xa9", "\b", "e", "\r"}, "e"},                     // one character, two bytes
      {{"a", "\xc3\xa9", "b", kLeft, kLeft, "\b", "\r"}, "\xc3\xa9" "b"},
      {{"a", "\xc3\xa9", kLeft, kDel, "\r"}, "a"},
      {{"a", "b", "c", kLeft, kLeft, kDel, "\r"}, "ac"},
      {{"a", "b", "c", kHome, "x", kEnd, "y", "\r"}, "xabcy"},
      {{"a", kDel, kRight, kRight, kLeft, kLeft, kLeft, "b", "\r"}, "ba"},  // moves stop at the ends
      {{"b", "\x01", "a", "\x05", "c", "\r"}, "abc"},                      // Ctrl+A and Ctrl+E
      {{"a", "\x02", "\x80", extendedKey(kScanIns), "b", "\r"}, "ab"},      // ignored keys
  };
  for (const Case& c : cases) {
    Typed t = type(c.keys);
    EXPECT_EQ(t.status, LineEditor::Status::Done);
    EXPECT_EQ(t.text, c.text);
  }
}

TEST(LineEditor, UpAndDownRecallEarlierLines) {
  const std::vector<std::string> history = {"first", "second"};
  struct Case {
    std::vector<std::string> keys;
    std::string text;
  } cases[] = {
      {{kUp}, "second"},
      {{kUp, kUp, kUp}, "first"},  // stops at the oldest
      {{"dr", kUp, kUp, kDown, kDown}, "dr"},  // back to the line being typed
      {{kUp, "!", kHome, "<"}, "<second!"},
      {{kDown}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(type(c.keys, &history).text, c.text);
  EXPECT_EQ(type({kUp, "x"}).text, "x");  // no history at all
}

TEST(LineEditor, CtrlDEndsInputOnlyOnAnEmptyLine) {
  EXPECT_EQ(type({"\x04"}).status, LineEditor::Status::Ended);
  Typed t = type({"a", "\x04", "\r"});
  EXPECT_EQ(t.status, LineEditor::Status::Done);
  EXPECT_EQ(t.text, "a");
}

// A terminal screen as xterm keeps it, with the cursor on the bottom row:
// printable characters, backspace and the cursor moves the line display uses.
// Writing the last column leaves the cursor there until the next character
// wraps it; wrapping on the bottom row scrolls, a move down stops there. A
// relative move made while the cursor waits at the end of a row is flagged,
// as terminals disagree on it.
class Screen {
 public:
  explicit Screen(int width) : width_(width), cells_(1, std::vector<std::string>(width, " ")) {}

  void feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      if (bytes[i] == '\b') {
        ambiguous |= pending_;
        if (col_ > 0) --col_;
        pending_ = false;
        ++i;
      } else if (bytes[i] == '\x1b') {
        ASSERT_EQ(bytes[i + 1], '[');
        size_t j = i + 2;
        int n = 0;
        while (isdigit(static_cast<unsigned char>(bytes[j]))) n = n * 10 + (bytes[j++] - '0');
        move(bytes[j], n);
        i = j + 1;
      } else {
        size_t end = i + 1;
        while (end < bytes.size() && isContinuationByte(bytes[end])) ++end;
        put(bytes.substr(i, end - i));
        i = end;
      }
    }
  }

  std::string cell(long long offset) const {
    size_t row = static_cast<size_t>(offset / width_);
    return row < cells_.size() ? cells_[row][offset % width_] : " ";
  }
  // Where the next character would go, as an offset from the top left.
  long long nextOffset() const { return pending_ ? (row_ + 1LL) * width_ : row_ * 1LL * width_ + col_; }
  bool ambiguous = false;

 private:
  void put(const std::string& character) {
    if (pending_) {
      col_ = 0;
      if (++row_ == static_cast<int>(cells_.size())) cells_.emplace_back(width_, " ");
      pending_ = false;
    }
    cells_[row_][col_] = character;
    if (col_ == width_ - 1) {
      pending_ = true;
    } else {
      ++col_;
    }
  }
  void move(char command, int n) {
    ambiguous |= pending_ && (command == 'C' || command == 'D');
    pending_ = false;
    int lastRow = static_cast<int>(cells_.size()) - 1;
    switch (command) {
      case 'A': row_ = std::max(0, row_ - n); break;
      case 'B': row_ = std::min(lastRow, row_ + n); break;
      case 'C': col_ = std::min(width_ - 1, col_ + n); break;
      case 'D': col_ = std::max(0, col_ - n); break;
      case 'G': col_ = std::min(width_, n) - 1; break;
      default: FAIL() << "unexpected command " << command;
    }
  }

  int width_;
  std::vector<std::vector<std::string>> cells_;
  int row_ = 0, col_ = 0;
  bool pending_ = false;
};

// Random editing across wrapped rows: after every key the screen shows
// exactly the stored text, blanks where longer text was, and the cursor sits
// at the editor's cursor.
TEST(LineDisplay, ScreenAgreesWithTheTextAcrossWrappedRows) {
  const std::vector<std::string> keys = {"a", "b", "\xc3\xa9", "\b", "\b", kDel, kLeft, kLeft, kRight,
                                         kHome, kEnd, "\x1b", "\t", kUp, kDown};
  const std::vector<std::string> history = {"a line long enough to wrap more than twice", "x"};
  std::mt19937 random(7);
  for (int width : {5, 8, 13}) {
    for (int prompt : {0, 3, width - 1, width, 2 * width + 1}) {
      Screen screen(width);
      screen.feed(std::string(prompt, 'p'));
      LineDisplay display(prompt, width);
      LineEditor editor(&history);
      size_t widest = 0;
      for (int step = 0; step < 400; ++step) {
        const std::string& key = keys[random() % keys.size()];
        if (editor.apply(key) != LineEditor::Status::Editing) continue;
        if (characterCount(editor.text(), std::string::npos) > 45) editor.apply("\x1b");
        screen.feed(display.show(editor.text(), editor.cursor()));
        ASSERT_FALSE(screen.ambiguous) << "width " << width << " prompt " << prompt << " step " << step;

        std::string onScreen;
        size_t length = characterCount(editor.text(), std::string::npos);
        widest = std::max(widest, length);
        for (size_t i = 0; i < length; ++i) onScreen += screen.cell(prompt + static_cast<long long>(i));
        ASSERT_EQ(onScreen, editor.text()) << "width " << width << " prompt " << prompt << " step " << step;
        for (size_t i = length; i < widest; ++i) ASSERT_EQ(screen.cell(prompt + static_cast<long long>(i)), " ");
        ASSERT_EQ(screen.nextOffset(), prompt + static_cast<long long>(characterCount(editor.text(), editor.cursor())))
            << "width " << width << " prompt " << prompt << " step " << step;
      }
      for (int i = 0; i < prompt; ++i) ASSERT_EQ(screen.cell(i), "p");
    }
  }
}

TEST(LineDisplay, EchoOfSimpleEditsStaysShort) {
  LineDisplay display(2, 80);
  EXPECT_EQ(display.show("a", 1), "a");
  EXPECT_EQ(display.show("ab", 2), "b");
  EXPECT_EQ(display.show("a", 1), "\b \b");
  EXPECT_EQ(display.show("xa", 1), "\bxa\b");
  EXPECT_EQ(display.show("", 0), "\b  \x1b[2D");
  EXPECT_EQ(display.endColumn(), 2);
}

}  // namespace
}  // namespace tarvik
