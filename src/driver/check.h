#pragma once
// `tarvik --check script.tvk`: parses and links the script without running
// it and reports every syntax error, and what parses but is almost certainly
// a mistake as a warning, one "file:line:column: error|warning: message"
// line each on standard error.
#include <cstdio>
#include <string>

namespace tarvik {

// Returns the exit status: 1 when there is an error, 0 otherwise (warnings
// alone do not fail).
int checkScript(const std::string& path, std::FILE* out = stderr);

}  // namespace tarvik
