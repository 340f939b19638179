#include "driver/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "devices/recording_console.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// Records output with a "{fg}" marker wherever the foreground colour changes,
// and lets a test pretend a keyboard is attached.
class DriverConsole : public RecordingConsole {
 public:
  std::string painted;
  bool interactive = true;

  void WriteText(std::string_view text, bool newline) override {
    if (fg != lastFg_ && (!text.empty() || newline)) {
      painted += "{" + std::to_string(fg) + "}";
      lastFg_ = fg;
    }
    painted.append(text);
    if (newline) painted += '\n';
    RecordingConsole::WriteText(text, newline);
  }
  void FlushKeys() override {
    events.push_back("flushkeys");
    RecordingConsole::FlushKeys();
  }
  bool IsInteractive() const override { return interactive; }

  bool waitedForKey() const {
    auto wait = std::find(events.begin(), events.end(), "waitkey");
    if (wait == events.end()) return false;
    // Keys already waiting are discarded before the wait.
    return wait != events.begin() && *(wait - 1) == "flushkeys";
  }

 private:
  int lastFg_ = -1;
};

const char* kUsage =
    "{11}Usage: Tarvik [--batch] <script>\n"
    "Where <script> is a relative path to a .tvk script to run.\n";

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tarvik_driver_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // A script that prints nothing of its own.
    script_ = (dir_ / "quiet.tvk").string();
    std::ofstream(script_, std::ios::binary) << "' nothing to say\r\n";
    std::ofstream(dir_ / "empty.tvk", std::ios::binary);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::string script_;
  DriverConsole console;
};

TEST_F(DriverTest, UsageWhenNoScriptIsNamed) {
  struct Case {
    std::vector<std::string> args;
    bool waits;
  };
  const Case cases[] = {
      {{}, false},
      {{"--batch"}, false},
      {{"-x"}, true},                 // argument 1 given and not batch
      {{"", "quiet.tvk"}, false},     // an empty argument ends the scan
      {{"-b", "", "quiet.tvk"}, false},
      {{"   "}, true},
  };
  for (const Case& c : cases) {
    DriverConsole con;
    EXPECT_EQ(runDriver(c.args, con), 0);
    EXPECT_EQ(con.painted, kUsage);
    EXPECT_EQ(con.waitedForKey(), c.waits) << (c.args.empty() ? "(none)" : c.args[0]);
  }
}

TEST_F(DriverTest, UnreadableOrEmptyScriptFails) {
  for (std::string path : {(dir_ / "missing.tvk").string(), (dir_ / "empty.tvk").string()}) {
    DriverConsole con;
    EXPECT_EQ(runDriver({path}, con), 1);
    EXPECT_EQ(con.painted, "{12}Could not read file: " + path + "\n");
    EXPECT_TRUE(con.waitedForKey());
  }
}

TEST_F(DriverTest, InteractiveRunShowsBannerAndClosingLine) {
  EXPECT_EQ(runDriver({"  " + script_ + " ", "second.tvk"}, console), 0);
  EXPECT_EQ(console.painted,
            "{11}Tarvik v0.8.3\nSmall. Simple. Educational.\n"
            "{3}\nLoading \"" + script_ + "\"...\n\n"
            "{10}\nExecution complete.\n");
  EXPECT_EQ(console.fg, 7);
  EXPECT_TRUE(console.waitedForKey());
}

TEST_F(DriverTest, BatchAndPlainSwitchesInAnyCaseSilenceTheDriver) {
  for (const char* sw : {"--batch", "--BATCH", "-b", "-B", "--Batch", "--plain", "--PLAIN"}) {
    DriverConsole con;
    EXPECT_EQ(runDriver({script_, sw}, con), 0);
    EXPECT_EQ(con.painted, "") << sw;
    EXPECT_FALSE(con.waitedForKey()) << sw;
  }
}

// Unlike --batch, a plain run reads what is typed and shows it as typed.
TEST_F(DriverTest, PlainRunReadsInput) {
  std::string script = (dir_ / "ask.tvk").string();
  std::ofstream(script, std::ios::binary) << "INPUT \"Name\"; n$\nPRINT \"Hi \"; n$\nINPUT x\n";
  console.inputLines = {"Ada"};
  EXPECT_EQ(runDriver({"--plain", script}, console), 1);  // the input ends at the second INPUT
  EXPECT_EQ(console.output, "Name? Ada\nHi Ada\n? \nRuntime error: Input ended while waiting for INPUT\n");
  EXPECT_FALSE(console.waitedForKey());
}

TEST_F(DriverTest, NoKeyWaitWithoutAKeyboard) {
  console.interactive = false;
  EXPECT_EQ(runDriver({script_}, console), 0);
  EXPECT_FALSE(console.waitedForKey());
  EXPECT_EQ(std::count(console.events.begin(), console.events.end(), "waitkey"), 0);
}

TEST_F(DriverTest, ImportsResolveNextToTheScript) {
  std::string script = (dir_ / "imports.tvk").string();
  std::ofstream(script, std::ios::binary) << "import \"gone.tvk\"\n";
  EXPECT_EQ(runDriver({"-b", script}, console), 0);
  EXPECT_EQ(console.painted,
            "{7}Import error: Could not read file \"" + (dir_ / "gone.tvk").string() + "\"\n");
}

}  // namespace
}  // namespace tarvik
