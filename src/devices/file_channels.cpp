// The channel table and the buffered file layer below it (plain POSIX calls:
// every transfer names its file offset, so one descriptor serves reads and
// writes at any position).
#include "devices/file_channels.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "runtime/messages.h"
#include "numeric/convert.h"
#include "storage/text.h"

namespace tarvik {

namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr int64_t kZoneWidth = 14;
// Far beyond any real file, and far enough below the int64 limit that the
// position can go on advancing by the bytes written or read after a SEEK.
constexpr int64_t kMaxFileOffset = int64_t{1} << 62;

// A C path cuts the name at its first NUL byte: such a name would quietly
// reach another file.
bool usablePath(std::string_view path) { return !path.empty() && path.find('\0') == std::string_view::npos; }

// Opens a data file: a regular file only. A FIFO would block the open (and
// every read) until some other program came along, and a device is no data
// file, so both are refused before they are opened; the check is repeated
// on the open descriptor in case the name changed in between. -1 on failure
// with errno set (EINVAL for a FIFO or a device).
int openRegularFile(const std::string& path, int flags) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int64_t fileSize(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return 0;
  return static_cast<int64_t>(st.st_size);
}

// 0, or the errno value of the failure (a full disk, a file too large).
int writeAll(int fd, const char* data, size_t size, int64_t offset) {
  while (size > 0) {
    ssize_t n = pwrite(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    data += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return 0;
}

std::string writeFailure(int64_t channel, int error) {
  return "Write error on file channel #" + signPadded(channel) + ": " + std::strerror(error);
}

}  // namespace

// ---- DataFile

DataFile::DataFile(int fd, ChannelMode mode, int64_t position, int64_t lengthAtOpen)
    : fd_(fd), mode_(mode), position_(position), lengthAtOpen_(lengthAtOpen) {}

DataFile::~DataFile() { Close(); }

void DataFile::Flush() {
  if (writeBuffer_.empty()) return;
  int failure = writeAll(fd_, writeBuffer_.data(), writeBuffer_.size(), writeStart_);
  if (failure != 0 && error_ == 0) error_ = failure;
  writeBuffer_.clear();
}

int DataFile::Close() {
  if (fd_ < 0) return 0;
  Flush();
  if (close(fd_) != 0 && error_ == 0 && errno != EINTR) error_ = errno;
  fd_ = -1;
  return TakeError();
}

void DataFile::DropReadBuffer() {
  readAt_ = 0;
  readEnd_ = 0;
}

void DataFile::Write(std::string_view text) {
  if (text.empty() || error_ != 0) return;
  DropReadBuffer();
  if (writeBuffer_.empty()) {
    // Appending always writes at the end, wherever the channel was moved to.
    if (mode_ == ChannelMode::Append) position_ = fileSize(fd_);
    writeStart_ = position_;
  }
  writeBuffer_.append(text);
  position_ += static_cast<int64_t>(text.size());
  size_t lineEnd = text.find_last_of("\r\n");
  if (lineEnd == std::string_view::npos) column_ += static_cast<int64_t>(text.size());
  else column_ = static_cast<int64_t>(text.size() - lineEnd - 1);
  if (writeBuffer_.size() >= kBufferSize) Flush();
}

void DataFile::TabTo(int64_t column) {
  if (column_ >= column) Write("\r\n" + std::string(static_cast<size_t>(column - 1), ' '));
  else if (column_ < column - 1) Write(std::string(static_cast<size_t>(column - 1 - column_), ' '));
}

void DataFile::NextZone() {
  int64_t next = (column_ / kZoneWidth + 1) * kZoneWidth;
  Write(std::string(static_cast<size_t>(next - column_), ' '));
}

int DataFile::PeekSlow() {
  Flush();
  if (readBuffer_.size() < kBufferSize) readBuffer_.resize(kBufferSize);
  ssize_t n;
  do {
    n = pread(fd_, readBuffer_.data(), kBufferSize, position_);
  } while (n < 0 && errno == EINTR);
  readAt_ = 0;
  readEnd_ = n > 0 ? static_cast<size_t>(n) : 0;
  return readEnd_ > 0 ? static_cast<unsigned char>(readBuffer_[0]) : kEnd;
}

bool DataFile::SkipLineEnd() {
  int c = Peek();
  if (c == '\n') {
    Get();
    return true;
  }
  if (c != '\r') return false;
  Get();
  if (Peek() == '\n') Get();
  return true;
}

std::string DataFile::ReadLine() {
  std::string line;
  while (true) {
    int c = Peek();
    if (c == kEnd || c == '\n' || c == '\r') break;
    checkTextSize(line.size() + 1);
    line.push_back(static_cast<char>(Get()));
  }
  SkipLineEnd();
  return line;
}

bool DataFile::Eof() {
  if (mode_ == ChannelMode::Binary || mode_ == ChannelMode::Random) return position_ >= lengthAtOpen_;
  return AtEnd();
}

int64_t DataFile::Length() {
  Flush();
  return fileSize(fd_);
}

void DataFile::Seek(int64_t offset) {
  Flush();
  DropReadBuffer();
  position_ = offset;
}

// ---- FileChannelTable

FileChannelTable::FileChannelTable() = default;
FileChannelTable::~FileChannelTable() = default;

DataFile* FileChannelTable::openFile(int64_t channel, std::string& failure) {
  if (channel < 1 || channel > kChannels) {
    failure = "Bad file number: #" + signPadded(channel);
    return nullptr;
  }
  if (!files_[channel]) {
    failure = "File channel not open: #" + signPadded(channel);
    return nullptr;
  }
  return files_[channel].get();
}

DataFile* FileChannelTable::openFileOrReport(int64_t channel) {
  std::string failure;
  DataFile* file = openFile(channel, failure);
  if (!file) emitMessageLine(failure);
  return file;
}

DataFile* FileChannelTable::ChannelForIO(int64_t channel, bool forInput, bool forOutput, std::string& failure) {
  DataFile* file = openFile(channel, failure);
  if (!file) return nullptr;
  ChannelMode mode = file->mode();
  if (forInput && (mode == ChannelMode::Output || mode == ChannelMode::Append)) {
    failure = "Bad file mode for input on channel #" + signPadded(channel);
    return nullptr;
  }
  if (forOutput && mode == ChannelMode::Input) {
    failure = "Bad file mode for output on channel #" + signPadded(channel);
    return nullptr;
  }
  return file;
}

bool FileChannelTable::OpenChannel(const std::string& path, std::string_view mode, int64_t channel,
                                   std::string& failure) {
  if (channel < 1 || channel > kChannels) {
    failure = "Invalid file channel (#1..#" + signPadded(kChannels) + "): " + signPadded(channel);
    return false;
  }
  if (files_[channel]) {
    failure = "File channel already open: #" + signPadded(channel);
    return false;
  }
  ChannelMode channelMode;
  int flags;
  if (mode == "input") {
    channelMode = ChannelMode::Input;
    flags = O_RDONLY;
  } else if (mode == "output") {
    channelMode = ChannelMode::Output;
    flags = O_WRONLY | O_CREAT | O_TRUNC;
  } else if (mode == "append") {
    channelMode = ChannelMode::Append;
    flags = O_WRONLY | O_CREAT;
  } else if (mode == "binary" || mode == "random") {
    channelMode = mode == "binary" ? ChannelMode::Binary : ChannelMode::Random;
    flags = O_RDWR | O_CREAT;
  } else {
    failure = "Cannot open file: " + path;
    return false;
  }
  int fd = usablePath(path) ? openRegularFile(path, flags) : -1;
  if (fd < 0 && (errno == EACCES || errno == EROFS) && (flags & O_RDWR)) fd = openRegularFile(path, O_RDONLY);
  if (fd < 0) {
    failure = errno == EMFILE || errno == ENFILE ? "Too many open files (no free channel)" : "Cannot open file: " + path;
    return false;
  }
  int64_t length = fileSize(fd);
  int64_t position = channelMode == ChannelMode::Append ? length : 0;
  files_[channel] = std::make_unique<DataFile>(fd, channelMode, position, length);
  return true;
}

bool FileChannelTable::CloseChannel(int64_t channel, std::string& failure) {
  if (channel < 1 || channel > kChannels || !files_[channel]) return true;
  int error = files_[channel]->Close();
  files_[channel].reset();
  if (error == 0) return true;
  failure = writeFailure(channel, error);
  return false;
}

bool FileChannelTable::CloseAllChannels(std::string& failure) {
  bool allWritten = true;
  for (int64_t channel = 1; channel <= kChannels; ++channel) {
    std::string reason;
    if (!CloseChannel(channel, reason) && allWritten) {
      failure = reason;
      allWritten = false;
    }
  }
  return allWritten;
}

bool FileChannelTable::CheckWrites(int64_t channel, std::string& failure) {
  if (channel < 1 || channel > kChannels || !files_[channel]) return true;
  int error = files_[channel]->TakeError();
  if (error == 0) return true;
  failure = writeFailure(channel, error);
  return false;
}

bool FileChannelTable::SeekChannel(int64_t channel, int64_t position, std::string& failure) {
  DataFile* file = openFile(channel, failure);
  if (!file) return false;
  if (position < 1) {
    failure = "Illegal file position in SEEK (must be >= 1): " + signPadded(position);
    return false;
  }
  int64_t unit = file->mode() == ChannelMode::Random ? kRecordSize : 1;
  file->Seek(std::min(position - 1, kMaxFileOffset / unit) * unit);
  return true;
}

bool FileChannelTable::ChannelEof(int64_t channel) {
  DataFile* file = openFileOrReport(channel);
  return !file || file->Eof();
}

int64_t FileChannelTable::ChannelLength(int64_t channel) {
  DataFile* file = openFileOrReport(channel);
  return file ? file->Length() : 0;
}

int64_t FileChannelTable::ChannelPosition(int64_t channel) {
  DataFile* file = openFileOrReport(channel);
  if (!file) return 0;
  if (file->mode() == ChannelMode::Random) return file->position() / kRecordSize + 1;
  return file->position() + 1;
}

int64_t FileChannelTable::FreeChannel() {
  for (int64_t channel = 1; channel <= kChannels; ++channel)
    if (!files_[channel]) return channel;
  emitMessageLine("Too many open files (no free channel)");
  return 0;
}

// As OPEN FOR INPUT sees it: a regular file that can be read. Folders,
// FIFOs and devices are not files.
bool FileChannelTable::FileExists(std::string_view path) {
  std::string p = trimSpaces(path);
  if (!usablePath(p)) return false;
  int fd = openRegularFile(p, O_RDONLY);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool FileChannelTable::KillFile(std::string_view path, std::string& failure) {
  std::string p = trimSpaces(path);
  if (!usablePath(p) || unlink(p.c_str()) != 0) {
    failure = "Cannot delete file (KILL): " + p;
    return false;
  }
  return true;
}

bool FileChannelTable::RenameFile(std::string_view oldPath, std::string_view newPath, std::string& failure) {
  std::string from = trimSpaces(oldPath);
  std::string to = trimSpaces(newPath);
  // An existing file of the new name is never silently replaced.
  struct stat st;
  bool targetExists = !to.empty() && lstat(to.c_str(), &st) == 0;
  if (!usablePath(from) || !usablePath(to) || targetExists || std::rename(from.c_str(), to.c_str()) != 0) {
    failure = "Cannot rename file (NAME): " + from + " -> " + to;
    return false;
  }
  return true;
}

}  // namespace tarvik
