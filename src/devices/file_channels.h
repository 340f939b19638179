#pragma once
// The script's data file channels #1 to #32.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tarvik {

enum class ChannelMode : uint8_t { Free = 0, Input = 1, Output = 2, Append = 3, Binary = 4, Random = 5 };

// One open data file. Reads and writes go through one buffer each; the write
// buffer is flushed before any read, seek or length query, so a binary
// channel always reads what it has written. A write that fails (a full disk,
// a file grown past the size limit) is remembered until it is taken with
// TakeError(); bytes written after it are dropped.
class DataFile {
 public:
  static constexpr int kEnd = -1;

  DataFile(int fd, ChannelMode mode, int64_t position, int64_t lengthAtOpen);
  ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  ChannelMode mode() const { return mode_; }

  // Output. The column (0-based) of the current output line drives TAB and
  // the comma zones.
  void Write(std::string_view text);
  void WriteNewline() { Write("\r\n"); }
  void TabTo(int64_t column);  // 1-based target column
  void NextZone();
  int64_t column() const { return column_; }

  // Input, one byte at a time: the byte, or kEnd at the end of the file.
  int Peek() {
    if (readAt_ < readEnd_) return static_cast<unsigned char>(readBuffer_[readAt_]);
    return PeekSlow();
  }
  int Get() {
    int c = Peek();
    if (c != kEnd) {
      ++readAt_;
      ++position_;
    }
    return c;
  }
  bool AtEnd() { return Peek() == kEnd; }
  // Consumes a line end (LF, CR LF or a lone CR) when one comes next.
  bool SkipLineEnd();
  // The text up to the next line end, which is consumed but not returned.
  std::string ReadLine();

  // The queries behind EOF, LOF and LOC.
  bool Eof();
  int64_t Length();
  int64_t position() const { return position_; }  // 0-based offset of the next byte
  void Seek(int64_t offset);

  // Writes out whatever is buffered.
  void Flush();
  // Flushes and closes the file; the error of the last failed write or of
  // the close itself (an errno value), or 0.
  int Close();
  // The errno value of a write that failed since the last call, or 0.
  int TakeError() { return std::exchange(error_, 0); }

 private:
  int PeekSlow();
  void DropReadBuffer();

  int fd_;
  int error_ = 0;
  ChannelMode mode_;
  int64_t position_;
  int64_t lengthAtOpen_;
  int64_t column_ = 0;
  std::string writeBuffer_;  // bytes for the file from writeStart_ on
  int64_t writeStart_ = 0;
  std::string readBuffer_;   // file bytes from position_ - readAt_ on
  size_t readAt_ = 0;
  size_t readEnd_ = 0;
};

class FileChannelTable {
 public:
  static constexpr int64_t kChannels = 32;
  static constexpr int64_t kRecordSize = 128;

  FileChannelTable();
  ~FileChannelTable();
  FileChannelTable(const FileChannelTable&) = delete;
  FileChannelTable& operator=(const FileChannelTable&) = delete;

  // The open file for PRINT # (forOutput) or INPUT # (forInput); nullptr with
  // the reason in `failure` when the channel is bad, free or of the wrong mode.
  DataFile* ChannelForIO(int64_t channel, bool forInput, bool forOutput, std::string& failure);

  // OPEN: mode is the lower-case mode word. False with the message in `failure`.
  bool OpenChannel(const std::string& path, std::string_view mode, int64_t channel, std::string& failure);
  // Closes a channel in use; a free or bad one is left alone. False, with
  // the message in `failure`, when the file's last writes could not be made.
  bool CloseChannel(int64_t channel, std::string& failure);
  // Closes every channel; false with the first failure, as CloseChannel.
  bool CloseAllChannels(std::string& failure);
  // After a transfer on an open channel: false, with the message, when a
  // write to its file has failed.
  bool CheckWrites(int64_t channel, std::string& failure);
  // SEEK: position is 1-based (a record number on a random channel).
  bool SeekChannel(int64_t channel, int64_t position, std::string& failure);

  // Queries used by EOF, LOF, LOC/TELL/SEEK and FREEFILE. A bad or closed
  // channel prints its message; EOF then answers true, the others 0.
  bool ChannelEof(int64_t channel);
  int64_t ChannelLength(int64_t channel);
  int64_t ChannelPosition(int64_t channel);
  int64_t FreeChannel();  // 0 (after a message) when all 32 are in use
  static bool FileExists(std::string_view path);

  // KILL and NAME: paths are trimmed of spaces. False with the message in `failure`.
  static bool KillFile(std::string_view path, std::string& failure);
  static bool RenameFile(std::string_view oldPath, std::string_view newPath, std::string& failure);

 private:
  // The open file of a channel, or nullptr with the "bad"/"not open" message.
  DataFile* openFile(int64_t channel, std::string& failure);
  DataFile* openFileOrReport(int64_t channel);

  std::array<std::unique_ptr<DataFile>, kChannels + 1> files_;  // index 0 unused
};

}  // namespace tarvik
