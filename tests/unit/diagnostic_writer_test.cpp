#include "driver/diagnostic_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "devices/recording_console.h"

namespace tarvik {
namespace {

// Remembers how much of the writer's stream existed each time it was flushed.
class FlushLog : public RecordingConsole {
 public:
  std::FILE* stream = nullptr;
  std::vector<long> flushedAt;
  void Flush() override { flushedAt.push_back(std::ftell(stream)); }
};

SourceText twoLines() {
  SourceText source;
  source.files = {"game.tvk"};
  source.append("' comment", 0, 1);
  source.append("  \ta(i + 1) = 5\t", 0, 2);
  return source;
}

// The console's buffered output goes first, so a terminal shows the message
// and then where it points.
TEST(DiagnosticWriter, LocationLineComesAfterTheFlushedOutput) {
  SourceText source = twoLines();
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  FlushLog console;
  console.stream = out;
  DiagnosticWriter writer(source, DiagnosticWriter::Style::Locations, &console, out);
  writer.reportOne(Severity::Error, "Subscript out of range: a", 1, "a hint");
  writer.reportOne(Severity::Error, "no place", kNoLine);
  std::fclose(out);
  EXPECT_EQ(std::string(text, size), "  at game.tvk line 2:  a(i + 1) = 5  (a hint)\n");
  EXPECT_EQ(console.flushedAt, std::vector<long>{0});
  std::free(text);
}

// Dim, and switched off alone: a script's own colours on the terminal stay set.
TEST(DiagnosticWriter, ColourOnlyOnATerminal) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::FILE* terminal = std::fopen(ptsname(master), "w");
  ASSERT_NE(terminal, nullptr);
  SourceText source = twoLines();
  DiagnosticWriter writer(source, DiagnosticWriter::Style::Locations, nullptr, terminal);
  writer.reportOne(Severity::Error, "message", 1);
  std::fclose(terminal);
  char buffer[256];
  ssize_t got = ::read(master, buffer, sizeof buffer);
  ::close(master);
  ASSERT_GT(got, 0);
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(got)), "\x1b[2m  at game.tvk line 2:  a(i + 1) = 5\x1b[22m\r\n");
}

}  // namespace
}  // namespace tarvik
