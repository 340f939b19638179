#pragma once
// The script's data file channels #1 to #32.
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvik {

class FileChannelTable {
 public:
  FileChannelTable();
  ~FileChannelTable();
  FileChannelTable(const FileChannelTable&) = delete;
  FileChannelTable& operator=(const FileChannelTable&) = delete;

  // Queries used by EOF, LOF, LOC/TELL/SEEK and FREEFILE. A bad or closed
  // channel prints its message; EOF then answers true, the others 0.
  bool ChannelEof(int64_t channel);
  int64_t ChannelLength(int64_t channel);
  int64_t ChannelPosition(int64_t channel);
  int64_t FreeChannel();  // 0 (after a message) when all 32 are in use
  static bool FileExists(std::string_view path);

  void CloseAllChannels();
};

}  // namespace tarvik
