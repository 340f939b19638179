// Placeholder channel table: every channel is closed until data files land.
#include "devices/file_channels.h"

#include <cstdio>

#include "devices/messages.h"
#include "eval/convert.h"

namespace tarvik {

namespace {
void reportClosed(int64_t ch) {
  if (ch < 1 || ch > 32) emitMessageLine("Bad file number: #" + signPadded(ch));
  else emitMessageLine("File channel not open: #" + signPadded(ch));
}
}  // namespace

FileChannelTable::FileChannelTable() = default;
FileChannelTable::~FileChannelTable() = default;

bool FileChannelTable::ChannelEof(int64_t channel) {
  reportClosed(channel);
  return true;
}
int64_t FileChannelTable::ChannelLength(int64_t channel) {
  reportClosed(channel);
  return 0;
}
int64_t FileChannelTable::ChannelPosition(int64_t channel) {
  reportClosed(channel);
  return 0;
}
int64_t FileChannelTable::FreeChannel() { return 1; }
bool FileChannelTable::FileExists(std::string_view path) {
  std::string p(path);
  size_t b = p.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  p = p.substr(b, p.find_last_not_of(' ') - b + 1);
  FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}
void FileChannelTable::CloseAllChannels() {}

}  // namespace tarvik
