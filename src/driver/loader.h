#pragma once
// Whole-file loading and the line-based expansion of `import` lines into one
// source text, before anything is tokenized.
#include <cstddef>
#include <string>
#include <string_view>

#include "devices/console.h"
#include "driver/diagnostic_writer.h"
#include "driver/source_text.h"

namespace tarvik {

// A script and everything it imports may hold this much text in all; a run
// of a bigger one would not fit in memory once parsed.
inline constexpr size_t kMaxSourceBytes = size_t{16} << 20;

// A whole script or imported file as bytes, without a UTF-8 byte-order mark
// at its start. Empty, with `problem` saying why, when it cannot be opened
// or read, is a folder, is empty, or is longer than `limit` bytes; with
// `regularOnly`, also when it is not a regular file (a FIFO or a device,
// which could block or never end).
std::string loadSource(const std::string& path, size_t limit, bool regularOnly, std::string& problem);

// Everything up to and including the last "/" or "\"; empty when there is none.
std::string dirPart(std::string_view path);

// Expands the script's text (already loaded from `scriptPath`): every
// well-formed import line is replaced with the expanded content of the named
// file, each file at most once per run however it is spelt; other lines are
// copied without their carriage return. Imports that cannot be followed are
// reported on the console, and where they are to the diagnostics, if given.
SourceText expandImports(std::string script, const std::string& scriptPath, Console& console,
                         DiagnosticWriter* diagnostics = nullptr);

}  // namespace tarvik
