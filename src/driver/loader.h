#pragma once
// Whole-file loading and the line-based expansion of `import` lines into one
// source text, before anything is tokenized.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "devices/console.h"

namespace tarvik {

// The files already included in this run, by lower-cased path. The fixed
// table holds the first 128; paths beyond that go to `overflow` so that
// de-duplication (and with it the end of mutual inclusion) still holds.
struct ImportList {
  static constexpr int kCapacity = 128;
  std::array<std::string, kCapacity> paths;
  int count = 0;
  std::vector<std::string> overflow;

  bool contains(std::string_view key) const;
  void add(std::string key);
};

// The whole file as bytes; empty when it cannot be read or is empty.
std::string loadFile(const std::string& path);

// Everything up to and including the last "/" or "\"; empty when there is none.
std::string dirPart(std::string_view path);

// Replaces every well-formed import line with the expanded content of the
// named file (each file at most once per run); other lines are copied with
// their carriage return removed. Unreadable imports are reported on the console.
std::string expandImports(std::string_view text, const std::string& baseDir, ImportList& imports,
                          Console& console);

}  // namespace tarvik
