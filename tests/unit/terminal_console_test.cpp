/*
 * Runs the console against a terminal held in memory and checks the exact bytes written, the
 * column reported and the keys returned. Whether output and input are terminals is set separately:
 * escape sequences depend on the first, key-by-key editing on the second. Output is buffered, so a
 * test flushes before comparing it unless a line end, a typed line or the console's destruction
 * has already sent it. The console calls back into the fake terminal even while being destroyed,
 * so the fake is declared first in each test.
 */
#include "devices/terminal_console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <string>

#include "devices/ansi.h"

namespace tarvik {
namespace {

// A terminal in memory: what the console wrote, the bytes it may read.
struct FakeTerminal {
  std::string output;
  // Counts calls, not bytes, which is how the buffering test tells one large write from many small
  // ones.
  int writes = 0;
  std::string input;
  // Input is consumed by moving this index, so a test can append more bytes to `input` while the
  // console is in use.
  size_t nextInput = 0;
  bool inputEnds = true;  // after the bytes in `input`, end of input (else: nothing yet)
  int keyModeEntered = 0;
  int keyModeLeft = 0;

  // The callbacks capture `this`, so the fake must neither move nor be destroyed before the
  // console it returns.
  std::unique_ptr<TerminalConsole> console(bool outputTerminal, bool inputTerminal,
                                           bool plainText = false,
                                           std::function<bool(int&, int&)> windowResized = {},
                                           std::unique_ptr<SoundDevice> sound = makeSilentSound()) {
    TerminalIo io;
    io.plainText = plainText;
    io.write = [this](std::string_view bytes) {
      output.append(bytes);
      ++writes;
    };
    io.readByte = [this](int) {
      // The cast through unsigned char keeps bytes above 127 from turning into negative ints where
      // char is signed.
      if (nextInput < input.size()) return static_cast<int>(static_cast<unsigned char>(input[nextInput++]));
      return inputEnds ? kEndOfInput : kNoByte;
    };
    io.enterKeyMode = [this] { ++keyModeEntered; };
    io.leaveKeyMode = [this] { ++keyModeLeft; };
    io.isOutputTerminal = outputTerminal;
    io.isInputTerminal = inputTerminal;
    io.windowResized = std::move(windowResized);
    io.width = 80;
    io.height = 25;
    return std::make_unique<TerminalConsole>(std::move(io), std::move(sound));
  }
};

TEST(TerminalConsole, PaletteMapsOntoAnsiColours) {
  // The palette and ANSI swap red and blue: colour 1 is 34 and colour 4 is 31. Colours 8 to 15 are
  // the bright codes from 90 up.
  const int foreground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(ansi::foregroundCode(colour, 1), foreground[colour]) << colour;
    // 7 on 0 is left out because that pair maps to the terminal's default, 39, not to 37.
    if (colour != 7) {
      EXPECT_EQ(ansi::foregroundCode(colour, 0), foreground[colour]) << colour;
    }
    if (colour != 0) {
      EXPECT_EQ(ansi::backgroundCode(colour), foreground[colour] + 10) << colour;
    }
  }
  // The terminal's own colours: background 0, and 7 on 0.
  EXPECT_EQ(ansi::backgroundCode(0), 49);
  EXPECT_EQ(ansi::foregroundCode(7, 0), 39);
  // Only the low four bits count: 23 becomes 7 and 16 becomes 0, which is the default pair again.
  EXPECT_EQ(ansi::foregroundCode(7 + 16, 16), 39);
}

TEST(TerminalConsole, ColourSequencesOnlyWhenColoursChange) {
  FakeTerminal t;
  auto c = t.console(true, false);
  c->SetColors(14, 0, false, false);
  c->WriteText("a", false);
  c->SetColors(14, 0, false, false);
  c->WriteText("b", false);
  c->SetColors(12, 0, false, false);  // changed and changed back before any text
  c->SetColors(14, 0, false, false);
  c->WriteText("c", false);
  c->SetColors(1, 4, false, false);
  c->WriteText("d", false);
  c->SetColors(0, 15, true, false);  // background only
  c->WriteText("e", false);
  c->SetColors(9 + 16, 0, false, true);  // low 4 bits; foreground only
  c->WriteText("f", false);
  c->SetColors(7, 0, false, false);  // the default pair
  c->WriteText("g", false);
  c->SetColors(14, 0, false, true);
  c->WriteText("h", false);
  c->SetColors(7, 0, false, false);
  c->WriteText("i", false);
  // The foreground number stays 7, yet its code must be sent again: 7 on 0 was the default 39, but
  // on background 4 it is a real 37.
  c->SetColors(7, 4, false, false);
  c->WriteText("j", false);
  c->Flush();
  EXPECT_EQ(t.output, "\x1b[93;49ma" "b" "c" "\x1b[34;41md" "\x1b[107me" "\x1b[94mf"
                      "\x1b[39;49mg" "\x1b[93mh" "\x1b[39mi" "\x1b[37;41mj");
  c.reset();
  EXPECT_EQ(t.output.substr(t.output.size() - 4), "\x1b[0m");  // attributes reset at the end
}

// The colours go out before the clear, so the screen is erased in the new background. Locate takes
// row and column from 1, while Column counts from 0, so column 5 reads back as 4. The two rejected
// moves leave no bytes in the output.
TEST(TerminalConsole, CursorAndScreenOnATerminal) {
  FakeTerminal t;
  auto c = t.console(true, false);
  c->SetColors(7, 1, false, false);
  c->ClearScreen();
  c->Locate(3, 5);
  EXPECT_EQ(c->Column(), 4);
  c->Locate(26, 1);  // below the window: the cursor stays
  c->Locate(1, 81);  // beyond the width: likewise
  EXPECT_EQ(c->Column(), 4);
  c->Flush();
  EXPECT_EQ(t.output, "\x1b[37;44m\x1b[2J\x1b[H\x1b[3;5H");
}

// Output to a file, and a plain console even on a terminal.
TEST(TerminalConsole, NoEscapeSequencesWhenNotATerminalOrPlain) {
  for (bool plainTerminal : {false, true}) {
    FakeTerminal t;
    {
      // The inner scope destroys the console before the output is compared, which sends whatever
      // is still buffered and shows that no closing colour reset is written either. Locate is
      // ignored here, so the column stays at 2 and "c" follows "ab" directly.
      auto c = t.console(plainTerminal, false, plainTerminal);
      c->SetColors(14, 4, false, false);
      c->WriteText("ab", false);
      c->ClearScreen();
      c->Locate(5, 40);
      EXPECT_EQ(c->Column(), 2);
      c->WriteText("c", true);
      EXPECT_EQ(c->Width(), 80);
    }
    EXPECT_EQ(t.output, "abc\n") << plainTerminal;
  }
}

TEST(TerminalConsole, OutputIsBufferedUnlessATerminalEndsALine) {
  FakeTerminal file;
  auto c = file.console(false, false);
  // Each line is four letters and a line end, so 1000 of them make the 5000 bytes expected in a
  // single write.
  for (int i = 0; i < 1000; ++i) c->WriteText("line", true);
  EXPECT_EQ(file.writes, 0);
  c->Flush();
  EXPECT_EQ(file.writes, 1);
  EXPECT_EQ(file.output.size(), 5000u);

  FakeTerminal screen;
  auto s = screen.console(true, false);
  s->WriteText("no line end yet", false);
  EXPECT_EQ(screen.writes, 0);
  s->WriteText("", true);
  EXPECT_EQ(screen.output, "\x1b[39;49mno line end yet\n");
}

TEST(TerminalConsole, ColumnFollowsTheTextWritten) {
  FakeTerminal t;
  auto c = t.console(false, false);
  c->WriteText("abc", false);
  EXPECT_EQ(c->Column(), 3);
  // Only the text after the last line end counts: "y" stands alone, so the column is 1.
  c->WriteText("x\ny", false);
  EXPECT_EQ(c->Column(), 1);
  c->WriteText("z", true);
  EXPECT_EQ(c->Column(), 0);
}

TEST(TerminalConsole, PrintZonesAreFourteenWide) {
  FakeTerminal t;
  auto c = t.console(false, false);
  c->NextZone();
  EXPECT_EQ(c->Column(), 14);
  c->NextZone();  // right at a zone start: on to the next one
  EXPECT_EQ(c->Column(), 28);
  c->WriteText(std::string(42, 'x'), true);
  // The 42 characters before this ended their line, so these 70 start at column 0 and leave the
  // cursor at 70, itself a zone start.
  c->WriteText(std::string(70, 'y'), false);
  c->NextZone();  // the next zone would start at 70 + ... = 84, past the width
  EXPECT_EQ(c->Column(), 0);
  c->Flush();
  EXPECT_EQ(t.output, std::string(28, ' ') + std::string(42, 'x') + "\n" + std::string(70, 'y') + "\n");
}

TEST(TerminalConsole, TabTo) {
  FakeTerminal t;
  auto c = t.console(false, false);
  c->WriteText("abcdef", false);
  c->TabTo(3);  // left of the cursor: new line first
  EXPECT_EQ(c->Column(), 2);
  // TabTo counts from 1, so 10 means column 9. The cursor is at 2 after the new line, so seven
  // more spaces complete the nine in the expected output.
  c->TabTo(10);
  EXPECT_EQ(c->Column(), 9);
  c->TabTo(10);  // already there: nothing
  c->TabTo(85);  // beyond the width of 80: column 5 on a new line
  EXPECT_EQ(c->Column(), 4);
  c->Flush();
  EXPECT_EQ(t.output, "abcdef\n" + std::string(9, ' ') + "\n    ");
}

// The first poll takes in all the waiting input before it returns a key. The queue holds 512, so
// the 513th key pushes out the oldest, "1", and "2" comes first. Key mode is entered once for all
// the polls and left when the console is destroyed.
TEST(TerminalConsole, PendingKeysKeepTheNewest512) {
  FakeTerminal t;
  t.input = "12" + std::string(510, 'a') + "z";  // 513 keys
  t.inputEnds = false;
  auto c = t.console(true, true);
  EXPECT_EQ(c->PollKey(), "2");
  for (int i = 0; i < 510; ++i) ASSERT_EQ(c->PollKey(), "a");
  EXPECT_EQ(c->PollKey(), "z");
  EXPECT_EQ(c->PollKey(), "");
  EXPECT_EQ(t.keyModeEntered, 1);
  c.reset();
  EXPECT_EQ(t.keyModeLeft, 1);
}

TEST(TerminalConsole, ExtendedKeysPollAsTwoCharacters) {
  FakeTerminal t;
  t.input = "\x1b[Aq";
  t.inputEnds = false;
  auto c = t.console(true, true);
  // The three bytes of the Up sequence come back from one poll as a pair, \xff and a letter, so
  // the next poll already returns "q".
  EXPECT_EQ(c->PollKey(), "\xff" "H");
  EXPECT_EQ(c->PollKey(), "q");
}

TEST(TerminalConsole, WaitKeyLeavesTheKeyPending) {
  FakeTerminal t;
  t.input = "k";
  t.inputEnds = false;
  auto c = t.console(true, true);
  c->WaitKey();
  EXPECT_EQ(c->PollKey(), "k");
  t.input += "xy";
  // "xy" has not been read yet when this runs, so flushing must discard waiting terminal input as
  // well as keys already queued.
  c->FlushKeys();
  EXPECT_EQ(c->PollKey(), "");
}

// With the input at its end, WaitKey must return without a key, since none can ever come. ReadLine
// reports the end as nullopt, which differs from an empty line. Key mode is not entered because
// the input is not a terminal.
TEST(TerminalConsole, PipedInputEndingDoesNotHang) {
  FakeTerminal t;
  auto c = t.console(false, false);
  c->WaitKey();
  EXPECT_EQ(c->PollKey(), "");
  EXPECT_EQ(c->ReadLine(true), std::nullopt);
  EXPECT_EQ(t.keyModeEntered, 0);
}

TEST(TerminalConsole, ReadLineFromPipedInputEchoesTheLine) {
  FakeTerminal t;
  // The poll takes "a" without echoing it, so the first line is just "b", with its carriage return
  // dropped. "last" has no line end but still counts as a line; only the read after it reports the
  // end. The flag given to ReadLine decides whether the echo ends the line, which is why "hello"
  // and "last" run together.
  t.input = "ab\r\nhello\nlast";
  auto c = t.console(false, false);
  EXPECT_EQ(c->PollKey(), "a");  // one key; the rest stays for line input
  EXPECT_EQ(c->ReadLine(true), "b");
  EXPECT_EQ(c->ReadLine(false), "hello");
  EXPECT_EQ(c->Column(), 5);
  EXPECT_EQ(c->ReadLine(true), "last");
  EXPECT_EQ(c->ReadLine(true), std::nullopt);
  c->Flush();
  EXPECT_EQ(t.output, "b\nhellolast\n");
}

TEST(TerminalConsole, ReadLineOnATerminalEditsAndEchoes) {
  FakeTerminal t;
  // Escape followed by an ordinary letter clears the line: back two, two spaces, back two. \x7f
  // erases "b", and the tab fills the typed text to a multiple of 8, so "ac" gains six spaces. It
  // counts from the start of the typed text, not the screen: with "? " in front, the column ends
  // at 2 + 8 = 10. The literals are split so that the hex escapes do not take in the letters after
  // them.
  t.input = "xy\x1b" "ab\x7f" "c\t\r";
  t.inputEnds = false;
  auto c = t.console(true, true);
  c->WriteText("? ", false);
  EXPECT_EQ(c->ReadLine(false), "ac      ");
  EXPECT_EQ(c->Column(), 10);
  EXPECT_EQ(t.output, "\x1b[39;49m? xy\x1b[2D  \x1b[2Dab\b \bc      ");
  EXPECT_EQ(t.keyModeEntered, 1);
}

TEST(TerminalConsole, UpRecallsALineTypedEarlierInTheRun) {
  FakeTerminal t;
  // The third line goes up twice, past "second" to "first". Entering it makes "first" the newest
  // again, so a single Up on the fourth line recalls it and \x7f leaves "firs"; otherwise it would
  // start from "second".
  t.input = "first\rsecond\r\x1b[A\x1b[A\r\x1b[A\x7f\r";
  t.inputEnds = false;
  auto c = t.console(true, true);
  EXPECT_EQ(c->ReadLine(true), "first");
  EXPECT_EQ(c->ReadLine(true), "second");
  EXPECT_EQ(c->ReadLine(true), "first");
  EXPECT_EQ(c->ReadLine(true), "firs");  // the same line twice is kept once
}

TEST(TerminalConsole, WidthFollowsTheWindow) {
  FakeTerminal t;
  int newWidth = 0;
  // Reports each change once by setting newWidth back to 0. The callback holds newWidth by
  // reference, so that variable is declared before the console.
  auto c = t.console(true, false, false, [&](int& width, int& height) {
    if (newWidth == 0) return false;
    width = newWidth;
    height = 10;
    newWidth = 0;
    return true;
  });
  c->WriteText(std::string(50, 'x'), false);
  EXPECT_EQ(c->Column(), 50);
  // 50 characters fill one row of 40 and leave 10 on the next, so the column becomes 10 without
  // anything being written.
  newWidth = 40;  // the line now wraps after 40 columns
  EXPECT_EQ(c->Column(), 10);
  EXPECT_EQ(c->Width(), 40);
  c->TabTo(45);  // beyond the width: column 5
  EXPECT_EQ(c->Column(), 4);
  // 4 + 26 puts the cursor at 30, from where the next zone start is 42.
  c->WriteText(std::string(26, 'y'), false);
  c->NextZone();  // the next zone, at 42, is past the width
  EXPECT_EQ(c->Column(), 0);
  c->Locate(11, 1);  // below the 10 rows: the cursor stays
  c->Locate(10, 41);
  EXPECT_EQ(c->Column(), 0);
  c->Locate(10, 40);
  EXPECT_EQ(c->Column(), 39);
}

// The keys come from a terminal but the output does not go to one, so the erased "b" and the
// erasing itself must stay out of the file. Only the finished line is written.
TEST(TerminalConsole, TypedLineWithOutputToAFileRecordsOnlyTheResult) {
  FakeTerminal t;
  t.input = "ab\x7f" "c\r";
  t.inputEnds = false;
  auto c = t.console(false, true);
  EXPECT_EQ(c->ReadLine(true), "ac");
  c->Flush();
  EXPECT_EQ(t.output, "ac\n");
}

TEST(TerminalConsole, MediaOpenNeedsAReadableFile) {
  FakeTerminal t;
  auto c = t.console(false, false);
  std::string path = ::testing::TempDir() + "tarvik_media_test.mp3";
  // An empty file is enough for open to succeed. Once it is removed, the same command must return
  // something other than 0.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fclose(f);
  EXPECT_EQ(c->MediaCommand("open \"" + path + "\" type mpegvideo alias t_snd"), 0);
  EXPECT_EQ(c->MediaCommand("play t_snd wait"), 0);
  EXPECT_EQ(c->MediaCommand("close t_snd"), 0);
  std::remove(path.c_str());
  EXPECT_NE(c->MediaCommand("open \"" + path + "\" type mpegvideo alias t_snd"), 0);
}

// A sound device that is heard or not, and remembers its tones.
struct ToneCountingSound : SoundDevice {
  bool audible;
  // Points to a counter owned by the test, because the console takes ownership of the device and
  // the test can no longer reach it.
  int* tones;
  ToneCountingSound(bool a, int* t) : audible(a), tones(t) {}
  void Tone(int, int) override { ++*tones; }
  void PlayWave(const std::string*, WaveMode) override {}
  int MediaCommand(std::string_view) override { return 0; }
  bool Audible() override { return audible; }
  void StopAll() override {}
};

TEST(TerminalConsole, BeepRingsTheBellOnlyOnATerminalThatCannotBeHeard) {
  struct Case { bool outputTerminal, plainText, audible; const char* expected; };
  // The bell needs all three conditions: a terminal, not plain, and a device that is not audible.
  // Each later case breaks one of them and expects no bytes, while the tone is still requested
  // once in every case.
  for (Case c : {Case{true, false, false, "\a"}, Case{true, false, true, ""}, Case{false, false, false, ""},
                 Case{true, true, false, ""}}) {
    FakeTerminal t;
    int tones = 0;
    auto console = t.console(c.outputTerminal, false, c.plainText, {},
                             std::make_unique<ToneCountingSound>(c.audible, &tones));
    console->Beep();
    console->Flush();
    EXPECT_EQ(t.output, c.expected) << c.outputTerminal << c.plainText << c.audible;
    EXPECT_EQ(tones, 1) << "the beep still takes its time";
  }
}

}  // namespace
}  // namespace tarvik
