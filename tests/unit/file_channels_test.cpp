// The channel table's queries and the bytes that really reach the files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devices/file_channels.h"
#include "runtime/messages.h"
#include "devices/recording_console.h"
#include "driver/driver.h"

namespace tarvik {
namespace {

// Gives each test an empty folder and collects the lines sent to the message sink, since the
// channel queries report a bad channel there instead of through a failure string.
class FileChannelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/tarvik_files_XXXXXX";
    dir_ = mkdtemp(pattern);
    setMessageSink([this](std::string_view line) { messages_.emplace_back(line); });
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture, so it is removed before the fixture is destroyed.
    setMessageSink(nullptr);
    std::filesystem::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  std::string bytesOf(const std::string& name) const {
    std::ifstream f(path(name), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  void writeFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  // Opens a file of the scratch folder and returns the channel's file for direct reads and writes.
  // The tests do not delete the pointer; a channel is closed through the table, and the pointer is
  // not used after that.
  DataFile* open(FileChannelTable& table, const std::string& name, const char* mode, int64_t channel) {
    std::string failure;
    EXPECT_TRUE(table.OpenChannel(path(name), mode, channel, failure)) << failure;
    return table.ChannelForIO(channel, false, false, failure);
  }

  std::string dir_;
  std::vector<std::string> messages_;
};

TEST_F(FileChannelsTest, PrintWritesCrLfLineEndsAndAnOpenFileIsFlushedAtTheEndOfTheRun) {
  RecordingConsole console;
  std::string script = "OPEN \"" + path("a.txt") + "\" FOR OUTPUT AS #1\n" +
                       "PRINT #1, \"ab\"; 1, TAB(3); \"c\"\n"
                       "PRINT #1, \"d\";\n";
  EXPECT_EQ(runScript(script, console, true), 0);
  // The comma pads "ab1" to 14 characters. TAB(3) is then already behind the print position, so it
  // starts a new line and puts "c" in column 3. The "d" has no line end and the script has no
  // CLOSE, so finding it here shows the flush.
  EXPECT_EQ(bytesOf("a.txt"), "ab1           \r\n  c\r\nd");
}

TEST_F(FileChannelsTest, QueriesFollowPositionLengthAndEnd) {
  writeFile("in.txt", "12\r\n");
  FileChannelTable table;
  DataFile* input = open(table, "in.txt", "input", 1);
  EXPECT_EQ(table.ChannelLength(1), 4);
  EXPECT_EQ(table.ChannelPosition(1), 1);
  EXPECT_FALSE(table.ChannelEof(1));
  EXPECT_EQ(input->ReadLine(), "12");
  // Positions count from 1: once the four bytes "12", CR and LF are read, the next one is 5.
  EXPECT_EQ(table.ChannelPosition(1), 5);
  EXPECT_TRUE(table.ChannelEof(1));

  // Binary: the end is the length at open time, even after writing past it.
  DataFile* binary = open(table, "in.txt", "binary", 3);
  // Five bytes over the four already there make the length 5 and leave the position behind the old
  // end.
  binary->Write("xyz12");
  EXPECT_EQ(table.ChannelLength(3), 5);
  EXPECT_TRUE(table.ChannelEof(3));
  std::string failure;
  ASSERT_TRUE(table.SeekChannel(3, 2, failure));
  EXPECT_FALSE(table.ChannelEof(3));
  EXPECT_EQ(binary->Get(), 'y');
  EXPECT_EQ(table.ChannelPosition(3), 3);

  DataFile* random = open(table, "r.dat", "random", 4);
  random->Write(std::string(300, 'r'));
  // A random channel is positioned by record and not by byte. Records are 128 bytes long here, so
  // record 3 starts at byte 2 * 128 + 1 = 257.
  ASSERT_TRUE(table.SeekChannel(4, 3, failure));
  EXPECT_EQ(table.ChannelPosition(4), 3);
  EXPECT_EQ(random->Get(), 'r');  // byte 257 of 300

  // Channels 1, 3 and 4 are open, so the gap at 2 is found before 5.
  EXPECT_EQ(table.FreeChannel(), 2);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(FileChannelsTest, BadAndFreeChannelsAreReportedAndGiveDefaults) {
  FileChannelTable table;
  // A channel that is not open counts as being at its end, so a loop that reads until EOF stops.
  // Length and position fall back to 0.
  EXPECT_TRUE(table.ChannelEof(2));
  EXPECT_EQ(table.ChannelLength(0), 0);
  EXPECT_EQ(table.ChannelPosition(33), 0);
  std::vector<std::string> expected = {"File channel not open: # 2", "Bad file number: # 0", "Bad file number: # 33"};
  EXPECT_EQ(messages_, expected);
}

TEST_F(FileChannelsTest, AllChannelsInUse) {
  FileChannelTable table;
  for (int ch = 1; ch <= 32; ++ch) open(table, "f" + std::to_string(ch), "output", ch);
  // Channels run from 1 to 32, which leaves 0 free to mean that none is available.
  EXPECT_EQ(table.FreeChannel(), 0);
  EXPECT_EQ(messages_, std::vector<std::string>{"Too many open files (no free channel)"});
  std::string failure;
  EXPECT_TRUE(table.CloseChannel(7, failure));
  EXPECT_EQ(table.FreeChannel(), 7);
}

TEST_F(FileChannelsTest, ModesOpenTheFileAsTheirTableSays) {
  writeFile("x.txt", "old");
  FileChannelTable table;
  std::string failure;
  // The file is compared after CloseChannel, because written bytes may wait in a buffer until
  // then.
  open(table, "x.txt", "append", 1)->Write("+");
  EXPECT_TRUE(table.CloseChannel(1, failure));
  EXPECT_EQ(bytesOf("x.txt"), "old+");
  open(table, "x.txt", "output", 1);
  // Nothing was written this time; opening for output is enough to empty the file.
  EXPECT_TRUE(table.CloseChannel(1, failure));
  EXPECT_EQ(bytesOf("x.txt"), "");

  EXPECT_FALSE(table.OpenChannel(path("missing"), "input", 2, failure));
  EXPECT_EQ(failure, "Cannot open file: " + path("missing"));
  EXPECT_FALSE(table.OpenChannel(dir_, "binary", 2, failure));  // a folder is no data file

  EXPECT_TRUE(FileChannelTable::FileExists("  " + path("x.txt") + " "));
  EXPECT_FALSE(FileChannelTable::FileExists(path("missing")));
  // Blanks around a name are trimmed, so this one becomes empty and names no file.
  EXPECT_FALSE(FileChannelTable::FileExists("   "));
  EXPECT_FALSE(FileChannelTable::FileExists(dir_));
}

TEST_F(FileChannelsTest, BinaryChannelsReadWhatTheyWroteAndManyWritesAreBuffered) {
  FileChannelTable table;
  DataFile* file = open(table, "b.dat", "binary", 1);
  std::string line(99, 'q');
  for (int i = 0; i < 2000; ++i) file->Write(line + "\r\n");  // more than one buffer
  std::string failure;
  // Each line takes 99 + 2 = 101 bytes, so the last of the 2000 starts at byte 101 * 1999 + 1 =
  // 201900. Reading it back works only if the seek takes buffered bytes into account.
  ASSERT_TRUE(table.SeekChannel(1, 101 * 1999 + 1, failure));
  EXPECT_EQ(file->ReadLine(), line);
  EXPECT_TRUE(file->AtEnd());
  // A write straight after a read has to land where the read stopped, here at the end of the file.
  file->Write("tail");
  // Byte 201999 is the CR of the last full line, so the first read finds an empty line.
  ASSERT_TRUE(table.SeekChannel(1, 101 * 2000 - 1, failure));
  EXPECT_EQ(file->ReadLine(), "");  // the CR LF before "tail"
  EXPECT_EQ(file->ReadLine(), "tail");
  EXPECT_TRUE(table.CloseAllChannels(failure));
  EXPECT_EQ(bytesOf("b.dat").size(), 101u * 2000 + 4);
}

TEST_F(FileChannelsTest, ReadLineAcceptsEveryLineEnd) {
  writeFile("ends.txt", "a\nb\r\nc\rd");
  FileChannelTable table;
  DataFile* file = open(table, "ends.txt", "input", 1);
  std::vector<std::string> lines;
  while (!file->AtEnd()) lines.push_back(file->ReadLine());
  // CR LF must count as one line end, or an empty line would appear between "b" and "c". The last
  // line counts although nothing ends it.
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d"}));
}

// A FIFO, a device or a name with a NUL byte is never opened as a data file:
// OPEN fails at once with its usual message (a FIFO would otherwise block
// forever) and FILEEXISTS says no.
TEST_F(FileChannelsTest, OnlyRegularFilesAreDataFiles) {
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  // The NUL is added as a string of length 1, since a plain literal would end at it.
  const std::string nulName = path("nul") + std::string(1, '\0') + ".txt";
  for (const std::string& name : {path("fifo"), std::string("/dev/null"), std::string("/dev/zero"), nulName}) {
    EXPECT_FALSE(FileChannelTable::FileExists(name)) << name;
    for (const char* mode : {"input", "output", "append", "binary", "random"}) {
      FileChannelTable table;
      std::string failure;
      EXPECT_FALSE(table.OpenChannel(name, mode, 1, failure)) << name << " " << mode;
      EXPECT_EQ(failure, "Cannot open file: " + name);
    }
  }
  // The name was not cut at the NUL byte.
  EXPECT_FALSE(std::filesystem::exists(path("nul")));
  std::string failure;
  EXPECT_FALSE(FileChannelTable::KillFile(nulName, failure));
  EXPECT_EQ(failure, "Cannot delete file (KILL): " + nulName);
  writeFile("a.txt", "x");
  // Cut at the NUL, the new name would be "nul" and the rename would succeed, so a.txt must still
  // be there afterwards.
  EXPECT_FALSE(FileChannelTable::RenameFile(path("a.txt"), nulName, failure));
  EXPECT_TRUE(std::filesystem::exists(path("a.txt")));
  EXPECT_TRUE(FileChannelTable::FileExists(path("a.txt")));
}

// A full disk: the first flush fails, the error is handed out once, later
// bytes are dropped, and closing reports the failure again.
TEST_F(FileChannelsTest, FailedWritesAreRememberedUntilTaken) {
  // On Linux /dev/full can be opened, but every write to it fails with ENOSPC. It is opened
  // directly because OpenChannel refuses devices.
  int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  DataFile file(fd, ChannelMode::Output, 0, 0);
  // 20000 * 6 = 120000 bytes overfill the buffer, so a flush happens before the test asks for one.
  for (int i = 0; i < 20000; ++i) file.Write("line\r\n");  // more than one buffer
  EXPECT_EQ(file.TakeError(), ENOSPC);
  EXPECT_EQ(file.TakeError(), 0);
  file.Write("more");
  file.Flush();
  EXPECT_EQ(file.Close(), ENOSPC);
}

}  // namespace
}  // namespace tarvik
