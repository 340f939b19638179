#include "driver/loader.h"

#include <cstdio>
#include <memory>
#include "storage/text.h"

namespace tarvik {
namespace {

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

}  // namespace

bool ImportList::contains(std::string_view key) const {
  for (int i = 0; i < count; ++i) {
    if (paths[i] == key) return true;
  }
  for (const std::string& p : overflow) {
    if (p == key) return true;
  }
  return false;
}

void ImportList::add(std::string key) {
  if (count < kCapacity) paths[count++] = std::move(key);
  else overflow.push_back(std::move(key));
}

std::string loadFile(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return {};
  // Read in chunks rather than trusting a size query, so pipes work and a
  // directory simply reads as empty.
  std::string content;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) content.append(buffer, got);
  return content;
}

std::string dirPart(std::string_view path) {
  size_t sep = path.find_last_of("/\\");
  if (sep == std::string_view::npos) return {};
  return std::string(path.substr(0, sep + 1));
}

std::string expandImports(std::string_view text, const std::string& baseDir, ImportList& imports,
                          Console& console) {
  std::string result;
  size_t lineStart = 0;
  while (lineStart < text.size()) {
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::string quotedName = quotedImportName(line);
    if (quotedName.empty()) {
      result.append(line);
      result.push_back('\n');
      continue;
    }

    std::string name = quotedName.substr(1, quotedName.size() - 2);
    bool absolute = name.find(':') != std::string::npos ||
                    (!name.empty() && (name.front() == '/' || name.front() == '\\'));
    std::string path = absolute ? name : baseDir + name;
    std::string key = toLower(path);
    if (imports.contains(key)) continue;  // already included: vanishes silently
    imports.add(std::move(key));

    std::string content = loadFile(path);
    if (content.empty()) {
      console.WriteText("Import error: Could not read file \"" + path + "\"", true);
      continue;
    }
    result.append(expandImports(content, dirPart(path), imports, console));
    result.push_back('\n');
  }
  return result;
}

}  // namespace tarvik
