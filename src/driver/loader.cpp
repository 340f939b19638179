#include "driver/loader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/text.h"

namespace tarvik {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The quoted file specification of an import line, with its quotes, or an
// empty text when the line is not a well-formed import.
std::string quotedImportName(std::string_view line) {
  std::string trimmed = trimSpaces(line);
  if (trimmed.size() < 6 || toLower(trimmed.substr(0, 6)) != "import") return {};
  if (trimmed.size() > 6) {
    char seventh = trimmed[6];
    if (seventh != ' ' && seventh != '\t' && seventh != '"') return {};
  }
  std::string quotedName = trimSpaces(std::string_view(trimmed).substr(6));
  if (quotedName.size() < 2 || quotedName.front() != '"' || quotedName.back() != '"') return {};
  return quotedName;
}

// A name with a drive colon or a leading separator is used as it is; any
// other is relative to the importing file.
bool isAbsoluteName(std::string_view name) {
  return name.find(':') != std::string_view::npos || (!name.empty() && (name.front() == '/' || name.front() == '\\'));
}

// The file's real path ("./", "//", "..", and symbolic links resolved, the
// letter case as the file system has it); empty when there is no such file.
std::string realPath(const std::string& path) {
  std::unique_ptr<char, void (*)(void*)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

// The files already included. A file is the same when its lower-cased path
// (the key the language has always compared) or its real path was seen.
class IncludedFiles {
 public:
  bool contains(const std::string& key, const std::string& real) const {
    return keys_.count(key) > 0 || (!real.empty() && realPaths_.count(real) > 0);
  }
  void add(std::string key, std::string real) {
    keys_.insert(std::move(key));
    if (!real.empty()) realPaths_.insert(std::move(real));
  }

 private:
  std::unordered_set<std::string> keys_;
  std::unordered_set<std::string> realPaths_;
};

// A file whose lines are being copied; imports nest as a stack of these, so
// a long chain of imports needs no deep recursion.
struct OpenFile {
  std::string content;
  std::string dir;      // its imports resolve against this
  uint32_t file;        // index in SourceText::files
  size_t next = 0;      // where its next line starts
  uint32_t number = 0;  // lines read so far
};

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string loadSource(const std::string& path, size_t limit, bool regularOnly, std::string& problem) {
  // Opening a FIFO for reading waits for a writer, unless it does not block.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0)));
  struct stat info;
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
    problem = std::strerror(errno);
    return {};
  }
  if (S_ISDIR(info.st_mode)) {
    problem = "it is a folder, not a file";
    return {};
  }
  if (regularOnly && !S_ISREG(info.st_mode)) {
    problem = "it is not a regular file";
    return {};
  }
  std::string content;
  if (S_ISREG(info.st_mode) && info.st_size > 0)
    content.reserve(static_cast<size_t>(std::min<off_t>(info.st_size, static_cast<off_t>(limit) + 1)));
  // Read to the end rather than trusting the size, so a pipe given as the
  // script works, up to the limit, so that no device can fill the memory.
  char buffer[65536];
  while (true) {
    ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem = std::strerror(errno);
      return {};
    }
    if (got == 0) break;
    content.append(buffer, static_cast<size_t>(got));
    if (content.size() > limit) {
      problem = "it goes past " + std::to_string(kMaxSourceBytes >> 20) +
                " MiB, the most a script and its imports may hold together";
      return {};
    }
  }
  // Editors that save UTF-8 with a byte-order mark put it before the first line.
  if (std::string_view(content).starts_with(kByteOrderMark)) content.erase(0, kByteOrderMark.size());
  if (content.empty()) problem = "the file is empty";
  return content;
}

std::string dirPart(std::string_view path) {
  size_t sep = path.find_last_of("/\\");
  if (sep == std::string_view::npos) return {};
  return std::string(path.substr(0, sep + 1));
}

SourceText expandImports(std::string script, const std::string& scriptPath, Console& console,
                         DiagnosticWriter* diagnostics) {
  SourceText out;
  out.files.push_back(scriptPath);
  IncludedFiles included;
  included.add(toLower(scriptPath), realPath(scriptPath));
  size_t budget = kMaxSourceBytes - std::min(script.size(), kMaxSourceBytes);
  std::vector<OpenFile> open;
  open.push_back(OpenFile{std::move(script), dirPart(scriptPath), 0});

  while (!open.empty()) {
    OpenFile& current = open.back();
    if (current.next >= current.content.size()) {
      open.pop_back();
      // An imported file's text is followed by one more line feed, which
      // stands where its import line stood.
      if (!open.empty()) out.append("", open.back().file, open.back().number);
      continue;
    }
    size_t end = current.content.find('\n', current.next);
    if (end == std::string::npos) end = current.content.size();
    std::string_view line = std::string_view(current.content).substr(current.next, end - current.next);
    current.next = end + 1;
    ++current.number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::string quotedName = quotedImportName(line);
    if (quotedName.empty()) {
      out.append(line, current.file, current.number);
      continue;
    }
    std::string name = quotedName.substr(1, quotedName.size() - 2);
    std::string path = isAbsoluteName(name) ? name : current.dir + name;
    std::string key = toLower(path);
    std::string real = realPath(path);
    if (included.contains(key, real)) continue;  // already included: vanishes silently
    included.add(std::move(key), std::move(real));

    std::string problem;
    std::string content = loadSource(path, budget, true, problem);
    if (content.empty()) {
      std::string message = "Import error: Could not read file \"" + path + "\"";
      console.WriteText(message, true);
      if (diagnostics)
        diagnostics->reportAtLine(Severity::Error, message, out.files[current.file], current.number, line, problem);
      continue;
    }
    budget -= content.size();
    out.files.push_back(path);
    uint32_t file = static_cast<uint32_t>(out.files.size() - 1);
    open.push_back(OpenFile{std::move(content), dirPart(path), file});
  }
  return out;
}

}  // namespace tarvik
