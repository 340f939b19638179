/*
 * Calls the command-line driver directly and compares its exit status and what it writes, word for
 * word or by its start. Before each test the fixture makes a scratch folder with a script that
 * prints nothing and an empty one, and removes the folder afterwards. A test passes an argument
 * list and a console that notes colour changes inside the recorded text, so one string comparison
 * covers wording, order and colour. The console gathers text over its whole life, which is why
 * tests that loop over cases make a new one for each run.
 */
#include "driver/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "devices/recording_console.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// Records output with a "{fg}" marker wherever the foreground colour changes,
// and pretends a keyboard is attached.
class DriverConsole : public RecordingConsole {
 public:
  std::string painted;

  // The marker goes in just before the text, and only if something is really written, so a colour
  // that is set and replaced in silence leaves no trace. An empty text with a line end counts as
  // written. Since lastFg_ starts at -1, the first output gets a marker too, as in "{7}Import
  // error".
  void WriteText(std::string_view text, bool newline) override {
    if (fg != lastFg_ && (!text.empty() || newline)) {
      painted += "{" + std::to_string(fg) + "}";
      lastFg_ = fg;
    }
    painted.append(text);
    if (newline) painted += '\n';
    // The base class must still see the call, because some tests compare its plain `output`, which
    // has no markers.
    RecordingConsole::WriteText(text, newline);
  }
  bool IsInteractive() const override { return true; }  // a keyboard is there to wait on
  // The event name has to match the one the console records; with another spelling this would be
  // false after any run.
  bool waitedForKey() const { return std::count(events.begin(), events.end(), "waitkey") > 0; }

 private:
  int lastFg_ = -1;
};

const char* kUsage =
    "{11}Usage: Tarvik [--batch] <script>\n"
    "Where <script> is a relative path to a .tvk script to run.\n";

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("tarvik_driver_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // A script that prints nothing of its own.
    script_ = (dir_ / "quiet.tvk").string();
    // The unnamed stream closes at the end of the statement, so the script is complete on disk
    // before a driver run reads it.
    std::ofstream(script_, std::ios::binary) << "' nothing to say\r\n";
    std::ofstream(dir_ / "empty.tvk", std::ios::binary);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::string script_;
  DriverConsole console;
};

TEST_F(DriverTest, UsageWhenNoScriptIsNamed) {
  // The name after an empty argument is ignored, and an argument of blanks alone does not count as
  // a script.
  const std::vector<std::string> cases[] = {
      {},
      {"--batch"},
      {"", "quiet.tvk"},  // an empty argument ends the scan
      {"-b", "", "quiet.tvk"},
      {"   "},
  };
  for (const std::vector<std::string>& args : cases) {
    DriverConsole con;
    EXPECT_EQ(runDriver(args, con), 0);
    EXPECT_EQ(con.painted, kUsage);
    EXPECT_FALSE(con.waitedForKey());
  }
}

TEST_F(DriverTest, HelpVersionAndUnknownOptionsWritePlainText) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string outStart;  // what standard output starts with
    std::string errStart;
  } cases[] = {
      {{"--help", script_}, 0, "Usage: tarvik [options] <script>\n", ""},
      {{script_, "-H"}, 0, "Usage: tarvik [options] <script>\n", ""},
      {{"--Version"}, 0, "Tarvik v0.8.3\n", ""},
      {{"-x", script_}, 2, "", "tarvik: unknown option \"-x\"\nUsage: tarvik [options] <script>\n"},
      {{"--version", "--bogus"}, 0, "Tarvik v0.8.3\n", ""},  // the first request decides
      {{"-", "--help"}, 2, "", "tarvik: unknown option \"-\"\n"},
  };
  for (const Case& c : cases) {
    DriverConsole con;
    std::ostringstream out, err;
    EXPECT_EQ(runDriver(c.args, con, out, err), c.status) << c.args[0];
    EXPECT_EQ(out.str().substr(0, c.outStart.size()), c.outStart) << c.args[0];
    EXPECT_EQ(err.str().substr(0, c.errStart.size()), c.errStart) << c.args[0];
    // Comparing a start of "" succeeds for any text, so these two checks are what requires the
    // other stream to stay empty.
    EXPECT_EQ(out.str().empty(), c.outStart.empty()) << c.args[0];
    EXPECT_EQ(err.str().empty(), c.errStart.empty()) << c.args[0];
    EXPECT_EQ(con.output, "") << c.args[0];  // the script did not run
    EXPECT_TRUE(con.events.empty()) << c.args[0];
  }
}

TEST_F(DriverTest, UnreadableOrEmptyScriptFails) {
  for (std::string path : {(dir_ / "missing.tvk").string(), (dir_ / "empty.tvk").string()}) {
    DriverConsole con;
    EXPECT_EQ(runDriver({path}, con), 1);
    EXPECT_EQ(con.painted, "{12}Could not read file: " + path + "\n");
    EXPECT_FALSE(con.waitedForKey());
  }
}

TEST_F(DriverTest, InteractiveRunShowsBannerAndClosingLineWithoutAKeyWait) {
  // The blanks around the path are gone in the expected "Loading" line. The second name has no
  // file behind it, yet the run succeeds without mentioning it.
  EXPECT_EQ(runDriver({"  " + script_ + " ", "second.tvk"}, console), 0);
  EXPECT_EQ(console.painted,
            "{11}Tarvik v0.8.3\nSmall. Simple. Educational.\n"
            "{3}\nLoading \"" + script_ + "\"...\n\n"
            "{10}\nExecution complete.\n");
  // The last marker was {10}; the change back to 7 comes with no further output, so it can be seen
  // only in fg.
  EXPECT_EQ(console.fg, 7);
  EXPECT_FALSE(console.waitedForKey());
}

TEST_F(DriverTest, BatchAndPlainSwitchesInAnyCaseSilenceTheDriver) {
  for (const char* sw : {"--batch", "--BATCH", "-b", "-B", "--Batch", "--plain", "--PLAIN"}) {
    DriverConsole con;
    EXPECT_EQ(runDriver({script_, sw}, con), 0);
    EXPECT_EQ(con.painted, "") << sw;
  }
}

// Unlike --batch, a plain run reads what is typed and shows it as typed.
TEST_F(DriverTest, PlainRunReadsInput) {
  std::string script = (dir_ / "ask.tvk").string();
  std::ofstream(script, std::ios::binary) << "INPUT \"Name\"; n$\nPRINT \"Hi \"; n$\nINPUT x\n";
  console.inputLines = {"Ada"};
  EXPECT_EQ(runDriver({"--plain", script}, console), 1);  // the input ends at the second INPUT
  // The one input line answers the first INPUT and appears after its prompt. The second INPUT
  // finds nothing, so its "? " is followed by a line end before the error.
  EXPECT_EQ(console.output, "Name? Ada\nHi Ada\n? \nRuntime error: Input ended while waiting for INPUT\n");
  EXPECT_FALSE(console.waitedForKey());
}

TEST_F(DriverTest, ImportsResolveNextToTheScript) {
  std::string script = (dir_ / "imports.tvk").string();
  std::ofstream(script, std::ios::binary) << "import \"gone.tvk\"\n";
  // A failed import is still reported under -b and leaves the status at 0. The full path in the
  // message proves that the name was joined to the script's folder.
  EXPECT_EQ(runDriver({"-b", script}, console), 0);
  EXPECT_EQ(console.painted,
            "{7}Import error: Could not read file \"" + (dir_ / "gone.tvk").string() + "\"\n");
}

}  // namespace
}  // namespace tarvik
